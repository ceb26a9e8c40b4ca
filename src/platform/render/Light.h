#pragma once
// A light: the sun (directional, along the transform's forward axis, with
// shadows) or a point light of limited range (the muzzle flash, the tower
// light of the last escort level). Its switch turns it on and off.
#include "platform/assets/FieldCodec.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

template <>
struct EnumNames<LightType> {
    static constexpr std::pair<LightType, const char*> values[] = {
        {LightType::Directional, "Directional"},
        {LightType::Point, "Point"},
        {LightType::Spot, "Spot"}};
};

class Light : public Behaviour {
  public:
    // ("type" in content names the component.)
    LightType lightType = LightType::Point;
    Color color = Color::White();
    float intensity = 1;
    // World units; a point light reaches nothing beyond it.
    float range = 10;
    // Full cone angle in degrees (spot lights).
    float spotAngle = 30;
    bool shadows = false;
};

}  // namespace engine

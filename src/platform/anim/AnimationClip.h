#pragma once
// A keyframed clip for clip animations (doors, gates, camera moves,
// vehicles): curves of local position, rotation (Euler degrees) or scale,
// each for the animated object itself or for a descendant by path, plus
// timed events. Immutable once loaded; shared by the Animations that use it.
//
// File format: content/animations/NAME.json, loaded by resource path
// ("animations/GateOpen"); documented in content/animations/README.md.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/ClipEvent.h"
#include "platform/core/Result.h"
#include "platform/math/Math.h"

namespace engine {

class Transform;

enum class ClipWrap {
    Once,          // plays to the end, holds the last pose and stops
    Loop,          // starts over at the end, forever
    PingPong,      // forwards, backwards, forever
    ClampForever,  // holds the last pose and keeps playing (IsPlaying stays true)
};

enum class ClipProperty { Position, Rotation, Scale };

// Between two keys: straight lines, a jump at the later key, or a smooth
// curve through the keys (Catmull-Rom tangents, flat at the ends).
enum class ClipInterpolation { Linear, Constant, Smooth };

struct ClipKey {
    float time = 0;
    Vector3 value{0, 0, 0};  // rotations in Euler degrees, so 0 -> 360 is a full turn
};

struct ClipCurve {
    std::string path;  // "" the animated object; "Door/Hinge" a descendant
    ClipProperty property = ClipProperty::Position;
    ClipInterpolation interpolation = ClipInterpolation::Linear;
    std::vector<ClipKey> keys;  // at least one, times not decreasing

    // The curve's value at `time` seconds (held before the first key and
    // after the last).
    Vector3 Evaluate(float time) const;
    // Writes the value at `time` into `target`'s local property.
    void Apply(Transform& target, float time) const;
};

class AnimationClip {
  public:
    std::string name;
    float length = 0;  // seconds
    ClipWrap wrap = ClipWrap::Once;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;

    // `fallbackName` names the clip when the file has no "name" (the file stem).
    static Result<std::shared_ptr<AnimationClip>> FromJson(const nlohmann::json& doc,
                                                           std::string fallbackName);
    static Result<std::shared_ptr<AnimationClip>> LoadFile(const std::filesystem::path& file);
};

}  // namespace engine

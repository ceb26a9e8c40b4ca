#pragma once
// The two on-screen guide arrows on the soldier: one to the level's target,
// one to the gift lying in the level. An arrow shows only while its object
// is more than 16 units away, placed on a rectangle or an ellipse around the
// screen centre on the side where the object is. Arrows move at most 20
// times a second.
#include <utility>

#include "platform/assets/FieldCodec.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace game {

enum class BeaconMoveType : int { RectMove = 0, Rllipse = 1 };

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::BeaconMoveType> {
    static constexpr std::pair<game::BeaconMoveType, const char*> values[] = {
        {game::BeaconMoveType::RectMove, "RectMove"}, {game::BeaconMoveType::Rllipse, "Rllipse"}};
};
}  // namespace engine

namespace game {

class FindTargetMove : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> Target;
    engine::Ref<engine::Transform> Gift;
    // The arrows (screen objects).
    engine::Ref<engine::Transform> TargetGuide;
    engine::Ref<engine::Transform> GiftGuide;
    BeaconMoveType type = BeaconMoveType::RectMove;
    bool IsCanGuide = false;
    bool IsCanGift = false;
    // The world direction that counts as straight up on the screen.
    engine::Vector3 setVec{0.766f, 0.0f, 0.6427f};
    // The last computed arrow position (arrow parent's local units).
    engine::Vector3 result{0.0f};
    // Half-width and half-height of the placement shape.
    float a = 200;
    float b = 150;
    // Seconds gathered since the last arrow update.
    float TimeSet = 0;

    // Objects at most this far away get no arrow.
    static constexpr float kShowDistance = 16.0f;
    static constexpr float kUpdateInterval = 0.05f;

    void Update() override;

    void ExchangeTarget(engine::Ref<engine::Transform> targetSet);
    void ExchangeGift(engine::Ref<engine::Transform> targetSet);
    void HideGiftGuide();

    // The arrow's local position for angle theta (degrees, 0..180) from
    // setVec, mirrored when side > 0; `result` when the shape is unknown.
    engine::Vector3 ShapePoint(float theta, float side) const;

  private:
    void ArrowStep(engine::Transform& tracked, engine::Transform& arrow);
};

}  // namespace game

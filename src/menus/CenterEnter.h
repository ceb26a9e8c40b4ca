#pragma once
// The magnifier at the middle of the level row: a level button that stays
// in this trigger is scaled up the nearer it is, along world x, to the
// trigger's centre (1.15 at the centre, 1 from about 0.83 units on), and
// put back to 1 when it leaves.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {
class Transform;
class Collider;
}  // namespace engine

namespace game {

class CenterEnter : public engine::Behaviour {
  public:
    engine::Vector3 setVec{0, 0, 0};        // the scale last computed
    engine::Ref<engine::Transform> Before;  // set in the scene, not read

    static constexpr float kMaxScale = 1.15f;
    static constexpr float kScalePerUnit = 0.18f;

    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The scale of a button `distance` units (world x) from the centre.
    static float ScaleAt(float distance);
};

}  // namespace game

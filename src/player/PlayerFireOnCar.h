#pragma once
// Takes over the aim stick while the soldier rides the level-7 truck: he
// turns on the spot and fires; the truck drives itself. No walking, no
// animation, and no stop at level end here (the weapon controller refuses
// to fire once the level has ended).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/physics/Rigidbody.h"

namespace game {

class PlayerAnimator;
class PlayerFire;

class PlayerFireOnCar : public engine::Behaviour {
  public:
    engine::Vector3 facingDirection{0.0f};
    // Not used.
    engine::Vector3 movementDirection{0.0f};
    float turningSmoothing = 0.3f;
    // The soldier's body, which is turned.
    engine::Ref<engine::Rigidbody> playerRigidbody;
    // Not used.
    engine::Ref<PlayerAnimator> playerAniSet;
    engine::Ref<PlayerFire> FireSet;

    void Start() override;
    void FixedUpdate() override;

    static float AngleAroundAxis(const engine::Vector3& dirA, const engine::Vector3& dirB,
                                 const engine::Vector3& axis);

  private:
    engine::Quaternion screenMovementSpace{1, 0, 0, 0};
    engine::Vector3 screenMovementForward{0, 0, 1};
    engine::Vector3 screenMovementRight{1, 0, 0};
    engine::Ref<engine::Transform> mainCameraTransform;
};

}  // namespace game

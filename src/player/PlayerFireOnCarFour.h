#pragma once
// Drives the level-4 car (its rigid body) while the soldier sits in it: the
// move stick drives it like the soldier on foot, the aim stick turns it to
// face the aim exactly and fires the vehicle weapon; the car's own trigger
// picks up coins.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

class PlayerAnimator;
class PlayerFire;

class PlayerFireOnCarFour : public engine::Behaviour {
  public:
    engine::Vector3 facingDirection{0.0f};
    engine::Vector3 movementDirection{0.0f};
    float walkingSpeed = 6;
    float walkingSnappyness = 50;
    float turningSmoothing = 0.3f;
    engine::Ref<PlayerFire> FireSet;
    // The car's body.
    engine::Ref<engine::Rigidbody> playerRigidbody;

    static constexpr int kVehicleWeapon = 5;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void ExchangeWeaponGift(int number);

    static float AngleAroundAxis(const engine::Vector3& dirA, const engine::Vector3& dirB,
                                 const engine::Vector3& axis);

  private:
    // Not used.
    engine::Ref<PlayerAnimator> playerAniSet;
    engine::Quaternion screenMovementSpace{1, 0, 0, 0};
    engine::Vector3 screenMovementForward{0, 0, 1};
    engine::Vector3 screenMovementRight{1, 0, 0};
    engine::Ref<engine::Transform> mainCameraTransform;
};

}  // namespace game

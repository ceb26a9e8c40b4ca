#pragma once
// Walks and turns the soldier on foot from the two on-screen sticks, read
// in the camera's horizontal frame taken at level start. Walking is a
// velocity-tracking force and turning an angular velocity, both set every
// physics step; while the aim stick is engaged the current gun fires.
// Switched off while the soldier rides (PlayerFireOnCar/Four take over)
// and while he is dead.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

class PlayerFire;
class PlayerAnimator;

class PlayerMoveControl : public engine::Behaviour {
  public:
    // Not read.
    float speed = 6;
    // World-space aim and walking directions, recomputed every step.
    engine::Vector3 facingDirection{0.0f};
    engine::Vector3 movementDirection{0.0f};
    // Target speed at full deflection, units per second.
    float walkingSpeed = 5;
    // Gain of the velocity-tracking force; with 0.02 s steps, 50 reaches the
    // target in one step.
    float walkingSnappyness = 50;
    // Gain of the turning rule.
    float turningSmoothing = 0.3f;
    engine::Ref<PlayerFire> FireSet;

    // The turn offset, in degrees, of every gun but the handgun while aiming.
    static constexpr float kAimOffset = 50;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Signed angle in degrees from dirA to dirB about `axis`, both taken in
    // the plane normal to `axis`; positive in the physics layer's sense of
    // rotation (a positive rate about +y turns +z toward +x).
    static float AngleAroundAxis(const engine::Vector3& dirA, const engine::Vector3& dirB,
                                 const engine::Vector3& axis);
    // A weapon gift: switch to gun `number` as a gift.
    void ExchangeWeaponGift(int number);

    bool rightMove() const { return RightMove; }

    // Shared with the vehicle handlers, which use the same camera frame,
    // velocity tracking and turning rule.
    // The main camera's yaw as a rotation about world up, with the world
    // forward and right axes turned by it (identity without a main camera).
    static void TakeCameraFrame(engine::Ref<engine::Transform>& cameraTransform,
                                engine::Quaternion& space, engine::Vector3& forward,
                                engine::Vector3& right);
    // Adds the acceleration that drives the velocity toward dir × speed.
    static void TrackVelocity(engine::Rigidbody& body, const engine::Vector3& dir, float speed,
                              float snappyness);
    // Angular velocity about world up of (signed angle from `forward` to d +
    // offset) × smoothing; zero when d is zero. The angle's number of degrees
    // is used as the rate in radians per second. A kinematic body is rotated
    // by one physics step of that rate instead.
    static void TurnToward(engine::Rigidbody& body, const engine::Vector3& forward,
                           const engine::Vector3& d, float offset, float smoothing);

  private:
    engine::Vector3 movement{0.0f};
    engine::Ref<engine::Rigidbody> playerRigidbody;
    engine::Ref<PlayerAnimator> playerAniSet;
    engine::Quaternion screenMovementSpace{1, 0, 0, 0};
    engine::Vector3 screenMovementForward{0, 0, 1};
    engine::Vector3 screenMovementRight{1, 0, 0};
    engine::Ref<engine::Transform> mainCameraTransform;
    bool RightMove = false;
};

}  // namespace game

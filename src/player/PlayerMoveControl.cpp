#include "player/PlayerMoveControl.h"

#include <algorithm>
#include <cmath>

#include "core/CommonData.h"
#include "objectives/CoinManager.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerFire.h"

namespace game {

using engine::Vector3;
namespace math = engine::math;

void PlayerMoveControl::Awake() {
    playerAniSet = GetComponent<PlayerAnimator>();
    playerRigidbody = GetComponent<engine::Rigidbody>();
}

void PlayerMoveControl::Start() {
    TakeCameraFrame(mainCameraTransform, screenMovementSpace, screenMovementForward,
                    screenMovementRight);
}

void PlayerMoveControl::TakeCameraFrame(engine::Ref<engine::Transform>& cameraTransform,
                                        engine::Quaternion& space, Vector3& forward,
                                        Vector3& right) {
    engine::Camera* cam = engine::Camera::main();
    cameraTransform = cam ? &cam->transform() : nullptr;
    // Only the yaw counts: pushing a stick up goes toward the top of the
    // screen whatever the camera's pitch.
    const float yaw = cameraTransform ? cameraTransform->eulerAngles().y : 0.0f;
    space = math::Euler(0, yaw, 0);
    forward = space * math::kForward;
    right = space * math::kRight;
}

void PlayerMoveControl::TrackVelocity(engine::Rigidbody& body, const Vector3& dir, float speed,
                                      float snappyness) {
    const Vector3 v = body.velocity();
    Vector3 force;
    force.x = (dir.x * speed - v.x) * snappyness;
    // Under gravity the vertical speed is the world's business.
    force.y = body.useGravity() ? 0.0f : (dir.y * speed - v.y) * snappyness;
    force.z = (dir.z * speed - v.z) * snappyness;
    body.AddForce(force, engine::ForceMode::Acceleration);
}

void PlayerMoveControl::TurnToward(engine::Rigidbody& body, const Vector3& forward,
                                   const Vector3& d, float offset, float smoothing) {
    if (d == math::kZero) {
        body.SetAngularVelocity(math::kZero);
        return;
    }
    const float a = AngleAroundAxis(forward, d, math::kUp) + offset;
    const float rate = a * smoothing;  // radians per second about world up
    if (body.isKinematic()) {
        // A kinematic body ignores its angular velocity (the rider on the
        // truck is one), so it is turned by what one step of that rate gives.
        body.MoveRotation(glm::angleAxis(rate * engine::Time::kFixedDeltaTime, math::kUp) *
                          body.rotation());
        return;
    }
    body.SetAngularVelocity(math::kUp * rate);
}

float PlayerMoveControl::AngleAroundAxis(const Vector3& dirA, const Vector3& dirB,
                                         const Vector3& axis) {
    const Vector3 a = dirA - axis * glm::dot(dirA, axis) / glm::dot(axis, axis);
    const Vector3 b = dirB - axis * glm::dot(dirB, axis) / glm::dot(axis, axis);
    const float la = glm::length(a), lb = glm::length(b);
    if (la < math::kEpsilon || lb < math::kEpsilon) return 0.0f;
    const float cosine = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    const float angle = std::acos(cosine) * math::kRad2Deg;
    // Right-handed cross: +z × +x = +y, so turning +z toward +x about +y is
    // positive, the same sense in which the physics turns a positive rate.
    return glm::dot(axis, glm::cross(a, b)) < 0.0f ? -angle : angle;
}

void PlayerMoveControl::FixedUpdate() {
    if (!playerRigidbody) return;
    engine::Rigidbody& body = *playerRigidbody;

    // 1. A script moves the soldier, or the level is not in play.
    if (CommonData::isGuide || CommonData::isGameEnd) {
        body.SetVelocity(math::kZero);
        body.SetAngularVelocity(math::kZero);
        return;
    }

    // 2-5. The sticks, in the camera's horizontal frame.
    const engine::InputDevice& device = engine::InputSystem::Get().activeDevice();
    const engine::Stick& move = device.LeftStick();
    const engine::Stick& aim = device.RightStick();
    CommonData::TouchPress = aim.engaged();
    facingDirection = screenMovementRight * aim.X() + screenMovementForward * aim.Y();
    movementDirection = screenMovementRight * move.X() + screenMovementForward * move.Y();

    // 6. Walking.
    TrackVelocity(body, movementDirection, walkingSpeed, walkingSnappyness);

    // 7-8. Turning: the aim wins over the walking direction; every gun but
    // the handgun is held 50 degrees off the aim.
    Vector3 d;
    if (facingDirection != math::kZero || CommonData::isInTruck) {
        RightMove = true;
        d = facingDirection;
    } else {
        RightMove = false;
        d = movementDirection;
    }
    const bool offsetGun = FireSet && FireSet->currentWeapon != 0 && RightMove;
    TurnToward(body, transform().forward(), d, offsetGun ? kAimOffset : 0.0f, turningSmoothing);

    // 9. Fire state: the weapon controller paces the shots itself.
    if (CommonData::TouchPress) {
        CommonData::isFire = true;
        if (FireSet) FireSet->FireStart();
    } else if (CommonData::isFire) {
        CommonData::isFire = false;
        if (FireSet) FireSet->FireEnd();
    }

    // 10.
    if (playerAniSet) playerAniSet->SetPlayerAni(move.engaged());
}

void PlayerMoveControl::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& touched = other.gameObject();
    if (!touched.CompareTag("GameCoin")) return;
    if (auto* coin = touched.GetComponent<CoinManager>()) coin->GetByPlayer();
}

void PlayerMoveControl::ExchangeWeaponGift(int number) {
    if (FireSet) FireSet->ExchangeWeapon(number, true);
}

HOLDOUT_COMPONENT(PlayerMoveControl) {
    t.base<engine::Behaviour>();
    t.field("speed", &PlayerMoveControl::speed);
    t.field("facingDirection", &PlayerMoveControl::facingDirection);
    t.field("movementDirection", &PlayerMoveControl::movementDirection);
    t.field("walkingSpeed", &PlayerMoveControl::walkingSpeed);
    t.field("walkingSnappyness", &PlayerMoveControl::walkingSnappyness);
    t.field("turningSmoothing", &PlayerMoveControl::turningSmoothing);
    t.field("FireSet", &PlayerMoveControl::FireSet);
    t.method("ExchangeWeaponGift", &PlayerMoveControl::ExchangeWeaponGift);
}

}  // namespace game

/*
 * Drives a car body from both sticks, turns it and fires its weapon, all within one physics step.
 * Start equips the vehicle weapon and stores the camera's yaw frame, which FixedUpdate then uses
 * to turn stick input into world directions. Velocity tracking and turning are PlayerMoveControl's
 * static helpers, so a change there also changes the car.
 */
#include "player/PlayerFireOnCarFour.h"

#include "core/CommonData.h"
#include "objectives/CoinManager.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "player/PlayerFire.h"
#include "player/PlayerMoveControl.h"

namespace game {

void PlayerFireOnCarFour::Start() {
    // The false marks this as no gift, unlike ExchangeWeaponGift, which passes true.
    if (FireSet) FireSet->ExchangeWeapon(kVehicleWeapon, false);
    PlayerMoveControl::TakeCameraFrame(mainCameraTransform, screenMovementSpace,
                                       screenMovementForward, screenMovementRight);
}

float PlayerFireOnCarFour::AngleAroundAxis(const engine::Vector3& dirA, const engine::Vector3& dirB,
                                           const engine::Vector3& axis) {
    return PlayerMoveControl::AngleAroundAxis(dirA, dirB, axis);
}

void PlayerFireOnCarFour::FixedUpdate() {
    if (!playerRigidbody) return;
    engine::Rigidbody& body = *playerRigidbody;

    // 1. The car stops dead while a script runs or the level is over.
    if (CommonData::isGuide || CommonData::isGameEnd) {
        body.SetVelocity(engine::math::kZero);
        body.SetAngularVelocity(engine::math::kZero);
        // Leaving here also skips the fire branch, so TouchPress and isFire keep the values of the
        // last driven step.
        return;
    }

    // 2. Sticks and driving, as on foot.
    const engine::InputDevice& device = engine::InputSystem::Get().activeDevice();
    const engine::Stick& move = device.LeftStick();
    const engine::Stick& aim = device.RightStick();
    CommonData::TouchPress = aim.engaged();
    facingDirection = screenMovementRight * aim.X() + screenMovementForward * aim.Y();
    movementDirection = screenMovementRight * move.X() + screenMovementForward * move.Y();
    // With the default gain of 50 and 0.02 s steps the whole speed error goes in one step: from
    // rest toward 6, the acceleration is 6 * 50 = 300, and 300 * 0.02 = 6.
    PlayerMoveControl::TrackVelocity(body, movementDirection, walkingSpeed, walkingSnappyness);

    // 3. The car faces the aim exactly (no offset) or else the way it drives.
    const engine::Vector3 d =
        facingDirection != engine::math::kZero ? facingDirection : movementDirection;
    // The rate shrinks with the angle left, so the turn eases in. At 40 degrees off, 40 * 0.3 = 12
    // radians per second, about 14 degrees in a 0.02 s step. With both sticks centred d is zero
    // and the turn stops.
    PlayerMoveControl::TurnToward(body, transform().forward(), d, 0.0f, turningSmoothing);

    // 4.
    if (CommonData::TouchPress) {
        CommonData::isFire = true;
        if (FireSet) FireSet->FireStart();
    } else {
        CommonData::isFire = false;
        if (FireSet) FireSet->FireEnd();
    }
}

void PlayerFireOnCarFour::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& touched = other.gameObject();
    // Other triggers are ignored by tag before the component lookup.
    if (!touched.CompareTag("GameCoin")) return;
    if (auto* coin = touched.GetComponent<CoinManager>()) coin->GetByPlayer();
}

void PlayerFireOnCarFour::ExchangeWeaponGift(int number) {
    if (FireSet) FireSet->ExchangeWeapon(number, true);
}

HOLDOUT_COMPONENT(PlayerFireOnCarFour) {
    t.base<engine::Behaviour>();
    t.field("facingDirection", &PlayerFireOnCarFour::facingDirection);
    t.field("movementDirection", &PlayerFireOnCarFour::movementDirection);
    t.field("walkingSpeed", &PlayerFireOnCarFour::walkingSpeed);
    t.field("walkingSnappyness", &PlayerFireOnCarFour::walkingSnappyness);
    t.field("turningSmoothing", &PlayerFireOnCarFour::turningSmoothing);
    t.field("FireSet", &PlayerFireOnCarFour::FireSet);
    t.field("playerRigidbody", &PlayerFireOnCarFour::playerRigidbody);
    t.method("ExchangeWeaponGift", &PlayerFireOnCarFour::ExchangeWeaponGift);
}

}  // namespace game

/*
 * Turns the soldier's body toward the aim stick and starts or stops his gun on every physics step.
 * Start stores the camera's yaw frame once, so a camera that turns later does not change which way
 * the stick points. The turning rule itself lives in PlayerMoveControl's static helpers, and the
 * fire state goes out through the CommonData flags and FireSet.
 */
#include "player/PlayerFireOnCar.h"

#include "core/CommonData.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/input/InputSystem.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerFire.h"
#include "player/PlayerMoveControl.h"

namespace game {

void PlayerFireOnCar::Start() {
    PlayerMoveControl::TakeCameraFrame(mainCameraTransform, screenMovementSpace,
                                       screenMovementForward, screenMovementRight);
}

float PlayerFireOnCar::AngleAroundAxis(const engine::Vector3& dirA, const engine::Vector3& dirB,
                                       const engine::Vector3& axis) {
    return PlayerMoveControl::AngleAroundAxis(dirA, dirB, axis);
}

void PlayerFireOnCar::FixedUpdate() {
    // No stop at level end here: the weapon controller refuses to fire by
    // itself once the level is over.
    const engine::Stick& aim = engine::InputSystem::Get().activeDevice().RightStick();
    CommonData::TouchPress = aim.engaged();
    // A centred stick gives a zero vector. TurnToward then stops the turn before it adds the
    // offset, so the body does not spin on by 50 degrees.
    facingDirection = screenMovementRight * aim.X() + screenMovementForward * aim.Y();

    // The offset always applies: the truck's gun is never the handgun.
    if (playerRigidbody)
        PlayerMoveControl::TurnToward(*playerRigidbody, playerRigidbody->transform().forward(),
                                      facingDirection, PlayerMoveControl::kAimOffset,
                                      turningSmoothing);

    if (CommonData::TouchPress) {
        CommonData::isFire = true;
        if (FireSet) FireSet->FireStart();
    } else {
        // This branch runs on every step without aim, not just on release, so FireEnd has to bear
        // repeated calls.
        CommonData::isFire = false;
        if (FireSet) FireSet->FireEnd();
    }
}

HOLDOUT_COMPONENT(PlayerFireOnCar) {
    t.base<engine::Behaviour>();
    t.field("facingDirection", &PlayerFireOnCar::facingDirection);
    t.field("movementDirection", &PlayerFireOnCar::movementDirection);
    t.field("turningSmoothing", &PlayerFireOnCar::turningSmoothing);
    t.field("playerRigidbody", &PlayerFireOnCar::playerRigidbody);
    t.field("playerAniSet", &PlayerFireOnCar::playerAniSet);
    t.field("FireSet", &PlayerFireOnCar::FireSet);
}

}  // namespace game

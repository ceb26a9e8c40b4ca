/*
 * Moves the soldier into the car in two steps. StartJump takes away control and physics and starts
 * a path tween; its end calls MoveComplete by name, which seats him, changes his weapon, gives
 * input back and wakes the car. The name given to the tween must therefore match the registered
 * method. OnFenceDestroy stands apart from this chain.
 */
#include "objectives/LevelFourControl.h"

#include "core/CommonData.h"
#include "objectives/LevelFourCarMove.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerFire.h"
#include "player/PlayerMoveControl.h"

namespace game {

namespace {
constexpr float kJumpSpeed = 15.0f;
constexpr int kVehicleWeapon = 5;
}  // namespace

void LevelFourControl::OnFenceDestroy() {
    if (ShowPoint) ShowPoint->SetActive(true);
}

void LevelFourControl::StartJump() {
    if (!Player) return;
    engine::GameObject& soldier = Player->gameObject();

    // Hands off the soldier while the path throws him into the car.
    if (auto* move = soldier.GetComponent<PlayerMoveControl>()) move->SetEnabled(false);
    if (playerAni) playerAni->SetPlayerAni(false);
    // This switch is global, not per soldier, and stays off for the whole flight; MoveComplete is
    // what turns it on again.
    engine::InputSystem::Get().SetControlsEnabled(false);
    // As a trigger he passes through the car instead of bumping into it, and as a kinematic body
    // he is not pulled off the path by gravity or old momentum.
    if (auto* collider = soldier.GetComponent<engine::Collider>()) collider->SetTrigger(true);
    if (auto* body = soldier.GetComponent<engine::Rigidbody>()) {
        body->SetKinematic(true);
        body->SetVelocity(engine::Vector3(0.0f));
    }

    // Set by speed, so the flight time follows the length of the path: 30 units at 15 per second
    // take 2 seconds.
    engine::Tweens::Path(
        *Player, {.points = PlayerPath, .type = engine::PathType::CatmullRom, .resolution = 10},
        {.speed = kJumpSpeed,
         .ease = engine::Ease::Linear,
         .update = engine::TweenUpdate::FixedStep,
         .autoKill = true,
         .onComplete = {*this, "MoveComplete"}});
}

void LevelFourControl::MoveComplete() {
    if (!Player || !MoveCar) return;
    // Parented before the rotation is set, so identity lines him up with the car and not with the
    // world axes.
    Player->SetParent(MoveCar.get(), true);
    Player->SetLocalRotation(engine::math::Identity());
    if (weapon) {
        weapon->HideCurrentGun(false);
        weapon->ExchangeWeapon(kVehicleWeapon, false);
    }
    engine::InputSystem::Get().SetControlsEnabled(true);
    engine::GameObject& car = MoveCar->gameObject();
    // From here on forces can move the car, with the soldier already attached to it.
    if (auto* body = car.GetComponent<engine::Rigidbody>()) body->SetKinematic(false);
    if (auto* carMove = car.GetComponent<LevelFourCarMove>()) carMove->CanMove();
    CommonData::isInTruck = true;
}

HOLDOUT_COMPONENT(LevelFourControl) {
    t.base<engine::Behaviour>();
    t.field("ShowPoint", &LevelFourControl::ShowPoint);
    t.field("Player", &LevelFourControl::Player);
    t.field("PlayerPath", &LevelFourControl::PlayerPath);
    t.field("weapon", &LevelFourControl::weapon);
    t.field("playerAni", &LevelFourControl::playerAni);
    t.field("MoveCar", &LevelFourControl::MoveCar);
    t.method("OnFenceDestroy", &LevelFourControl::OnFenceDestroy);
    t.method("StartJump", &LevelFourControl::StartJump);
    t.method("MoveComplete", &LevelFourControl::MoveComplete);
}

}  // namespace game

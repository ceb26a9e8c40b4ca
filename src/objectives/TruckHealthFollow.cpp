/*
 * Runs the truck escort in two phases that share one health counter and one bar. While first is
 * true, hits wear down the hold on the truck; once it breaks, a chain of delayed calls and tweens
 * walks the soldier over and seats him: PlayerMoveBefore, PlayMoveToTruck, MoveComplete,
 * JumpTruck, OnJumpComplete, startMove. OnJumpComplete refills the counter and sets canMove, after
 * which an empty counter loses the level. Links are started by method name, so those strings must
 * match the registered names.
 */
#include "objectives/TruckHealthFollow.h"

#include <algorithm>

#include "core/CommonData.h"
#include "core/GameController.h"
#include "enemies/BloodSlideFollow.h"
#include "objectives/HealthBar.h"
#include "objectives/TruckMove.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchStick.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UISprite.h"
#include "player/CameraFollow.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerFire.h"
#include "player/PlayerFireOnCar.h"
#include "player/PlayerMoveControl.h"

namespace game {

namespace {
constexpr int kEscortLevel = 7;
constexpr int kVehicleWeapon = 5;
constexpr float kWalkSpeed = 2.5f;
constexpr float kJumpTime = 0.2f;
constexpr float kStepPause = 0.5f;
constexpr float kDriveDelay = 2.0f;
}  // namespace

// The animator comes from player if that is set, otherwise from the object tagged Player. Only the
// animator is kept from that search; player itself is not filled in.
void TruckHealthFollow::Start() {
    first = true;
    current = bloodMax;
    engine::GameObject* soldier =
        player ? &player->gameObject() : engine::GameObject::FindWithTag("Player");
    if (soldier) playerAni = soldier->GetComponent<PlayerAnimator>();
}

void TruckHealthFollow::takeDamege(int damage, engine::Vector3 /*point*/) {
    if (CommonData::isGameEnd) return;
    current = std::max(0, current - damage);
    healthbar::SetValue(sliderSet, current, bloodMax);
    if (current > 0) return;

    // With bloodMax 100, a hit of 50 on a hold of 30 gives 0 and enters this branch, which clears
    // first and so runs once. Boarding then puts current back to 100, and the next time it reaches
    // 0 the second branch is taken.
    if (first) {
        // The hold is broken: the bar now follows the truck itself.
        first = false;
        if (sliderSet)
            if (auto* follow = sliderSet->gameObject().GetComponent<BloodSlideFollow>())
                follow->unit = &transform();
        if (truckEnemy) engine::Destroy(truckEnemy.get());
        PlayerMoveBefore();
    } else if (canMove) {
        // The truck is lost; during the boarding (canMove still false) an
        // empty bar means nothing.
        canMove = false;
        // With canMove already cleared, more hits on the empty bar cannot lose the level again;
        // Revival sets it once more.
        healthbar::Hide(sliderSet);
        if (auto* move = gameObject().GetComponent<TruckMove>()) move->GameEnd();
        if (control) control->GameLose();
    }
}

// Takes the soldier out of the player's hands before he is moved by tweens. Input and movement go
// off, the collider becomes a trigger and the body kinematic with both velocities at zero, so
// neither the stick, nor obstacles, nor leftover momentum disturbs the walk.
void TruckHealthFollow::PlayerMoveBefore() {
    engine::InputSystem::Get().SetControlsEnabled(false);
    if (player) {
        engine::GameObject& soldier = player->gameObject();
        if (auto* move = soldier.GetComponent<PlayerMoveControl>()) move->SetEnabled(false);
        if (auto* collider = soldier.GetComponent<engine::Collider>()) collider->SetTrigger(true);
        if (auto* body = soldier.GetComponent<engine::Rigidbody>()) {
            body->SetKinematic(true);
            body->SetVelocity(engine::Vector3(0.0f));
            body->SetAngularVelocity(engine::Vector3(0.0f));
        }
    }
    if (cameraSet) cameraSet->CameraMove(kEscortLevel, false);
    Invoke("PlayMoveToTruck", kStepPause);
}

void TruckHealthFollow::PlayMoveToTruck() {
    if (!player || !PlayerMovePoint) return;
    const engine::Vector3 spot = PlayerMovePoint->position();
    // Built at the moment of the call, because the soldier may be standing anywhere when the hold
    // breaks. Two points make a straight line; the jump uses the prepared PlayerPath instead.
    PlayerPath2 = {player->position(), spot};
    engine::Tweens::Path(*player,
                         {.points = PlayerPath2,
                          .type = engine::PathType::CatmullRom,
                          .resolution = 10,
                          .lookAt = spot},
                         {.speed = kWalkSpeed,
                          .ease = engine::Ease::Linear,
                          .update = engine::TweenUpdate::FixedStep,
                          .autoKill = true,
                          .onComplete = {*this, "MoveComplete"}});
    // isGuide and the walking animation cover exactly this walk; MoveComplete clears both.
    CommonData::isGuide = true;
    if (playerAni) playerAni->SetPlayerAni(true);
}

void TruckHealthFollow::MoveComplete() {
    CommonData::isGuide = false;
    if (playerAni) playerAni->SetPlayerAni(false);
    if (player) {
        // The y component is overwritten with -140 as it stands, then the
        // quaternion is normalised: in effect a half turn about the vertical.
        const engine::Quaternion q = player->localRotation();
        // From the rotation w 1, x 0, y 0, z 0 this gives (1, 0, -140, 0), of length about
        // 140.004, and so w near 0.007 and y near -1, a turn of about 179 degrees. The other
        // components are at most 1 in size, so his earlier heading hardly matters. Without the
        // normalising it would not be a valid rotation.
        player->SetLocalRotation(glm::normalize(engine::Quaternion(q.w, q.x, -140.0f, q.z)));
    }
    Invoke("JumpTruck", kStepPause);
}

// Set by duration, unlike the walk: the jump takes 0.2 seconds however long PlayerPath is, and it
// advances per frame, not per physics step.
void TruckHealthFollow::JumpTruck() {
    if (player)
        engine::Tweens::Path(
            *player, {.points = PlayerPath, .type = engine::PathType::CatmullRom, .resolution = 10},
            {.duration = kJumpTime,
             .ease = engine::Ease::Linear,
             .update = engine::TweenUpdate::Frame,
             .autoKill = true,
             .onComplete = {*this, "OnJumpComplete"}});
    if (playerAni) playerAni->Jump(true);
}

void TruckHealthFollow::OnJumpComplete() {
    if (playerAni) playerAni->Jump(false);
    if (player) {
        // The parent comes first, so the identity rotation set below is relative to PlayerParent
        // and turns with the truck.
        player->SetParent(PlayerParent.get(), true);
        if (auto* aim = player->gameObject().GetComponent<PlayerFireOnCar>()) aim->SetEnabled(true);
        player->SetLocalRotation(engine::math::Identity());
    }
    if (weapon) {
        weapon->HideCurrentGun(false);
        weapon->ExchangeWeapon(kVehicleWeapon, false);
    }
    if (rightControl) rightControl->SetEnabled(true);

    // The bar now measures the truck itself.
    current = bloodMax;
    if (sliderSprite) sliderSprite->SetSpriteName(greenSprite);
    if (sliderSet) sliderSet->SetValue(1);
    // Set only after current is full again; the other way round, a hit could find an empty counter
    // and lose at once. It precedes the 2 second drive delay, so the truck can be lost while still
    // standing.
    canMove = true;
    Invoke("startMove", kDriveDelay);
    if (cameraSet) cameraSet->CameraMoveReset(kEscortLevel, false);
    CommonData::isInTruck = true;
}

void TruckHealthFollow::startMove() {
    CommonData::isInTruck = true;
    if (auto* move = gameObject().GetComponent<TruckMove>()) move->StartTruckMove();
}

// Brings back the driving phase, not the hold: first is left alone, so after a loss the next empty
// bar is a loss again. The truck goes on through GameStart, while StartTruckMove belongs to the
// first departure.
void TruckHealthFollow::Revival() {
    canMove = true;
    current = bloodMax;
    healthbar::Revive(sliderSet);
    if (auto* move = gameObject().GetComponent<TruckMove>()) move->GameStart();
}

HOLDOUT_COMPONENT(TruckHealthFollow) {
    t.base<engine::Behaviour>();
    t.field("bloodMax", &TruckHealthFollow::bloodMax);
    t.field("current", &TruckHealthFollow::current);
    t.field("sliderSet", &TruckHealthFollow::sliderSet);
    t.field("sliderSprite", &TruckHealthFollow::sliderSprite);
    t.field("greenSprite", &TruckHealthFollow::greenSprite);
    t.field("player", &TruckHealthFollow::player);
    t.field("truckEnemy", &TruckHealthFollow::truckEnemy);
    t.field("control", &TruckHealthFollow::control);
    t.field("PlayerMovePoint", &TruckHealthFollow::PlayerMovePoint);
    t.field("PlayerPath", &TruckHealthFollow::PlayerPath);
    t.field("PlayerPath2", &TruckHealthFollow::PlayerPath2);
    t.field("PlayerParent", &TruckHealthFollow::PlayerParent);
    t.field("rightControl", &TruckHealthFollow::rightControl);
    t.field("weapon", &TruckHealthFollow::weapon);
    t.field("cameraSet", &TruckHealthFollow::cameraSet);
    t.field("playerAni", &TruckHealthFollow::playerAni);
    t.field("first", &TruckHealthFollow::first);
    t.field("canMove", &TruckHealthFollow::canMove);
    t.method("Revival", &TruckHealthFollow::Revival);
    t.method("PlayerMoveBefore", &TruckHealthFollow::PlayerMoveBefore);
    t.method("PlayMoveToTruck", &TruckHealthFollow::PlayMoveToTruck);
    t.method("MoveComplete", &TruckHealthFollow::MoveComplete);
    t.method("JumpTruck", &TruckHealthFollow::JumpTruck);
    t.method("OnJumpComplete", &TruckHealthFollow::OnJumpComplete);
    t.method("startMove", &TruckHealthFollow::startMove);
}

}  // namespace game

/*
 * Drives the truck along its waypoints as one path tween, then takes the soldier to the boat and
 * ashore in a chain of steps. Each step starts a timer, a tween or the boat's path, and its
 * completion calls the next step, so the order of the hand-over lies in those callbacks. The
 * barrier and the end of the game pause the same tween, and canMove tells the two stops apart.
 */
#include "objectives/TruckMove.h"

#include <algorithm>
#include <vector>

#include "core/CommonData.h"
#include "enemies/EnemyHealth.h"
#include "enemies/GridsInitControl.h"
#include "platform/anim/Animator.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchStick.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenPath.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerFire.h"
#include "player/PlayerFireOnCar.h"
#include "player/PlayerMoveControl.h"

namespace game {

namespace {
constexpr int kSweepDamage = 200;
constexpr int kAutoGun = 3;
constexpr float kJumpOffTime = 0.5f;
constexpr float kWalkToBoatSpeed = 3.0f;
constexpr float kAshoreTime = 5.0f;
constexpr float kLeaveDelay = 2.0f;

engine::PathParams Route(const std::vector<engine::Vector3>& points, float lookAhead) {
    return {.points = points,
            .type = engine::PathType::CatmullRom,
            .resolution = 10,
            .lookAhead = lookAhead};
}
}  // namespace

// ----- drive -----

void TruckMove::StartTruckMove() {
    canMove = true;
    if (GridsSet) StartCoroutine(GridsSet->InitSecond());
    if (TruckWhell) TruckWhell->SetBool("StartMove", true);
    if (!path1) return;
    engine::PathParams route = Route(path1->waypoints, 0.01f);
    // Has to be set before route is moved into the tween below. The index it delivers is compared
    // with kBarrierWaypoint.
    route.onWaypoint = {*this, "onCarWayPoint"};
    // Driven by speed, not duration: at 5 units per second a 100-unit route takes 20 seconds. The
    // handle is kept because the barrier, GameEnd and GameStart pause and resume this tween.
    carPathTween = engine::Tweens::Path(transform(), std::move(route),
                                        {.speed = TruckMoveSpeed,
                                         .ease = engine::Ease::Linear,
                                         .update = engine::TweenUpdate::FixedStep,
                                         .autoKill = true,
                                         .onComplete = {*this, "onTruckComplete"}});
}

void TruckMove::onCarWayPoint(int i) {
    if (i != kBarrierWaypoint || barrierDown_) return;
    // Held at the barrier until it breaks (NextPoint).
    canMove = false;
    if (TruckWhell) TruckWhell->SetBool("StartMove", false);
    carPathTween.Pause();
}

// WinDestroyBlocks calls this when block 0 of level 7 breaks, whether or not the truck has
// arrived. If it is still on its way, the flag set here lets it drive on through waypoint 7.
void TruckMove::NextPoint() {
    barrierDown_ = true;
    if (GridsSet) StartCoroutine(GridsSet->InitSecond2());
    if (TruckWhell) TruckWhell->SetBool("StartMove", true);
    carPathTween.Play();
    canMove = true;
}

// Leaves canMove alone, since GameStart reads it to decide whether the truck was driving when the
// game stopped.
void TruckMove::GameEnd() {
    carPathTween.Pause();
}

void TruckMove::GameStart() {
    // A truck lost while held at the barrier stays held.
    if (canMove) carPathTween.Play();
}

// ----- hand-over to the boat -----

void TruckMove::onTruckComplete() {
    if (rightControl) rightControl->SetEnabled(false);
    if (Player)
        if (auto* aim = Player->gameObject().GetComponent<PlayerFireOnCar>())
            aim->SetEnabled(false);
    if (TruckWhell) TruckWhell->SetBool("StartMove", false);

    std::vector<engine::GameObject*> enemies;
    engine::GameObject::FindGameObjectsWithTag("Enemy", enemies);
    for (engine::GameObject* enemy : enemies) {
        // The clamp keeps the count from going negative when more enemies are tagged than were
        // counted: from 2, three enemies take it to 1, 0 and 0.
        CommonData::CurrentEnemyNumber = std::max(0, CommonData::CurrentEnemyNumber - 1);
        if (auto* health = enemy->GetComponent<EnemyHealth>())
            health->TakeDamage(kSweepDamage, engine::Vector3(0.0f));
    }
    Invoke("playerMoveOne", kLeaveDelay);
}

// The weapon calls come before the null check on Player, so the gun is changed even when no
// soldier is set, while the jump and the rest of the chain need him.
void TruckMove::playerMoveOne() {
    CommonData::isInTruck = false;
    if (weapon) {
        weapon->HideCurrentGun(true);
        weapon->ExchangeWeapon(kAutoGun, false);
    }
    if (!Player) return;
    Player->SetParent(nullptr, true);
    CommonData::isGuide = true;
    if (playerAni) playerAni->Jump(true);
    // The turn is added to the current heading, so a yaw of 180 becomes 90. It takes 0.1 seconds
    // and is over well before the 0.5-second jump started below.
    engine::Tweens::Rotate(*Player, {0, -90, 0}, {.duration = 0.1f},
                           engine::RotateMode::WorldAxisAdd);
    engine::Tweens::Path(*Player, Route(playerPath0, 0),
                         {.duration = kJumpOffTime,
                          .update = engine::TweenUpdate::FixedStep,
                          .autoKill = true,
                          .onComplete = {*this, "playerMoveTwo"}});
}

void TruckMove::playerMoveTwo() {
    if (playerAni) {
        playerAni->Jump(false);
        playerAni->SetPlayerAni(true);
    }
    if (!Player) return;
    engine::Tweens::Path(*Player, Route(playerPath1, 0.1f),
                         {.speed = kWalkToBoatSpeed,
                          .ease = engine::Ease::Linear,
                          .update = engine::TweenUpdate::FixedStep,
                          .autoKill = true,
                          .onComplete = {*this, "onPlayerComplete"}});
}

void TruckMove::onPlayerComplete() {
    // The soldier has to be the boat's child before its path starts, or the boat would leave
    // without him.
    if (Player && Boat) Player->SetParent(&Boat->transform(), true);
    if (playerAni) playerAni->SetPlayerAni(false);
    if (boatPath) boatPath->Play();
    if (GridsSet) StartCoroutine(GridsSet->InitThird());
}

void TruckMove::onBoatComplete() {
    if (playerAni) playerAni->SetPlayerAni(true);
    if (!Player) return;
    Player->SetParent(nullptr, true);
    // Takes five seconds whatever the length of playerPath2, so moving its points further apart
    // makes him walk faster.
    engine::Tweens::Path(*Player, Route(playerPath2, 0.1f),
                         {.duration = kAshoreTime,
                          .ease = engine::Ease::Linear,
                          .update = engine::TweenUpdate::FixedStep,
                          .autoKill = true,
                          .onComplete = {*this, "onPlayerComplete2"}});
}

void TruckMove::onPlayerComplete2() {
    engine::InputSystem::Get().SetControlsEnabled(true);
    if (rightControl && !rightControl->enabled()) rightControl->SetEnabled(true);
    if (playerAni) playerAni->SetPlayerAni(false);
    CommonData::isGuide = false;
    if (Player) {
        engine::GameObject& soldier = Player->gameObject();
        // The last path tween has ended by now, so physics can take the body back without both
        // moving him at once. While kinematic it would not react to forces, and as a trigger its
        // collider would not block anything.
        if (auto* body = soldier.GetComponent<engine::Rigidbody>()) body->SetKinematic(false);
        if (auto* collider = soldier.GetComponent<engine::Collider>()) collider->SetTrigger(false);
        if (auto* move = soldier.GetComponent<PlayerMoveControl>()) move->SetEnabled(true);
    }
    CommonData::isInTruck = false;
}

// The tweens and Invoke above name their callbacks as strings, and each of those names is
// registered here, so a renamed method has to change in both places. barrierDown_ and carPathTween
// are run-time state and are not listed.
HOLDOUT_COMPONENT(TruckMove) {
    t.base<engine::Behaviour>();
    t.field("TruckMoveSpeed", &TruckMove::TruckMoveSpeed);
    t.field("path1", &TruckMove::path1);
    t.field("Player", &TruckMove::Player);
    t.field("weapon", &TruckMove::weapon);
    t.field("playerAni", &TruckMove::playerAni);
    t.field("playerPath0", &TruckMove::playerPath0);
    t.field("playerPath1", &TruckMove::playerPath1);
    t.field("playerPath2", &TruckMove::playerPath2);
    t.field("Boat", &TruckMove::Boat);
    t.field("boatPath", &TruckMove::boatPath);
    t.field("TruckWhell", &TruckMove::TruckWhell);
    t.field("rightControl", &TruckMove::rightControl);
    t.field("GridsSet", &TruckMove::GridsSet);
    t.field("canMove", &TruckMove::canMove);
    t.method("StartTruckMove", &TruckMove::StartTruckMove);
    t.method("NextPoint", &TruckMove::NextPoint);
    t.method("GameEnd", &TruckMove::GameEnd);
    t.method("GameStart", &TruckMove::GameStart);
    t.method("onCarWayPoint", &TruckMove::onCarWayPoint);
    t.method("onTruckComplete", &TruckMove::onTruckComplete);
    t.method("playerMoveOne", &TruckMove::playerMoveOne);
    t.method("playerMoveTwo", &TruckMove::playerMoveTwo);
    t.method("onPlayerComplete", &TruckMove::onPlayerComplete);
    t.method("onBoatComplete", &TruckMove::onBoatComplete);
    t.method("onPlayerComplete2", &TruckMove::onPlayerComplete2);
}

}  // namespace game

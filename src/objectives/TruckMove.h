#pragma once
// The level-7 truck's drive: along its route, held at the barrier (the
// eighth waypoint) until the barrier breaks, and at the end the hand-over
// of the soldier to the boat and back ashore.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/tween/Tween.h"

namespace engine {
class Animator;
class TouchStick;
class TweenPath;
}  // namespace engine

namespace game {

class GridsInitControl;
class PlayerAnimator;
class PlayerFire;

class TruckMove : public engine::Behaviour {
  public:
    // Units per second.
    float TruckMoveSpeed = 5;
    // Only its waypoints are used: the truck's route.
    engine::Ref<engine::TweenPath> path1;
    engine::Tween carPathTween;
    engine::Ref<engine::Transform> Player;
    engine::Ref<PlayerFire> weapon;
    engine::Ref<PlayerAnimator> playerAni;
    // The jump off the truck, the walk to the boat, the walk ashore.
    std::vector<engine::Vector3> playerPath0;
    std::vector<engine::Vector3> playerPath1;
    std::vector<engine::Vector3> playerPath2;
    engine::Ref<engine::GameObject> Boat;
    // The boat's own path; its completion (set in the scene) calls onBoatComplete.
    engine::Ref<engine::TweenPath> boatPath;
    // The wheels; bool parameter "StartMove".
    engine::Ref<engine::Animator> TruckWhell;
    engine::Ref<engine::TouchStick> rightControl;
    engine::Ref<GridsInitControl> GridsSet;
    // Driving, not held at the barrier.
    bool canMove = true;

    // The waypoint index at which the truck waits for the barrier.
    static constexpr int kBarrierWaypoint = 7;

    void StartTruckMove();
    void NextPoint();
    void GameEnd();
    void GameStart();
    void onCarWayPoint(int i);

    // Hand-over steps.
    void onTruckComplete();
    void playerMoveOne();
    void playerMoveTwo();
    void onPlayerComplete();
    void onBoatComplete();
    void onPlayerComplete2();

  private:
    // The barrier broke (NextPoint) before the truck reached it: it must not
    // stop there, since nothing would ever release it again.
    bool barrierDown_ = false;
};

}  // namespace game

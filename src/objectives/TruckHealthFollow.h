#pragma once
// The level-7 truck's health and the boarding. The bar first measures the
// enemy hold on the truck; once it is broken the soldier is walked to the
// truck and jumps on, the bar is refilled and from then on measures the
// truck itself, whose loss loses the level.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {
class TouchStick;
class UIProgressBar;
class UISprite;
}  // namespace engine

namespace game {

class CameraFollow;
class GameController;
class PlayerAnimator;
class PlayerFire;

class TruckHealthFollow : public engine::Behaviour {
  public:
    // Full health of each bar (the hold, then the truck).
    int bloodMax = 0;
    int current = 0;
    // The bar; its object also carries the floating BloodSlideFollow.
    engine::Ref<engine::UIProgressBar> sliderSet;
    engine::Ref<engine::UISprite> sliderSprite;
    // Name of the fill sprite after boarding.
    std::string greenSprite;
    engine::Ref<engine::Transform> player;
    // The enemy object on the truck, destroyed when the hold breaks.
    engine::Ref<engine::GameObject> truckEnemy;
    engine::Ref<GameController> control;
    // The spot beside the truck the soldier walks to.
    engine::Ref<engine::Transform> PlayerMovePoint;
    // The jump onto the truck (world points).
    std::vector<engine::Vector3> PlayerPath;
    // The walk to the truck, filled at boarding.
    std::vector<engine::Vector3> PlayerPath2 = std::vector<engine::Vector3>(2);
    // The seat the soldier rides on.
    engine::Ref<engine::Transform> PlayerParent;
    engine::Ref<engine::TouchStick> rightControl;
    engine::Ref<PlayerFire> weapon;
    engine::Ref<CameraFollow> cameraSet;
    engine::Ref<PlayerAnimator> playerAni;
    // The hold bar is still running.
    bool first = true;
    // The truck's own bar is live: emptying it loses the level.
    bool canMove = false;

    void Start() override;

    // `point` is not used.
    void takeDamege(int damage, engine::Vector3 point);
    void Revival();

    // Boarding steps, each started by the one before.
    void PlayerMoveBefore();
    void PlayMoveToTruck();
    void MoveComplete();
    void JumpTruck();
    void OnJumpComplete();
    void startMove();
};

}  // namespace game

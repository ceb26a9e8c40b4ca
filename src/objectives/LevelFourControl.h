#pragma once
// Level 4: the broken fence shows a marker; the jump area throws the
// soldier along a path into the car, where he takes the vehicle weapon.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace game {

class PlayerAnimator;
class PlayerFire;

class LevelFourControl : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> ShowPoint;
    engine::Ref<engine::Transform> Player;
    // The jump into the car (world points).
    std::vector<engine::Vector3> PlayerPath;
    engine::Ref<PlayerFire> weapon;
    engine::Ref<PlayerAnimator> playerAni;
    // Carries LevelFourCarMove, a rigid body and PlayerFireOnCarFour.
    engine::Ref<engine::Transform> MoveCar;

    void OnFenceDestroy();
    void StartJump();
    void MoveComplete();
};

}  // namespace game

#pragma once
// Drives a zombie's animation controller (walk style, climb start, attacks,
// eating) and receives the two events of its clips: MoveStart (it may walk)
// and AttackTarget (the blow lands).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

class EnemyAIAttack;
class ZombieMove;

class EnemyAnimator : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> EnemyAni;
    // 1, or 2 for any other value.
    int attackType = 1;
    // 1, 2, or 3 for any other value.
    int walkType = 1;
    engine::Ref<ZombieMove> moveSet;
    engine::Ref<EnemyAIAttack> attackSet;

    void OnEnable() override;

    void Walk();
    void Attack();
    void Eating();
    // Animation events.
    void MoveStart();
    void AttackTarget();

  private:
    bool canClimb = false;
};

}  // namespace game

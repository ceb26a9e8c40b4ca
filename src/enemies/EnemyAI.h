#pragma once
// A zombie's perception: the player entering its perception volume (a
// trigger set in the scene) makes it chase him; leaving it makes it give up
// and walk back. The state of attention is which of the two behaviours is
// switched on: EnemyAIAttack (noticed) or EnemyAIReturn (not noticed).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class EnemyAIAttack;
class EnemyAIReturn;
class ZombieMove;

class EnemyAI : public engine::Behaviour {
  public:
    engine::Ref<EnemyAIAttack> behaviourOnSpotted;
    engine::Ref<EnemyAIReturn> behaviourOnLostTrack;
    engine::Ref<ZombieMove> MoveSet;

    void Start() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void OnSpotted();
    void OnLostTrack();

  private:
    engine::Ref<engine::Transform> player;
};

}  // namespace game

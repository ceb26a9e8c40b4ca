#pragma once
// Remembers where the zombie was made and sends it back there.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace game {

class ZombieMove;

class EnemyAIReturn : public engine::Behaviour {
  public:
    engine::Ref<ZombieMove> returnMove;

    void Awake() override;
    // Queues the walk home after the current destination.
    void StartReturn();

  private:
    engine::Vector3 returnPosition{0, 0, 0};
};

}  // namespace game

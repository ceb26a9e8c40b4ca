#pragma once
// A targeted spawner: from the start of the scene it makes zombies every
// RepeatTime seconds and sends each to its target point, whether the player
// is near or not.
#include <vector>
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class EnemyManagerTarger : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> enemy;
    // First delay and interval, seconds.
    float spawnTime = 3.0f;
    float RepeatTime = 3.0f;
    // Zombies per call: as many whole i as are below it (1.5 gives 2).
    float spawnNumber = 1.0f;
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    engine::Ref<engine::Transform> targetPoint;

    void Start() override;
    // Repeating delayed call.
    void Spawn();
    void DestroySelf();
};

}  // namespace game

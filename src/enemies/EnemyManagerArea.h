#pragma once
// An area spawner: while the player is inside its trigger volume it hands
// out pooled zombies in batches, avoiding the point it used last, with an
// optional bursting grave and an assigned target, within the level's cap
// and an optional cap of its own. Once switched off (its nest destroyed) it
// stays stopped: trigger contacts are ignored.
#include <vector>
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class EnemyManagerArea : public engine::Behaviour {
  public:
    // Zombie templates, handed out through the level's object pool.
    std::vector<engine::Ref<engine::Transform>> enemy;
    // First delay and interval, seconds.
    float spawnTime = 2.0f;
    float repeatTime = 2.0f;
    // Zombies per batch, at most.
    int spawnNumberOnce = 1;
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    // One per spawn point; 1: a bursting grave comes with the zombie.
    std::vector<int> canGraveBroke;
    // Apply LocalMaxEnemyNumber to the level's live count.
    bool IsLocalNumber = false;
    int LocalMaxEnemyNumber = 0;
    engine::Ref<engine::GameObject> Grave1;
    // Nothing reads it.
    engine::Ref<engine::GameObject> Grave2;
    // Give every spawned zombie `target` as its goal.
    bool IsExistTarget = false;
    engine::Ref<engine::Transform> target;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Repeating delayed call: one batch.
    void Spawn();
    // The next spawn point index.
    int GetEnemySpawnPoint();
    // Stops spawning and switches the spawner off; the nest calls it by message.
    void DestroySelf();

  private:
    bool invokeStart = false;
    // 100: none yet.
    int PreviousIndex = 100;
    int PreviousIndex2 = 100;
};

}  // namespace game

#pragma once
// A proximity spawner: while the player is inside its trigger volume it
// makes a new zombie from one of its templates at one of its points every
// spawnTime seconds. Its zombies are not counted in the live count.
#include <vector>
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class EnemyManager : public engine::Behaviour {
  public:
    // Zombie templates.
    std::vector<engine::Ref<engine::GameObject>> enemy;
    // First delay and interval, seconds.
    float spawnTime = 3.0f;
    std::vector<engine::Ref<engine::Transform>> spawnPoints;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Repeating delayed call.
    void Spawn();
    // Stops for good; the nest calls it by message.
    void DestroySelf();

  private:
    bool invokeStart = false;
    // Destroyed: the player is ignored.
    bool stop = false;
};

}  // namespace game

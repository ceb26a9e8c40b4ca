#pragma once
// Level 8: entering the hall opens its first door, clears the zombies
// outside, shows 20 collectables and starts the hall's spawner; the
// twentieth collectable opens the second door and stops it all.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Animation;
class BoxCollider;
}  // namespace engine

namespace game {

class LevelEightControl : public engine::Behaviour {
  public:
    engine::Ref<engine::Animation> FirstDoor;
    engine::Ref<engine::Animation> SecondDoor;
    // The entry trigger.
    engine::Ref<engine::BoxCollider> box;
    engine::Ref<engine::GameObject> collects;
    // Carries the hall's EnemyManagerArea.
    engine::Ref<engine::GameObject> spawnSet;
    int collectNumber = 0;

    static constexpr int kCollectGoal = 20;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void CollectSet();
};

}  // namespace game

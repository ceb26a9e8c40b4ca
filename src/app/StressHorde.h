#pragma once
// The stress scene's horde: keeps `count` pooled zombies chasing the
// soldier, handing out a new one on a ring around him whenever one has gone
// back to the pool, and keeps the soldier standing so the fight never ends.
// Only the stress scene uses it; benchmarks set `count` before the first
// frame, or change it later: the horde grows at once and shrinks as its
// zombies die.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace app {

class StressHorde : public engine::Behaviour {
  public:
    int count = 100;
    // The zombie templates, handed out through the level's pool in turn
    // while the horde fills; a dead zombie is replaced by one of its own
    // kind, so the pool holds just the copies the horde needs and never
    // grows in a long fight.
    std::vector<engine::Ref<engine::Transform>> enemy;
    // Where new zombies come up: a ring around the soldier, clear of walls.
    float innerRadius = 12;
    float outerRadius = 26;
    // Walls a zombie must not come up inside.
    int blockingLayers = 1 << 13;
    // The soldier is healed back to full below this.
    int healBelow = 50;

    void Start() override;
    void Update() override;

    // Zombies handed out and not yet back in the pool.
    int Alive() const;
    // Zombies handed out since the start.
    long long SpawnedTotal() const { return spawnedTotal_; }

  private:
    struct Spawned {
        engine::Ref<engine::GameObject> zombie;
        int kind = 0;
    };
    // The kind furthest below its share of `count`, the earliest in turn.
    int NextKind() const;
    bool SpawnOne(engine::GameObject& player, int kind);
    void Heal(engine::GameObject& player);

    std::vector<Spawned> spawned_;
    std::vector<int> liveByKind_;
    int nextKind_ = 0;
    long long spawnedTotal_ = 0;
};

}  // namespace app

/*
 * Keeps up to count zombies around the player while a game is running and replaces those that have
 * gone back to the pool. Each Update heals the player, drops freed entries from spawned_ and then
 * spawns until the count or the frame's budget is reached. NextKind picks the kind furthest below
 * its share, and SpawnOne looks for a clear spot on a ring around the player. spawned_ and
 * liveByKind_ have to change together, since the shares are judged by the latter.
 */
#include "app/StressHorde.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/CommonData.h"
#include "core/GameController.h"
#include "enemies/ZombieMove.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"
#include "platform/pool/SpawnPool.h"
#include "player/PlayerHealth.h"

namespace app {

namespace {
// Up to this many zombies come up a frame, so a big horde fills in over a
// few frames rather than in one long one.
constexpr int kSpawnsPerFrame = 16;
}  // namespace

void StressHorde::Start() {
    // A negative count would turn into a huge size when cast, so it is raised to 0 first.
    spawned_.reserve(static_cast<std::size_t>(std::max(count, 0)));
    liveByKind_.assign(enemy.size(), 0);
}

// Counts afresh instead of using the list's size, which still includes zombies that went inactive
// since the last Update.
int StressHorde::Alive() const {
    return static_cast<int>(std::count_if(spawned_.begin(), spawned_.end(), [](const Spawned& s) {
        return s.zombie && s.zombie->activeInHierarchy();
    }));
}

// Needs at least one kind, as it divides by their number. The search starts at nextKind_ and a
// later kind must be strictly better, so ties go round the kinds in turn.
int StressHorde::NextKind() const {
    const int kinds = static_cast<int>(enemy.size());
    int best = nextKind_, bestDeficit = INT_MIN;
    for (int i = 0; i < kinds; ++i) {
        const int k = (nextKind_ + i) % kinds;
        // Kind k's share: count / kinds, the first count % kinds kinds one more.
        const int share = count / kinds + (k < count % kinds ? 1 : 0);
        // With count 10 and three kinds the shares are 4, 3 and 3. If 4, 2 and 3 are alive, the
        // deficits are 0, 1 and 0, so kind 1 comes next.
        const int deficit = share - liveByKind_[static_cast<std::size_t>(k)];
        if (deficit > bestDeficit) {
            best = k;
            bestDeficit = deficit;
        }
    }
    return best;
}

void StressHorde::Update() {
    if (game::CommonData::isGameEnd || !game::CommonData::isGameStart) return;
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    if (!player) return;
    Heal(*player);

    // A slot is free once its zombie is back in the pool (inactive), not
    // while it is still dying on the ground.
    std::erase_if(spawned_, [this](const Spawned& s) {
        // The test also gives back the kind's place in liveByKind_, which works because erase_if
        // asks once per entry.
        if (s.zombie && s.zombie->activeInHierarchy()) return false;
        --liveByKind_[static_cast<std::size_t>(s.kind)];
        return true;
    });
    // NextKind and SpawnOne both divide by the number of kinds, so an empty list must stop here.
    if (enemy.empty()) return;
    liveByKind_.resize(enemy.size(), 0);
    int live = static_cast<int>(spawned_.size());
    // The loop also ends at the first spawn that fails, leaving the rest for the next Update.
    int budget = kSpawnsPerFrame;
    while (live < count && budget-- > 0 && SpawnOne(*player, NextKind())) ++live;
}

bool StressHorde::SpawnOne(engine::GameObject& player, int kindIndex) {
    game::GameController* controller = game::GameController::Instance.get();
    engine::SpawnPool* pool = controller ? controller->prefabPool.get() : nullptr;
    if (!pool) return false;
    engine::Transform* kind = enemy[static_cast<std::size_t>(kindIndex)].get();
    // Moved on before the checks below, so it advances even when this spawn fails.
    nextKind_ = (kindIndex + 1) % static_cast<int>(enemy.size());
    if (!kind) return false;

    const engine::Vector3 centre = player.transform().position();
    engine::Vector3 at = centre;
    bool clear = false;
    // Eight tries bound the work when the surroundings are crowded; if none is clear, nothing is
    // spawned.
    for (int attempt = 0; attempt < 8 && !clear; ++attempt) {
        const float angle = engine::Random::Range(0.0f, 2.0f * 3.14159265f);
        const float r = engine::Random::Range(innerRadius, outerRadius);
        at = {centre.x + r * std::cos(angle), 0.0f, centre.z + r * std::sin(angle)};
        // The sphere's centre is 1 above the spot and its radius is 0.6, so it covers heights 0.4
        // to 1.6 and does not touch a floor at 0.
        clear = !engine::Physics::CheckSphere(at + engine::Vector3{0, 1, 0}, 0.6f, blockingLayers);
    }
    if (!clear) return false;
    const engine::Vector3 toPlayer = centre - at;
    // The height difference is dropped so that the zombie stands upright even if the player is
    // higher or lower.
    const engine::Quaternion facing =
        engine::math::LookRotation(engine::Vector3{toPlayer.x, 0.0f, toPlayer.z});
    engine::Transform* zombie = pool->Spawn(*kind, at, facing);
    if (!zombie) return false;
    // Set on every spawn, since a reused zombie could still carry values from its last use.
    if (auto* move = zombie->gameObject().GetComponent<game::ZombieMove>()) {
        move->CanClimb = true;
        move->SetEnabled(true);
        move->IsSleep = false;
    }
    game::CommonData::CurrentEnemyNumber += 1;
    spawned_.push_back({engine::Ref<engine::GameObject>(&zombie->gameObject()), kindIndex});
    ++liveByKind_[static_cast<std::size_t>(kindIndex)];
    ++spawnedTotal_;
    return true;
}

// A dead player is left dead. Otherwise health below healBelow jumps straight to the starting
// value, and at or above it nothing changes.
void StressHorde::Heal(engine::GameObject& player) {
    auto* health = player.GetComponent<game::PlayerHealth>();
    if (!health || health->dead()) return;
    if (health->currentHealth < healBelow) health->currentHealth = health->startingHealth;
}

// Only the settings are registered; the list of zombies and the counters are run state and stay
// out.
HOLDOUT_COMPONENT(StressHorde) {
    t.base<engine::Behaviour>();
    t.field("count", &StressHorde::count);
    t.field("enemy", &StressHorde::enemy);
    t.field("innerRadius", &StressHorde::innerRadius);
    t.field("outerRadius", &StressHorde::outerRadius);
    t.field("blockingLayers", &StressHorde::blockingLayers);
    t.field("healBelow", &StressHorde::healBelow);
}

}  // namespace app

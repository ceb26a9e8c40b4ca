/*
 * Start sets a repeating Spawn going without any trigger. Each call instantiates a batch of random
 * templates at random points, points their ZombieMove at targetPoint and adds them to the live
 * count shared through CommonData. DestroySelf cancels the repeat, and nothing here starts it
 * again.
 */
#include "enemies/EnemyManagerTarger.h"

#include "core/CommonData.h"
#include "enemies/ZombieMove.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace game {

void EnemyManagerTarger::Start() {
    InvokeRepeating("Spawn", spawnTime, RepeatTime);
}

void EnemyManagerTarger::Spawn() {
    // The cap is checked once per call, so one call may pass it by up to
    // spawnNumber - 1. The level need not have started.
    if (CommonData::isGameEnd || CommonData::CurrentEnemyNumber >= CommonData::MaxEnemyNumber)
        return;
    if (spawnPoints.empty() || enemy.empty()) return;
    for (int i = 0; static_cast<float>(i) < spawnNumber; ++i) {
        const int spawnPointIndex = engine::Random::Range(0, static_cast<int>(spawnPoints.size()));
        const int enemyIndex = engine::Random::Range(0, static_cast<int>(enemy.size()));
        engine::Transform* point = spawnPoints[static_cast<size_t>(spawnPointIndex)].get();
        engine::GameObject* kind = enemy[static_cast<size_t>(enemyIndex)].get();
        // An empty slot loses one zombie of the batch; the rest are still made.
        if (!point || !kind) continue;
        engine::GameObject* zombie =
            engine::Instantiate(*kind, point->position(), point->rotation());
        if (!zombie) continue;
        if (auto* move = zombie->GetComponent<ZombieMove>()) {
            // The goal must be set before StartIfLevelStarted, which may order the walk at once;
            // with target still false the first order would lead to the player.
            move->target = true;
            move->targetPosition = targetPoint;
            move->StartIfLevelStarted();
        }
        // Reached only for a zombie that was really made, so skipped turns do not use up the cap.
        CommonData::CurrentEnemyNumber += 1;
    }
}

void EnemyManagerTarger::DestroySelf() {
    CancelInvoke("Spawn");
    SetEnabled(false);
}

HOLDOUT_COMPONENT(EnemyManagerTarger) {
    t.base<engine::Behaviour>();
    t.field("enemy", &EnemyManagerTarger::enemy);
    t.field("spawnTime", &EnemyManagerTarger::spawnTime);
    t.field("RepeatTime", &EnemyManagerTarger::RepeatTime);
    t.field("spawnNumber", &EnemyManagerTarger::spawnNumber);
    t.field("spawnPoints", &EnemyManagerTarger::spawnPoints);
    t.field("targetPoint", &EnemyManagerTarger::targetPoint);
    t.method("Spawn", &EnemyManagerTarger::Spawn);
    t.method("DestroySelf", &EnemyManagerTarger::DestroySelf);
}

}  // namespace game

/*
 * Two trigger hooks start and cancel one repeating Spawn call, and Spawn instantiates a random
 * template at a random point. The flag invokeStart records whether the repeat is running, so enter
 * and exit act only on a change. DestroySelf sets stop, which overrides both hooks.
 */
#include "enemies/EnemyManager.h"

#include "core/CommonData.h"
#include "enemies/ZombieMove.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"

namespace game {

void EnemyManager::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (stop || invokeStart) return;
    invokeStart = true;
    // With spawnTime 3, entering at 0 spawns at 3 and 6; leaving at 7 and returning at 8 gives the
    // next at 11.
    InvokeRepeating("Spawn", spawnTime, spawnTime);
}

void EnemyManager::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (stop || !invokeStart) return;
    invokeStart = false;
    CancelInvoke("Spawn");
}

void EnemyManager::Spawn() {
    // Skips this turn only; the repeat keeps running and spawns again once the count is below the
    // cap.
    if (CommonData::isGameEnd || CommonData::CurrentEnemyNumber >= CommonData::MaxEnemyNumber)
        return;
    if (spawnPoints.empty() || enemy.empty()) return;
    const int spawnPointIndex = engine::Random::Range(0, static_cast<int>(spawnPoints.size()));
    const int enemyIndex = engine::Random::Range(0, static_cast<int>(enemy.size()));
    const engine::Ref<engine::Transform>& point = spawnPoints[static_cast<size_t>(spawnPointIndex)];
    const engine::Ref<engine::GameObject>& kind = enemy[static_cast<size_t>(enemyIndex)];
    // An empty slot costs this turn; no other pick is tried.
    if (!point || !kind) return;
    // These zombies are not counted in the live count.
    engine::GameObject* zombie = engine::Instantiate(*kind, point->position(), point->rotation());
    if (!zombie) return;
    if (auto* move = zombie->GetComponent<ZombieMove>()) move->StartIfLevelStarted();
}

void EnemyManager::DestroySelf() {
    CancelInvoke("Spawn");
    stop = true;
    engine::Destroy(&gameObject());
}

HOLDOUT_COMPONENT(EnemyManager) {
    t.base<engine::Behaviour>();
    t.field("enemy", &EnemyManager::enemy);
    t.field("spawnTime", &EnemyManager::spawnTime);
    t.field("spawnPoints", &EnemyManager::spawnPoints);
    t.method("Spawn", &EnemyManager::Spawn);
    t.method("DestroySelf", &EnemyManager::DestroySelf);
}

}  // namespace game

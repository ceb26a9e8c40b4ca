#include "enemies/EnemyManagerArea.h"

#include "core/CommonData.h"
#include "core/GameController.h"
#include "enemies/ZombieMove.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/pool/SpawnPool.h"

namespace game {

void EnemyManagerArea::OnTriggerEnter(engine::Collider& other) {
    // Contacts reach a switched-off component too; a spawner stopped by its
    // nest must not start again when the player walks back in.
    if (!enabled()) return;
    if (!other.gameObject().CompareTag("Player")) return;
    if (invokeStart) return;
    invokeStart = true;
    InvokeRepeating("Spawn", spawnTime, repeatTime);
}

void EnemyManagerArea::OnTriggerExit(engine::Collider& other) {
    if (!enabled()) return;
    if (!other.gameObject().CompareTag("Player")) return;
    if (!invokeStart) return;
    invokeStart = false;
    CancelInvoke("Spawn");
}

void EnemyManagerArea::Spawn() {
    GameController* controller = GameController::Instance.get();
    engine::SpawnPool* pool = controller ? controller->prefabPool.get() : nullptr;
    if (!pool || spawnPoints.empty() || enemy.empty()) return;
    for (int n = 0; n < spawnNumberOnce; ++n) {
        // 1. The caps, the end of the level and its start. The local cap is
        // held against the level's live count, as the level designs expect.
        if (CommonData::isGameEnd || CommonData::CurrentEnemyNumber >= CommonData::MaxEnemyNumber ||
            !CommonData::isGameStart ||
            (IsLocalNumber && CommonData::CurrentEnemyNumber >= LocalMaxEnemyNumber))
            return;
        // 2. Where and what.
        const int spawnPointIndex = GetEnemySpawnPoint();
        const int enemyIndex = engine::Random::Range(0, static_cast<int>(enemy.size()));
        engine::Transform* point = spawnPoints[static_cast<size_t>(spawnPointIndex)].get();
        engine::Transform* kind = enemy[static_cast<size_t>(enemyIndex)].get();
        if (!point || !kind) return;
        // 3.
        engine::Transform* zombie = pool->Spawn(*kind, point->position(), point->rotation());
        if (!zombie) return;
        // 4. A grave bursting open where the zombie comes up.
        if (static_cast<size_t>(spawnPointIndex) < canGraveBroke.size() &&
            canGraveBroke[static_cast<size_t>(spawnPointIndex)] == 1 && Grave1) {
            if (engine::GameObject* grave = pool->Spawn(*Grave1))
                grave->transform().SetPosition(zombie->position());
        }
        // 5. Set after the hand-out, so its enable hooks saw the copy as it was.
        if (auto* move = zombie->gameObject().GetComponent<ZombieMove>()) {
            if (IsExistTarget) {
                move->target = true;
                move->targetPosition = target;
            }
            move->CanClimb = true;
            move->SetEnabled(true);
            move->IsSleep = false;
        }
        // 6.
        CommonData::CurrentEnemyNumber += 1;
    }
}

int EnemyManagerArea::GetEnemySpawnPoint() {
    const int count = static_cast<int>(spawnPoints.size());
    // 1.
    const int r = engine::Random::Range(0, count);
    int result = r;
    if (r != PreviousIndex) {
        // 2.
        PreviousIndex2 = PreviousIndex;
    } else {
        // 3. A repeat moves on, skipping the point used the time before.
        const int candidate = (r + 1 == PreviousIndex2) ? r + 2 : r + 1;
        PreviousIndex2 = r;
        result = candidate >= count ? 0 : candidate;
    }
    // 4.
    PreviousIndex = result;
    return result;
}

void EnemyManagerArea::DestroySelf() {
    CancelInvoke("Spawn");
    SetEnabled(false);
}

HOLDOUT_COMPONENT(EnemyManagerArea) {
    t.base<engine::Behaviour>();
    t.field("enemy", &EnemyManagerArea::enemy);
    t.field("spawnTime", &EnemyManagerArea::spawnTime);
    t.field("repeatTime", &EnemyManagerArea::repeatTime);
    t.field("spawnNumberOnce", &EnemyManagerArea::spawnNumberOnce);
    t.field("spawnPoints", &EnemyManagerArea::spawnPoints);
    t.field("canGraveBroke", &EnemyManagerArea::canGraveBroke);
    t.field("IsLocalNumber", &EnemyManagerArea::IsLocalNumber);
    t.field("LocalMaxEnemyNumber", &EnemyManagerArea::LocalMaxEnemyNumber);
    t.field("Grave1", &EnemyManagerArea::Grave1);
    t.field("Grave2", &EnemyManagerArea::Grave2);
    t.field("IsExistTarget", &EnemyManagerArea::IsExistTarget);
    t.field("target", &EnemyManagerArea::target);
    t.method("Spawn", &EnemyManagerArea::Spawn);
    t.method("GetEnemySpawnPoint", &EnemyManagerArea::GetEnemySpawnPoint);
    t.method("DestroySelf", &EnemyManagerArea::DestroySelf);
}

}  // namespace game

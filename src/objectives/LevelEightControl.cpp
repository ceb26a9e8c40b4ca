/*
 * Runs the hall from entry to the last collectable. The entry trigger reveals the collectables and
 * the spawner's object and hits the tagged enemies with sweep damage. From then on progress lives
 * in collectNumber, which CollectSet raises by one per call until the goal is met. Both ends of
 * the sequence also lower the global CommonData::CurrentEnemyNumber.
 */
#include "objectives/LevelEightControl.h"

#include <algorithm>
#include <vector>

#include "core/CommonData.h"
#include "enemies/EnemyHealth.h"
#include "enemies/EnemyManagerArea.h"
#include "platform/anim/Animation.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace game {

namespace {
constexpr int kSweepDamage = 200;

// Returns a finished list, so damaging or destroying enemies inside a loop does not alter the list
// being walked.
std::vector<engine::GameObject*> Enemies() {
    std::vector<engine::GameObject*> out;
    engine::GameObject::FindGameObjectsWithTag("Enemy", out);
    return out;
}

// Clamped at zero: three tagged enemies against a count of 2 end at 0, not at -1.
void LowerEnemyCount() {
    CommonData::CurrentEnemyNumber = std::max(0, CommonData::CurrentEnemyNumber - 1);
}
}  // namespace

void LevelEightControl::Start() {
    collectNumber = 0;
    if (box) box->SetEnabled(true);
}

void LevelEightControl::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // The entry fires once: another collider of this object could still
    // report, so the switch off of box is also the guard.
    if (box && !box->enabled()) return;
    if (collects) collects->SetActive(true);
    if (spawnSet) spawnSet->SetActive(true);
    if (box) box->SetEnabled(false);
    if (FirstDoor) FirstDoor->Play();
    for (engine::GameObject* enemy : Enemies()) {
        LowerEnemyCount();
        if (auto* health = enemy->GetComponent<EnemyHealth>())
            health->TakeDamage(kSweepDamage, engine::Vector3(0.0f));
    }
}

void LevelEightControl::CollectSet() {
    ++collectNumber;
    // Tested for equality, so the 20th call runs the ending and a 21st does nothing.
    if (collectNumber != kCollectGoal) return;
    if (SecondDoor) SecondDoor->Play();
    if (spawnSet) {
        // The spawner's pending delayed calls are dropped before its object is switched off and
        // the enemies are gathered.
        if (auto* spawner = spawnSet->GetComponent<EnemyManagerArea>()) spawner->CancelInvoke();
        spawnSet->SetActive(false);
    }
    // Removed outright: no death, no coin.
    for (engine::GameObject* enemy : Enemies()) {
        engine::Destroy(enemy);
        LowerEnemyCount();
    }
}

HOLDOUT_COMPONENT(LevelEightControl) {
    t.base<engine::Behaviour>();
    t.field("FirstDoor", &LevelEightControl::FirstDoor);
    t.field("SecondDoor", &LevelEightControl::SecondDoor);
    t.field("box", &LevelEightControl::box);
    t.field("collects", &LevelEightControl::collects);
    t.field("spawnSet", &LevelEightControl::spawnSet);
    t.field("collectNumber", &LevelEightControl::collectNumber);
    t.method("CollectSet", &LevelEightControl::CollectSet);
}

}  // namespace game

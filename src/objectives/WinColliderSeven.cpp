/*
 * Ends level 7 in two stages. The soldier's entry sets the end flag, damages the tagged enemies
 * and raises TowerLightOpen; FixedUpdate then widens the light step by step and calls GameWin at
 * full range. TowerLightOpen is the link between the two.
 */
#include "objectives/WinColliderSeven.h"

#include <vector>

#include "core/CommonData.h"
#include "core/GameController.h"
#include "enemies/EnemyHealth.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "player/PlayerAnimator.h"

namespace game {

namespace {
constexpr int kSweepDamage = 200;
}  // namespace

void WinColliderSeven::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) {
        CommonData::isGameEnd = true;
        std::vector<engine::GameObject*> enemies;
        engine::GameObject::FindGameObjectsWithTag("Enemy", enemies);
        for (engine::GameObject* enemy : enemies)
            if (auto* health = enemy->GetComponent<EnemyHealth>())
                health->TakeDamage(kSweepDamage, engine::Vector3(0.0f));
        TowerLightOpen = true;
    }
    // Whatever entered, the soldier stops walking.
    if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
        if (auto* ani = player->GetComponent<PlayerAnimator>()) ani->SetPlayerAni(false);
}

void WinColliderSeven::FixedUpdate() {
    if (!TowerLightOpen || !TowerLight) return;
    TowerLight->range += 1;
    // Reaching the limit exactly is enough: a light that starts at range 10 gets to 260 on the
    // 250th step and wins there.
    if (TowerLight->range < kWinRange) return;
    // Clearing the flag and switching the object off keep the win from being declared again on the
    // next step.
    TowerLightOpen = false;
    if (GameController* gc = GameController::Instance.get()) gc->GameWin();
    gameObject().SetActive(false);
}

HOLDOUT_COMPONENT(WinColliderSeven) {
    t.base<engine::Behaviour>();
    t.field("TowerLight", &WinColliderSeven::TowerLight);
    t.field("TowerLightOpen", &WinColliderSeven::TowerLightOpen);
}

}  // namespace game

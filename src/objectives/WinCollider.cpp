/*
 * Wins the level when an object tagged Player enters, setting the end flag before GameWin runs.
 */
#include "objectives/WinCollider.h"

#include "core/CommonData.h"
#include "core/GameController.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

void WinCollider::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    CommonData::isGameEnd = true;
    if (GameControl) GameControl->GameWin();
    // Switched off so that walking in again cannot declare the win twice.
    gameObject().SetActive(false);
}

HOLDOUT_COMPONENT(WinCollider) {
    t.base<engine::Behaviour>();
    t.field("GameControl", &WinCollider::GameControl);
}

}  // namespace game

/*
 * Records the position at Awake and, when EnemyAI loses the player, sends the locomotion's unit
 * back to it.
 */
#include "enemies/EnemyAIReturn.h"

#include "enemies/ZombieMove.h"
#include "platform/assets/TypeRegistry.h"

namespace game {

void EnemyAIReturn::Awake() {
    returnPosition = transform().position();
}

void EnemyAIReturn::StartReturn() {
    if (!returnMove) return;
    // Marks the locomotion as heading home; EnemyAI::OnSpotted clears it.
    returnMove->target = true;
    // The walk home is queued after the current destination.
    if (returnMove->_unit) returnMove->_unit->MoveTo(returnPosition, true);
}

HOLDOUT_COMPONENT(EnemyAIReturn) {
    t.base<engine::Behaviour>();
    t.field("returnMove", &EnemyAIReturn::returnMove);
    t.method("StartReturn", &EnemyAIReturn::StartReturn);
}

}  // namespace game

/*
 * Switches a zombie between its attack and return behaviours as the player's collider enters and
 * leaves the trigger. Start takes the player from the controller, and the trigger callbacks react
 * only to a collider on that very transform. OnSpotted and OnLostTrack then swap the enabled flags
 * and redirect the locomotion, while OnEnable puts the pair back to unaware.
 */
#include "enemies/EnemyAI.h"

#include "core/CommonData.h"
#include "core/GameController.h"
#include "enemies/EnemyAIAttack.h"
#include "enemies/EnemyAIReturn.h"
#include "enemies/ZombieMove.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace game {

void EnemyAI::Start() {
    if (GameController* controller = GameController::Instance.get()) player = controller->player;
}

void EnemyAI::OnEnable() {
    // A zombie switched on again starts unaware.
    if (behaviourOnLostTrack) behaviourOnLostTrack->SetEnabled(true);
    if (behaviourOnSpotted) behaviourOnSpotted->SetEnabled(false);
}

void EnemyAI::OnTriggerEnter(engine::Collider& other) {
    if (player && &other.transform() == player.get()) OnSpotted();
}

void EnemyAI::OnTriggerExit(engine::Collider& other) {
    if (player && &other.transform() == player.get()) OnLostTrack();
}

void EnemyAI::OnSpotted() {
    // An enabled attack behaviour means the player is already noticed, so a repeated call does not
    // restart the walk.
    if (!behaviourOnSpotted || behaviourOnSpotted->enabled()) return;
    behaviourOnSpotted->SetEnabled(true);
    if (behaviourOnLostTrack) behaviourOnLostTrack->SetEnabled(false);
    // Before the level starts the zombie only notices; the level start sets it walking.
    if (CommonData::isGameStart && MoveSet) {
        // Undoes the mark that EnemyAIReturn::StartReturn sets for the walk home.
        MoveSet->target = false;
        MoveSet->SetTargetMove();
    }
}

void EnemyAI::OnLostTrack() {
    // Without this check a second call would queue the walk home twice.
    if (!behaviourOnLostTrack || behaviourOnLostTrack->enabled()) return;
    behaviourOnLostTrack->SetEnabled(true);
    behaviourOnLostTrack->StartReturn();
    if (behaviourOnSpotted) behaviourOnSpotted->SetEnabled(false);
}

HOLDOUT_COMPONENT(EnemyAI) {
    t.base<engine::Behaviour>();
    t.field("behaviourOnSpotted", &EnemyAI::behaviourOnSpotted);
    t.field("behaviourOnLostTrack", &EnemyAI::behaviourOnLostTrack);
    t.field("MoveSet", &EnemyAI::MoveSet);
    t.method("OnSpotted", &EnemyAI::OnSpotted);
    t.method("OnLostTrack", &EnemyAI::OnLostTrack);
}

}  // namespace game

/*
 * Turns trigger contacts into timed attack starts, and animation events into damage. RangeFlagFor
 * picks the one range flag a collider may change; entering sets it and starts the repeating
 * AttackTarget, leaving clears it and cancels the repeat. AttackTarget only plays an animation
 * through EnemyAnimator, whose clip event comes back to AttackAfterAni, where health is taken from
 * whichever target is flagged.
 */
#include "enemies/EnemyAIAttack.h"

#include "core/CommonData.h"
#include "core/GameController.h"
#include "enemies/EnemyAnimator.h"
#include "enemies/EnemyHealth.h"
#include "objectives/LevelFourCarMove.h"
#include "objectives/TruckHealthFollow.h"
#include "objectives/WinSaveAirplane.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "player/PlayerHealth.h"

namespace game {

void EnemyAIAttack::Start() {
    GameController* controller = GameController::Instance.get();
    if (controller && controller->player) {
        player = &controller->player->gameObject();
        playerHealth = player->GetComponent<PlayerHealth>();
    }
    // Without a parent that has EnemyHealth, `health` stays empty and RangeFlagFor turns every
    // collider away.
    if (engine::Transform* parent = transform().parent())
        health = parent->gameObject().GetComponent<EnemyHealth>();
}

// Returns the flag itself so that enter and exit can write through it, or null when the contact
// does not count. The level state is tested in order: with `isTarget` set only the aeroplane
// counts, even if `isInTruck` is set too.
bool* EnemyAIAttack::RangeFlagFor(engine::Collider& other) {
    // A dead zombie neither comes into range nor leaves it.
    if (!health || health->IsDead) return nullptr;
    engine::GameObject& object = other.gameObject();
    if (CommonData::isTarget) return object.CompareTag("AirPlane") ? &airInRange : nullptr;
    if (CommonData::isInTruck) return object.CompareTag("Truck") ? &truckInRange : nullptr;
    return player && &object == player.get() ? &playerInRange : nullptr;
}

void EnemyAIAttack::OnTriggerEnter(engine::Collider& other) {
    bool* inRange = RangeFlagFor(other);
    if (!inRange) return;
    *inRange = true;
    // The first attack starts without delay: at the default 0.5 s interval, starts fall at 0, 0.5,
    // 1.0 s and so on after entry.
    InvokeRepeating("AttackTarget", 0.0f, timeBetweenAttacks);
}

void EnemyAIAttack::OnTriggerExit(engine::Collider& other) {
    bool* inRange = RangeFlagFor(other);
    if (!inRange) return;
    *inRange = false;
    CancelInvoke("AttackTarget");
}

void EnemyAIAttack::AttackTarget() {
    // A missing health counts as alive here, unlike in RangeFlagFor.
    const bool dead = health && health->IsDead;
    if (!CommonData::isGameEnd && !dead) {
        if (anim) anim->Attack();
    } else if (!Eating && playerInRange && playerHealth && playerHealth->currentHealth <= 0) {
        // Latched so that later repeats do not start the eating animation again.
        Eating = true;
        if (anim) anim->Eating();
    }
}

// The range flags are read when the blow lands, not when the attack started, so a target that left
// during the swing is not hit.
void EnemyAIAttack::AttackAfterAni() {
    // 1. After the end no blow lands, and the attack starts stop.
    if (CommonData::isGameEnd) {
        CancelInvoke("AttackTarget");
        return;
    }
    // 2. The player.
    if (playerInRange) {
        if (playerHealth && playerHealth->currentHealth > 0) playerHealth->TakeDamage(attackDamage);
        // Leaves even if the player had no health left, so a blow never passes on to the truck or
        // the aeroplane.
        return;
    }
    // 3. The truck: each blow that lands also starts the next attack.
    const engine::Vector3 at = transform().position();
    if (truckInRange) {
        if (CommonData::current_level == 4) {
            // Level 4's truck is the car; looked up at every blow.
            engine::GameObject* truck = engine::GameObject::FindWithTag("Truck");
            auto* car = truck ? truck->GetComponent<LevelFourCarMove>() : nullptr;
            if (car && car->current > 0) {
                if (anim) anim->Attack();
                car->takeDamege(attackDamage, at);
            }
            return;
        }
        // Looked up at the first blow and kept; the search by tag runs again only while the
        // reference is empty.
        if (!truckHealth) {
            if (engine::GameObject* truck = engine::GameObject::FindWithTag("Truck"))
                truckHealth = truck->GetComponent<TruckHealthFollow>();
        }
        if (truckHealth && truckHealth->current > 0) {
            if (anim) anim->Attack();
            truckHealth->takeDamege(attackDamage, at);
        }
        return;
    }
    // 4. The aeroplane: only the repeating starts count.
    if (airInRange) {
        if (!airHealth) {
            if (engine::GameObject* plane = engine::GameObject::FindWithTag("AirPlane"))
                airHealth = plane->GetComponent<WinSaveAirplane>();
        }
        if (airHealth && airHealth->current > 0) airHealth->Damage(attackDamage, at);
    }
}

HOLDOUT_COMPONENT(EnemyAIAttack) {
    t.base<engine::Behaviour>();
    t.field("anim", &EnemyAIAttack::anim);
    t.field("timeBetweenAttacks", &EnemyAIAttack::timeBetweenAttacks);
    t.field("attackDamage", &EnemyAIAttack::attackDamage);
    t.method("AttackTarget", &EnemyAIAttack::AttackTarget);
    t.method("AttackAfterAni", &EnemyAIAttack::AttackAfterAni);
}

}  // namespace game

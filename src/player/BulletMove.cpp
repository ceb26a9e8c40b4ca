/*
 * Moves a bullet in fixed steps, ends its flight on range, age or collision, and passes damage to
 * whatever component answers for the hit object's tag. FixedUpdate() and OnCollisionEnter() share
 * the des flag, so whichever ends the flight first gives the bullet back. OnEnable() clears that
 * flag and restarts the clock for the next flight.
 */
#include "player/BulletMove.h"

#include "core/GameController.h"
#include "enemies/EnemyHealth.h"
#include "enemies/EnemyManagerCreater.h"
#include "objectives/DestroyAim.h"
#include "objectives/RobberMove.h"
#include "objectives/TruckHealthFollow.h"
#include "objectives/WinDestroyBlocks.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace game {

namespace {
// Null when there is no GameController or it has no pool; both callers then take a path that works
// without one.
engine::SpawnPool* LevelPool() {
    GameController* gc = GameController::Instance.get();
    return gc ? gc->prefabPool.get() : nullptr;
}
}  // namespace

void BulletMove::OnEnable() {
    tr = &transform();
    // Pooled bullets are reused, so age and des must restart at each activation. The range is not
    // restored here: dist keeps counting down unless it is set again.
    spawnTime = engine::Time::time();
    des = false;
}

void BulletMove::FixedUpdate() {
    // One step's worth, not Time::deltaTime: the range counts in physics steps.
    const float step = Speed * kStep;
    transform().SetPosition(transform().position() + transform().forward() * step);
    // At Speed 40 a step is 0.8 units, so a range of 25 goes below zero on the 32nd step, after
    // 25.6 units.
    dist -= step;
    if ((engine::Time::time() > spawnTime + lifeTime || dist < 0) && !des) {
        des = true;
        ReturnToPool();
    }
}

void BulletMove::OnCollisionEnter(const engine::Collision& collision) {
    // The effect takes its place and rotation from the bullet, so it must be made before
    // ReturnToPool() can change them.
    Active();
    // Taken before the pool takes the bullet back under its own transform.
    const engine::Vector3 flight = transform().forward();
    if (!des) {
        des = true;
        ReturnToPool();
    }
    // Damage by the tag of what was hit; any other tag spends the bullet
    // without damage.
    if (!collision.gameObject) return;
    engine::GameObject& hit = *collision.gameObject;
    const engine::Vector3 p =
        collision.contactCount() > 0 ? collision.GetContact(0).point : transform().position();
    if (hit.CompareTag("Enemy")) {
        if (auto* zombie = hit.GetComponent<EnemyHealth>()) {
            // The contact point goes along with the damage; the push uses the direction saved
            // before the bullet was returned.
            zombie->TakeDamage(CurrentDamage, p);
            if (addForce) zombie->addForce(flight);
        }
    } else if (hit.CompareTag("Target")) {
        // A target takes the hit through the first of its damage receivers.
        if (auto* aim = hit.GetComponent<DestroyAim>())
            aim->DestroyByShoot(CurrentDamage, p);
        else if (auto* blocks = hit.GetComponent<WinDestroyBlocks>())
            blocks->Damage(CurrentDamage, p);
        else if (auto* robber = hit.GetComponent<RobberMove>())
            robber->Damage(CurrentDamage, p);
    } else if (hit.CompareTag("Creater")) {
        // A nest takes the damage amount only, without a hit point.
        if (auto* nest = hit.GetComponent<EnemyManagerCreater>())
            nest->attackCreater(CurrentDamage);
    } else if (hit.CompareTag("Truck")) {
        if (auto* truck = hit.GetComponent<TruckHealthFollow>())
            truck->takeDamege(CurrentDamage, p);
    }
}

void BulletMove::Active() {
    if (!Effect) return;
    const engine::Vector3 p = transform().position();
    const engine::Quaternion r = transform().rotation();
    if (engine::SpawnPool* pool = LevelPool()) {
        pool->Spawn(*Effect, p, r);
        return;
    }
    if (engine::GameObject* loose = engine::Instantiate(*Effect, p, r))
        engine::Destroy(loose, kLooseEffectLife);
}

void BulletMove::ReturnToPool() {
    // Only a bullet this pool counts as spawned may be despawned through it; any other falls
    // through to plain deactivation.
    if (engine::SpawnPool* pool = LevelPool(); pool && pool->IsSpawned(gameObject())) {
        pool->Despawn(gameObject());
        return;
    }
    // A bullet outside any pool would otherwise fly on for ever.
    gameObject().SetActive(false);
}

// lifeTime is not registered, so it keeps its value from the class.
HOLDOUT_COMPONENT(BulletMove) {
    t.base<engine::Behaviour>();
    t.field("Speed", &BulletMove::Speed);
    t.field("dist", &BulletMove::dist);
    t.field("addForce", &BulletMove::addForce);
    t.field("CurrentDamage", &BulletMove::CurrentDamage);
    t.field("Effect", &BulletMove::Effect);
    t.method("Active", &BulletMove::Active);
}

}  // namespace game

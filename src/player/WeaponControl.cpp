/*
 * Fires one complete shot of a gun: muzzle effect, sound, bullets, then the ejected shell. Shoot
 * checks neither a cooldown nor an ammunition count, so pacing is up to its caller. Effects,
 * bullets and shells come from the level's spawn pool, and the gun's own numbers are copied onto
 * each bullet as it leaves. The last bullet's rotation is kept in missilerotate for the next
 * shot's muzzle effect.
 */
#include "player/WeaponControl.h"

#include "core/GameController.h"
#include "core/GameDataManager.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "player/BulletMove.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

namespace {
// Null without a controller or a pool. Shoot then still plays its sound but spawns nothing.
engine::SpawnPool* LevelPool() {
    GameController* gc = GameController::Instance.get();
    return gc ? gc->prefabPool.get() : nullptr;
}

bool IsZero(const Quaternion& q) {
    return q.w == 0 && q.x == 0 && q.y == 0 && q.z == 0;
}
}  // namespace

void WeaponControl::Shoot() {
    if (!missileposition) return;
    engine::SpawnPool* pool = LevelPool();
    const Vector3 muzzle = missileposition->position();

    // 1. The muzzle effect takes the previous shot's bullet rotation. Before
    // the gun's first shot there is none (all zeros is no rotation at all),
    // so that shot uses the muzzle's own.
    if (pool && GunEffect) {
        const Quaternion effectRotation =
            IsZero(missilerotate) ? missileposition->rotation() : missilerotate;
        pool->Spawn(*GunEffect, muzzle, effectRotation);
    }

    // 2.
    if (audioSet && GameDataManager::GetSound() == 0) audioSet->Play();

    // 3. The bullets.
    for (int i = 0; i < NumBullet; ++i) {
        Quaternion rotation;
        // The scatter is added along the world's x and z axes, not the muzzle's. Facing +z, dx =
        // 10 adds 0.1 sideways and turns the bullet about 5.7 degrees; facing +x, the same dx
        // changes just the vector's length and dz does the turning.
        if (Spread >= 1) {
            const int dx = engine::Random::Range(-Spread, Spread);
            const int dz = engine::Random::Range(-Spread, Spread);
            vecSet = Vector3(static_cast<float>(dx), 0, static_cast<float>(dz));
            rotation = engine::math::LookRotation(missileposition->forward() +
                                                  Vector3(dx / 100.0f, 0, dz / 100.0f));
        } else {
            rotation = missileposition->rotation();
        }
        // Stored before the spawn and before the fan tilt, so the next muzzle effect gets the
        // scattered but untilted direction, even if no bullet could be spawned.
        missilerotate = rotation;
        if (!pool || !Missile) continue;
        engine::GameObject* bullet = pool->Spawn(*Missile, muzzle, rotation);
        // The fan below is centred for 11 bullets: i = 5 gives 0 degrees and i = 10 gives +25.
        // Fewer bullets leave it lopsided toward the negative side.
        if (!bullet) continue;
        // A fan: -25, -20, -15 ... degrees about the bullet's own x axis.
        if (SetBulletH)
            bullet->transform().Rotate(Vector3(5.0f * static_cast<float>(i) - 25.0f, 0, 0),
                                       engine::Space::Self);
        // Written on every spawn, because a pooled bullet can come back with the values of an
        // earlier shot.
        if (auto* move = bullet->GetComponent<BulletMove>()) {
            move->CurrentDamage = CurrentDamage;
            move->dist = static_cast<float>(BulletDistance);
            move->Speed = bulletSpeed;
            move->addForce = addFoce;
        }
    }

    // 4. The ejected shell, thrown out in its own frame.
    if (!pool || !Shell || !shellPosition) return;
    engine::Transform* shell =
        pool->Spawn(*Shell, shellPosition->position(), shellPosition->rotation());
    if (!shell) return;
    // Reuses vecSet as scratch space, here for the shell's velocity in its own axes. The ranges
    // give a speed between about 1.1 and 2.3.
    vecSet = Vector3(engine::Random::Range(1.0f, 2.0f), engine::Random::Range(0.5f, 1.0f),
                     engine::Random::Range(0.2f, 0.5f));
    // Setting the velocity, rather than adding a force, also wipes out any motion a reused shell
    // still had.
    if (auto* body = shell->gameObject().GetComponent<engine::Rigidbody>())
        body->SetVelocity(shell->TransformDirection(vecSet));
}

HOLDOUT_COMPONENT(WeaponControl) {
    t.base<engine::Behaviour>();
    t.field("range", &WeaponControl::range);
    t.field("timer", &WeaponControl::timer);
    t.field("timerClip", &WeaponControl::timerClip);
    t.field("CurrentDamage", &WeaponControl::CurrentDamage);
    t.field("MaxBulletNumber", &WeaponControl::MaxBulletNumber);
    t.field("bulletSpeed", &WeaponControl::bulletSpeed);
    t.field("Spread", &WeaponControl::Spread);
    t.field("SetBulletH", &WeaponControl::SetBulletH);
    t.field("NumBullet", &WeaponControl::NumBullet);
    t.field("BulletDistance", &WeaponControl::BulletDistance);
    t.field("Missile", &WeaponControl::Missile);
    t.field("missileposition", &WeaponControl::missileposition);
    t.field("GunEffect", &WeaponControl::GunEffect);
    t.field("Shell", &WeaponControl::Shell);
    t.field("shellPosition", &WeaponControl::shellPosition);
    t.field("ShellOutForce", &WeaponControl::ShellOutForce);
    t.field("addFoce", &WeaponControl::addFoce);
    t.field("audioSet", &WeaponControl::audioSet);
    t.method("Shoot", &WeaponControl::Shoot);
}

}  // namespace game

#pragma once
// One gun: its figures (set in the scene) and the shot itself — the muzzle
// effect, the bullets and an ejected shell, all from the level's pool.
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace game {

class WeaponControl : public engine::Behaviour {
  public:
    // Not read.
    float range = 20;
    // Seconds between shots.
    float timer = 0.5f;
    // Reload time, seconds.
    float timerClip = 2;
    // Damage of one bullet (for the flame gun: of one flame shot).
    int CurrentDamage = 3;
    // Clip size.
    int MaxBulletNumber = 15;
    // Units per second.
    float bulletSpeed = 40;
    // Random deviation of each bullet in hundredths of the muzzle's forward
    // axis; 0 = none.
    int Spread = 0;
    // Fan the bullets of one shot about their own x axes.
    bool SetBulletH = false;
    int NumBullet = 1;
    // Bullet range, units.
    int BulletDistance = 20;
    engine::Ref<engine::GameObject> Missile;
    engine::Ref<engine::Transform> missileposition;
    engine::Ref<engine::GameObject> GunEffect;
    engine::Ref<engine::Transform> Shell;
    engine::Ref<engine::Transform> shellPosition;
    // Not read.
    int ShellOutForce = 300;
    // Bullets of this gun push zombies back.
    bool addFoce = false;
    engine::Ref<engine::AudioSource> audioSet;

    // Fires one shot of this gun.
    void Shoot();

    // The rotation of the last bullet fired; all zeros before the first.
    const engine::Quaternion& lastBulletRotation() const { return missilerotate; }

  private:
    engine::Quaternion missilerotate{0, 0, 0, 0};
    engine::Vector3 vecSet{0.0f};
};

}  // namespace game

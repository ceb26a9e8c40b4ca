#pragma once
// The soldier's weapon controller: paces the shots of the current gun,
// counts its clip and reloads it, drives the muzzle light and the flame of
// the flame gun, switches guns (gifts, vehicles, a gift gun running dry)
// and throws grenades.
//
// Weapon numbers: 0 handgun, 1 shotgun, 2 flame gun, 3 auto gun,
// 4 minigun, 5 vehicle weapon — the index into `weapons`, which holds one
// gun per number.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/UILabel.h"

namespace game {

class PlayerAnimator;
class WeaponControl;

class PlayerFire : public engine::Behaviour {
  public:
    // One physics step: the pacing counts in steps, not in frame time.
    static constexpr float kStep = 0.02f;
    // The flame gun's reach and the layers it hits (8 to 11).
    static constexpr float kFlameDistance = 10;
    static constexpr int kFlameMask = 3840;
    static constexpr float kThrowDelay = 1.6f;

    // Number of the current gun.
    int currentWeapon = 0;
    // Not read.
    bool Fire = false;
    engine::Ref<engine::Transform> spawnGrePoint;
    engine::Ref<engine::GameObject> Grenade;
    engine::Ref<PlayerAnimator> playerAni;
    // Not used.
    engine::Ref<engine::LineRenderer> gunLine;
    engine::Ref<engine::UILabel> CurrentBullet;
    engine::Ref<engine::UILabel> MaxBullet;
    std::vector<engine::Ref<WeaponControl>> weapons;
    // The muzzle flash, shared by all guns.
    engine::Ref<engine::Light> GunLight;
    // The flame of the flame gun, shown only while it fires.
    engine::Ref<engine::GameObject> FlameParticle;
    engine::Ref<engine::AudioSource> FlameAudio;

    void Start() override;

    // One pacing step of firing; every physics step while the aim stick is
    // engaged.
    void FireStart();
    void FireEnd();
    // `number` -1 selects the next gun.
    void ExchangeWeapon(int number, bool gift);
    void ThrowGrenade();
    // Shows (true) or hides the current gun.
    void HideCurrentGun(bool hideOrShow);

    // Steps of the firing cycle. Public so that delayed calls (by name)
    // and tests can reach them; nothing outside this component calls them.
    void Shoot();
    void ShootFlame();
    void ExchageClipsStart();
    void ExchangeClipsEnd();
    void ThrowAfterAni();
    void GetWeaponAttribute(int number);

    // Read-only views for the HUD and tests.
    int bulletsLeft() const { return CurrentBulletNumber; }
    int clipSize() const { return MaxBulletNumber; }
    float reloadTime() const { return timerClip; }
    bool reloading() const { return InExchangeClips; }
    bool throwing() const { return InThrow; }
    bool giftWeapon() const { return GiftWeapon; }
    int flameDamage() const { return CurrentDamage; }
    // What the last flame shot hit (collider nullptr when it hit nothing).
    const engine::RaycastHit& lastFlameHit() const { return shootHit; }

  private:
    struct Ray {
        engine::Vector3 origin{0.0f};
        engine::Vector3 direction{0, 0, 1};
    };
    // The gun numbered `number`, or nullptr when the list has none there.
    WeaponControl* Gun(int number) const;
    void SetGunShown(int number, bool shown);
    void ShowLabels();
    void HideFlame();

    float Firetimer = 0.1f;
    float FireLighttimer = 0.1f;
    float timer = 0;
    float timerLight = 0;
    float timerClip = 2;
    int CurrentBulletNumber = 0;
    int MaxBulletNumber = 30;
    Ray shootRay;
    engine::RaycastHit shootHit;
    int CurrentDamage = 0;
    bool InThrow = false;
    bool GiftWeapon = false;
    bool InExchangeClips = false;
};

}  // namespace game

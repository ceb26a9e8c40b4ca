/*
 * Runs the firing cycle of the current gun. FireStart() is called once per physics step and either
 * waits, fires through Shoot(), or starts a reload that a delayed ExchangeClipsEnd() completes.
 * GetWeaponAttribute() copies a gun's timing and clip size into this component, so it must run
 * before the clip is filled. The current number is held both in currentWeapon and in
 * CommonData::CurrentWeapon, and the animator picks its poses by the latter. Grenade throws run
 * beside this cycle with a delay and a flag of their own.
 */
#include "player/PlayerFire.h"

#include "core/CommonData.h"
#include "core/GameDataManager.h"
#include "enemies/EnemyHealth.h"
#include "enemies/EnemyManagerCreater.h"
#include "objectives/DestroyAim.h"
#include "objectives/TruckHealthFollow.h"
#include "objectives/WinDestroyBlocks.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerAnimator.h"
#include "player/WeaponControl.h"

namespace game {

namespace {
constexpr int kFlameGun = 2;
constexpr int kAutoGun = 3;
constexpr int kMiniGun = 4;
}  // namespace

// Numbers outside the list, negative ones included, give nullptr, as does an empty slot, so
// callers must test the result.
WeaponControl* PlayerFire::Gun(int number) const {
    if (number < 0 || number >= static_cast<int>(weapons.size())) return nullptr;
    return weapons[static_cast<std::size_t>(number)].get();
}

void PlayerFire::SetGunShown(int number, bool shown) {
    if (WeaponControl* gun = Gun(number)) gun->gameObject().SetActive(shown);
}

void PlayerFire::ShowLabels() {
    if (CurrentBullet) CurrentBullet->SetText(std::to_string(CurrentBulletNumber));
    if (MaxBullet) MaxBullet->SetText(std::to_string(MaxBulletNumber));
}

void PlayerFire::HideFlame() {
    if (CommonData::CurrentWeapon != kFlameGun) return;
    // The active check makes the audio pause once, when the flame goes out, and not on later
    // calls.
    if (FlameParticle && FlameParticle->activeSelf()) {
        FlameParticle->SetActive(false);
        if (FlameAudio) FlameAudio->Pause();
    }
}

void PlayerFire::Start() {
    Fire = false;
    // Must come before the next line, which fills the clip from the MaxBulletNumber loaded here.
    GetWeaponAttribute(currentWeapon);
    CurrentBulletNumber = MaxBulletNumber;
    ShowLabels();
    // Set before the pose call, because FireAniSet() chooses the pose by this global.
    CommonData::CurrentWeapon = currentWeapon;
    if (playerAni) playerAni->FireAniSet(3, false);
    // Flame damage comes from gun 2 whichever gun is current at the start; ShootFlame() uses this
    // copy, not the gun.
    if (WeaponControl* flame = Gun(kFlameGun)) CurrentDamage = flame->CurrentDamage;
}

void PlayerFire::GetWeaponAttribute(int number) {
    WeaponControl* gun = Gun(number);
    // A missing gun leaves the previous timing and clip size in force.
    if (!gun) return;
    gun->gameObject().SetActive(true);
    Firetimer = gun->timer;
    timerClip = gun->timerClip;
    MaxBulletNumber = gun->MaxBulletNumber;
    // Guns 3 and 4 keep the light on through several shots; the rest flicker.
    FireLighttimer = (number == kAutoGun || number == kMiniGun) ? Firetimer * 5 : Firetimer * 0.5f;
    // The first shot after a switch leaves at once.
    timer = Firetimer;
}

void PlayerFire::FireStart() {
    if (CommonData::isGameEnd) return;
    // Counted in physics steps: this runs once per step while the stick is held.
    timer += kStep;
    timerLight += kStep;

    // A time scale of 0 holds back a shot that would otherwise be due.
    const bool due = timer >= Firetimer && engine::Time::timeScale() != 0;
    if (!due) {
        // timerLight is not restarted by a shot. With a 0.1 second interval the limit is 0.05 for
        // gun 0, passed on the third step from zero (0.06), and 0.5 for guns 3 and 4.
        if (timerLight > FireLighttimer) {
            timerLight = 0;
            if (GunLight && GunLight->enabled()) GunLight->SetEnabled(false);
        }
        return;
    }

    // An empty clip at a due shot: a gift gun falls back to the auto gun,
    // any other gun reloads.
    if (CurrentBulletNumber <= 0) {
        if (GiftWeapon) {
            // Cleared here because ExchangeWeapon() with gift false would leave it set; the auto
            // gun's own empty clip then reloads normally.
            GiftWeapon = false;
            ExchangeWeapon(kAutoGun, false);
            ExchageClipsStart();
            return;
        }
        // The clip stays empty while this reload runs, so due shots keep arriving here; the flag
        // stops each of them from scheduling another end of reload.
        if (!InExchangeClips) ExchageClipsStart();
        timer = 0;
        return;
    }

    // Time beyond the interval is dropped, so intervals round up to whole steps: 0.05 seconds
    // fires on every third step, that is every 0.06 seconds.
    timer = 0;
    Shoot();
    // One call costs one bullet whatever the gun. A clip of 30 gives 30 shots, and the next due
    // shot finds it empty.
    CurrentBulletNumber -= 1;
    if (CurrentBullet) CurrentBullet->SetText(std::to_string(CurrentBulletNumber));
    if (playerAni) playerAni->FireAni(true);
    if (GunLight && !GunLight->enabled()) GunLight->SetEnabled(true);
}

void PlayerFire::FireEnd() {
    HideFlame();
    if (GunLight && GunLight->enabled()) GunLight->SetEnabled(false);
    // The next press fires its first shot one interval later.
    timer = 0;
    // Writes a pose only if a shot was being shown, so a running reload keeps its pose.
    if (playerAni) playerAni->FireAni(false);
}

void PlayerFire::Shoot() {
    if (CommonData::CurrentWeapon == kFlameGun) {
        // The flame object's active state marks a running burst, so the sound is started once and
        // not at each shot.
        if (FlameParticle && !FlameParticle->activeSelf()) {
            FlameParticle->SetActive(true);
            if (FlameAudio && GameDataManager::GetSound() == 0) FlameAudio->Play();
        }
        // The flame gun does its damage by a ray from this object; the other guns go through their
        // own WeaponControl.
        ShootFlame();
        return;
    }
    if (WeaponControl* gun = Gun(currentWeapon)) gun->Shoot();
}

void PlayerFire::ShootFlame() {
    shootRay.origin = transform().position();
    shootRay.direction = transform().forward();
    // The mask is bits 8 to 11: 256 + 512 + 1024 + 2048 = 3840.
    if (!engine::Physics::Raycast(shootRay.origin, shootRay.direction, kFlameDistance, kFlameMask,
                                  shootHit)) {
        // Forgets the previous hit, so lastFlameHit() does not report an old target after a miss.
        shootHit = {};
        return;
    }
    // One target per flame shot, damaged by the tag of what was hit.
    engine::GameObject& hit = *shootHit.gameObject;
    if (hit.CompareTag("Enemy")) {
        if (auto* zombie = hit.GetComponent<EnemyHealth>())
            zombie->TakeDamage(CurrentDamage, shootHit.point);
    } else if (hit.CompareTag("Target")) {
        // The flame does not reach the robber: only the destructibles burn.
        if (auto* aim = hit.GetComponent<DestroyAim>())
            aim->DestroyByShoot(CurrentDamage, shootHit.point);
        else if (auto* blocks = hit.GetComponent<WinDestroyBlocks>())
            blocks->Damage(CurrentDamage, shootHit.point);
    } else if (hit.CompareTag("Creater")) {
        if (auto* nest = hit.GetComponent<EnemyManagerCreater>())
            nest->attackCreater(CurrentDamage);
    } else if (hit.CompareTag("Truck")) {
        if (auto* truck = hit.GetComponent<TruckHealthFollow>())
            truck->takeDamege(CurrentDamage, shootHit.point);
    }
}

void PlayerFire::ExchageClipsStart() {
    HideFlame();
    if (playerAni) playerAni->FireAniSet(2, false);
    InExchangeClips = true;
    // The method is found by its name, so this string has to match the one registered at the end
    // of the file.
    Invoke("ExchangeClipsEnd", timerClip);
}

void PlayerFire::ExchangeClipsEnd() {
    if (playerAni) playerAni->FireAniSet(3, false);
    // MaxBulletNumber is read when the delay ends, so the gun loaded at that moment decides the
    // count.
    CurrentBulletNumber = MaxBulletNumber;
    if (CurrentBullet) CurrentBullet->SetText(std::to_string(CurrentBulletNumber));
    InExchangeClips = false;
}

void PlayerFire::ExchangeWeapon(int number, bool gift) {
    if (CommonData::isGameEnd) return;
    // A non-gift switch leaves the flag as it is: the first empty clip after
    // a gift always falls back to the auto gun.
    if (gift) GiftWeapon = true;
    // The old gun must be hidden while currentWeapon still names it.
    SetGunShown(currentWeapon, false);
    if (number == -1) {
        currentWeapon += 1;
        // With six guns, stepping on from 5 gives 6, which wraps to 0.
        if (currentWeapon >= static_cast<int>(weapons.size())) currentWeapon = 0;
    } else {
        currentWeapon = number;
    }
    // Updated before FireAniSet() below, which would otherwise pose the soldier for the old gun.
    CommonData::CurrentWeapon = currentWeapon;
    GetWeaponAttribute(currentWeapon);
    CurrentBulletNumber = MaxBulletNumber;
    ShowLabels();
    if (playerAni) playerAni->FireAniSet(3, false);
}

void PlayerFire::ThrowGrenade() {
    // Further requests are dropped until ThrowAfterAni() clears InThrow, 1.6 seconds later.
    if (InThrow || CommonData::isGameEnd) return;
    InThrow = true;
    if (playerAni) playerAni->ThrowGrenade(true);
    Invoke("ThrowAfterAni", kThrowDelay);
}

void PlayerFire::ThrowAfterAni() {
    // The flag and the pose are restored before the checks below, so a missing grenade or spawn
    // point does not block later throws.
    InThrow = false;
    if (playerAni) playerAni->ThrowGrenade(false);
    if (!Grenade || !spawnGrePoint) return;
    engine::GameObject* g =
        engine::Instantiate(*Grenade, spawnGrePoint->position(), spawnGrePoint->rotation());
    if (!g) return;
    if (auto* body = g->GetComponent<engine::Rigidbody>()) {
        // Both forces add up: with a level spawn point, 200 forward and 300 up launch the grenade
        // at about 56 degrees.
        body->AddForce(g->transform().forward() * 200.0f);
        body->AddForce(engine::math::kUp * 300.0f);
    }
}

void PlayerFire::HideCurrentGun(bool hideOrShow) {
    SetGunShown(CommonData::CurrentWeapon, hideOrShow);
    // Showing the gun also puts it at rest; hiding it leaves the animator alone.
    if (hideOrShow && playerAni) playerAni->FireAniSet(3, false);
}

// ExchangeClipsEnd and ThrowAfterAni have to stay registered, because Invoke() is given their
// names.
HOLDOUT_COMPONENT(PlayerFire) {
    t.base<engine::Behaviour>();
    t.field("currentWeapon", &PlayerFire::currentWeapon);
    t.field("Fire", &PlayerFire::Fire);
    t.field("spawnGrePoint", &PlayerFire::spawnGrePoint);
    t.field("Grenade", &PlayerFire::Grenade);
    t.field("playerAni", &PlayerFire::playerAni);
    t.field("gunLine", &PlayerFire::gunLine);
    t.field("CurrentBullet", &PlayerFire::CurrentBullet);
    t.field("MaxBullet", &PlayerFire::MaxBullet);
    t.field("weapons", &PlayerFire::weapons);
    t.field("GunLight", &PlayerFire::GunLight);
    t.field("FlameParticle", &PlayerFire::FlameParticle);
    t.field("FlameAudio", &PlayerFire::FlameAudio);
    t.method("FireStart", &PlayerFire::FireStart);
    t.method("FireEnd", &PlayerFire::FireEnd);
    t.method("ThrowGrenade", &PlayerFire::ThrowGrenade);
    t.method("HideCurrentGun", &PlayerFire::HideCurrentGun);
    t.method("Shoot", &PlayerFire::Shoot);
    t.method("ShootFlame", &PlayerFire::ShootFlame);
    t.method("ExchageClipsStart", &PlayerFire::ExchageClipsStart);
    t.method("ExchangeClipsEnd", &PlayerFire::ExchangeClipsEnd);
    t.method("ThrowAfterAni", &PlayerFire::ThrowAfterAni);
    t.method("GetWeaponAttribute", &PlayerFire::GetWeaponAttribute);
}

}  // namespace game

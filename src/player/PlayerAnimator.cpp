/*
 * Turns movement, firing and life events into parameter writes on the animator. FireAni() filters
 * repeated shots and calls FireAniSet(), which records the firing state and picks a pose method by
 * CommonData::CurrentWeapon. That global must therefore be up to date before a pose is requested.
 * ThrowGrenade() relies on the recorded state to return to the right pose.
 */
#include "player/PlayerAnimator.h"

#include "core/CommonData.h"
#include "platform/assets/TypeRegistry.h"

namespace game {

namespace {
// ShootType values.
constexpr int kFire = 1;
constexpr int kReload = 2;
}  // namespace

void PlayerAnimator::Start() {
    // Starts true so that no fire pose is written before the weapon
    // controller's own start has put the gun at rest.
    Shoot = true;
    Walk = false;
    SlowWalk = false;
}

void PlayerAnimator::SetPlayerAni(bool canWalk) {
    if (!playerAnimator) return;
    if (canWalk) {
        // Walking is written once, on the change from standing; standing is written on each call.
        if (Walk) return;
        Walk = true;
        playerAnimator->SetInteger("MoveType", 2);
        playerAnimator->SetBool("Static_b", true);
        return;
    }
    Walk = false;
    // Cleared so that firing during the next walk can set the slow speed again.
    SlowWalk = false;
    playerAnimator->SetInteger("MoveType", 0);
}

void PlayerAnimator::FireAni(bool shootAllow) {
    if (shootAllow) {
        // Repeated shots write nothing.
        if (Shoot) return;
        // This sets Shoot, which is what makes the following shots return early above.
        FireAniSet(1, true);
        // Firing while walking lowers the speed parameter once per walk; SlowWalk remembers that
        // it was done.
        if (Walk && !SlowWalk && playerAnimator) {
            SlowWalk = true;
            playerAnimator->SetFloat("Speed_f", 0.3f);
            playerAnimator->SetBool("Static_b", true);
        }
        return;
    }
    // A reload already has Shoot at false, so letting go of the stick during one writes nothing
    // and leaves the reload pose in place.
    if (Shoot) FireAniSet(3, false);
}

void PlayerAnimator::FireAniSet(int number, bool shoot) {
    // Recorded before the weapon is looked at, so the flag stays right even for a weapon without a
    // pose.
    Shoot = shoot;
    // The game's weapon numbers are not the animator's: 0 becomes 1, 1 and 2 share 4, 3 becomes 7
    // and 4 becomes 9.
    switch (CommonData::CurrentWeapon) {
        case 0:
            HanGunShoot(number);
            break;
        case 1:
            ShotGun(number);
            break;
        case 2:
            FireGun(number);
            break;
        case 3:
            Auto_SingShot(number);
            break;
        case 4:
            MiniGun(number);
            break;
        default:
            break;  // the vehicle weapon has no pose of its own
    }
}

void PlayerAnimator::WeaponPose(int weaponType, int ShootType, bool fullAuto) {
    if (!playerAnimator) return;
    playerAnimator->SetInteger("WeaponType_int", weaponType);
    // Firing also ends a reload, and stopping clears both flags. A reload sets only its own flag
    // and leaves "Shoot_b" as it was.
    if (ShootType == kFire) {
        playerAnimator->SetBool("Shoot_b", true);
        // Only Auto_SingShot() asks for this.
        if (fullAuto) playerAnimator->SetBool("FullAuto_b", true);
        playerAnimator->SetBool("Reload_b", false);
    } else if (ShootType == kReload) {
        playerAnimator->SetBool("Reload_b", true);
    } else {
        playerAnimator->SetBool("Shoot_b", false);
        playerAnimator->SetBool("Reload_b", false);
    }
}

void PlayerAnimator::HanGunShoot(int ShootType) {
    WeaponPose(1, ShootType, false);
}

void PlayerAnimator::ShotGun(int ShootType) {
    WeaponPose(4, ShootType, false);
}

void PlayerAnimator::FireGun(int ShootType) {
    WeaponPose(4, ShootType, false);
}

void PlayerAnimator::Auto_SingShot(int ShootType) {
    WeaponPose(7, ShootType, true);
}

void PlayerAnimator::MiniGun(int ShootType) {
    // The minigun has no reload pose.
    if (!playerAnimator) return;
    playerAnimator->SetInteger("WeaponType_int", 9);
    // Anything but fire clears the flag, so a reload request looks the same as a stop.
    playerAnimator->SetBool("Shoot_b", ShootType == kFire);
}

void PlayerAnimator::ThrowGrenade(bool CanThrow) {
    if (CanThrow) {
        // Shoot is left untouched here, so the later call with false can tell whether to restore
        // the firing or the resting pose.
        if (playerAnimator) playerAnimator->SetInteger("WeaponType_int", 10);
        return;
    }
    // Back to the current weapon's pose in the state that was in force.
    if (Shoot)
        FireAniSet(1, true);
    else
        FireAniSet(3, false);
}

void PlayerAnimator::Jump(bool isJump) {
    if (playerAnimator) playerAnimator->SetBool("Jump_b", isJump);
}

void PlayerAnimator::PlayerDead() {
    if (!playerAnimator) return;
    playerAnimator->SetBool("Death_b", true);
    playerAnimator->SetInteger("DeathType_int", 1);
}

void PlayerAnimator::PlayerRevival() {
    if (!playerAnimator) return;
    // Undoes the flag set by PlayerDead(); the death type goes from 1 to 3 rather than back to an
    // earlier value.
    playerAnimator->SetBool("Death_b", false);
    playerAnimator->SetInteger("DeathType_int", 3);
}

void PlayerAnimator::GameWin() {
    if (!playerAnimator) return;
    playerAnimator->SetInteger("DeathType_int", 4);
    // This replaces the gun's pose number, and the next weapon pose written would replace it in
    // turn.
    playerAnimator->SetInteger("WeaponType_int", 20);
}

HOLDOUT_COMPONENT(PlayerAnimator) {
    t.base<engine::Behaviour>();
    t.field("playerAnimator", &PlayerAnimator::playerAnimator);
    t.method("SetPlayerAni", &PlayerAnimator::SetPlayerAni);
    t.method("FireAni", &PlayerAnimator::FireAni);
    t.method("HanGunShoot", &PlayerAnimator::HanGunShoot);
    t.method("ShotGun", &PlayerAnimator::ShotGun);
    t.method("FireGun", &PlayerAnimator::FireGun);
    t.method("Auto_SingShot", &PlayerAnimator::Auto_SingShot);
    t.method("MiniGun", &PlayerAnimator::MiniGun);
    t.method("ThrowGrenade", &PlayerAnimator::ThrowGrenade);
    t.method("Jump", &PlayerAnimator::Jump);
    t.method("PlayerDead", &PlayerAnimator::PlayerDead);
    t.method("PlayerRevival", &PlayerAnimator::PlayerRevival);
    t.method("GameWin", &PlayerAnimator::GameWin);
}

}  // namespace game

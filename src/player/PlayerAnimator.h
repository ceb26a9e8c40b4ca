#pragma once
// Translates the soldier's game events (walking, firing, reloading,
// switching guns, grenades, death, revival, jumps, victory) into parameter
// writes on his animation controller. Three flags keep a parameter from
// being written again while the state has not really changed.
//
// `number` / `ShootType` arguments: 1 fire, 2 reload, 3 stop (idle with the
// weapon). Weapon poses follow CommonData::CurrentWeapon.
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class PlayerAnimator : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> playerAnimator;

    void Start() override;

    // Every physics step with the move stick's engaged state.
    void SetPlayerAni(bool canWalk);
    // true after each shot, false when firing ends.
    void FireAni(bool shootAllow);
    void FireAniSet(int number, bool shoot);
    void HanGunShoot(int ShootType);
    void ShotGun(int ShootType);
    void FireGun(int ShootType);
    void Auto_SingShot(int ShootType);
    void MiniGun(int ShootType);
    // true: the throw pose; false: back to the current weapon's pose.
    void ThrowGrenade(bool CanThrow);
    void Jump(bool isJump);
    void PlayerDead();
    void PlayerRevival();
    void GameWin();

    bool shootFlag() const { return Shoot; }
    bool walkFlag() const { return Walk; }
    bool slowWalkFlag() const { return SlowWalk; }

  private:
    // Writes "WeaponType_int" and the fire/reload pair shared by the guns
    // with a reload pose.
    void WeaponPose(int weaponType, int ShootType, bool fullAuto);

    bool Shoot = false;
    bool Walk = false;
    bool SlowWalk = false;
};

}  // namespace game

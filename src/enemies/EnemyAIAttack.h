#pragma once
// A zombie's bite. While its target (the player, the escorted truck or the
// aeroplane, by level) is inside the attack volume on this child of the
// zombie, an attack animation starts every timeBetweenAttacks; the blow lands
// only when the attack clip's event calls AttackAfterAni.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class EnemyAnimator;
class EnemyHealth;
class PlayerHealth;
class TruckHealthFollow;
class WinSaveAirplane;

class EnemyAIAttack : public engine::Behaviour {
  public:
    engine::Ref<EnemyAnimator> anim;
    // Seconds between attack starts.
    float timeBetweenAttacks = 0.5f;
    // Health taken by one blow.
    int attackDamage = 5;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Repeating delayed call: starts one attack (or, once the level is over,
    // starts eating the dead player).
    void AttackTarget();
    // The blow of the current attack lands.
    void AttackAfterAni();

  private:
    // Which kind of target the level makes the zombie bite, and whether
    // `other` is it; shared by enter and exit.
    bool* RangeFlagFor(engine::Collider& other);

    engine::Ref<EnemyHealth> health;
    engine::Ref<engine::GameObject> player;
    engine::Ref<PlayerHealth> playerHealth;
    engine::Ref<WinSaveAirplane> airHealth;
    engine::Ref<TruckHealthFollow> truckHealth;
    bool playerInRange = false;
    bool airInRange = false;
    bool truckInRange = false;
    // Started eating the dead player; never cleared.
    bool Eating = false;
};

}  // namespace game

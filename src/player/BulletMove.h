#pragma once
// A bullet from the level's pool: flies straight along its forward axis a
// fixed distance per physics step and goes back to the pool when its range
// or lifetime is used up or when it hits something. On a hit it shows an
// impact effect and deals its damage by the tag of what it hit.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/physics/Collision.h"

namespace game {

class BulletMove : public engine::Behaviour {
  public:
    // Units per second; set by the gun at every shot.
    float Speed = 40;
    // Range left, units; set by the gun at every shot.
    float dist = 25;
    // A zombie hit is pushed back along the bullet's forward axis.
    bool addForce = false;
    // Damage dealt on a hit; set by the gun.
    int CurrentDamage = 0;
    // Impact effect.
    engine::Ref<engine::GameObject> Effect;

    static constexpr float kStep = 0.02f;
    // Seconds an impact effect made outside a pool lives.
    static constexpr float kLooseEffectLife = 0.5f;

    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    // Shows the impact effect where the bullet is.
    void Active();

    bool spent() const { return des; }

  private:
    // Back to the level's pool, once per flight.
    void ReturnToPool();

    float lifeTime = 5.5f;
    float spawnTime = 0;
    engine::Ref<engine::Transform> tr;
    bool des = false;
};

}  // namespace game

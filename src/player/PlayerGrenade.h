#pragma once
// A thrown grenade: a physics body made (not pooled) by the weapon
// controller. 2 s after it appears it explodes: every zombie within `Size`
// is flung by an explosion force and killed. Nothing else is hurt.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

class PlayerGrenade : public engine::Behaviour {
  public:
    // Explosion radius.
    float Size = 0;
    // Explosion effect.
    engine::Ref<engine::GameObject> particleSet;

    static constexpr float kFuse = 2;
    static constexpr float kEffectLife = 2.5f;
    static constexpr float kPushForce = 200;
    static constexpr float kPushRadius = 5;

    void Start() override;
    void StartBoom();
    // Pushes `body` away from a point 1 unit above the grenade.
    void ApplyForce(engine::Rigidbody& body);

  private:
    std::vector<engine::Collider*> raycastHitList;
    // Kept with the grenade's other fields; nothing reads it.
    [[maybe_unused]] int raycastHitListCount = 0;
    engine::Vector3 set{0.0f};
};

}  // namespace game

#include "player/PlayerGrenade.h"

#include "enemies/EnemyHealth.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavUnit.h"
#include "platform/physics/Physics.h"

namespace game {

void PlayerGrenade::Start() {
    Invoke("StartBoom", kFuse);
}

void PlayerGrenade::StartBoom() {
    const engine::Vector3 centre = transform().position();

    // 1. The blast.
    engine::GameObject* effect = nullptr;
    if (particleSet) effect = engine::Instantiate(*particleSet, centre, engine::math::Identity());

    // 2-3. Every zombie in the radius is flung and killed. The list is kept
    // as refs because the kills may put zombies away while we walk it.
    engine::Physics::OverlapSphere(centre, Size, engine::LayerMask::kEverything, raycastHitList);
    std::vector<engine::Ref<engine::Collider>> caught(raycastHitList.begin(), raycastHitList.end());
    for (auto& c : caught) {
        if (!c || !c->gameObject().CompareTag("Enemy")) continue;
        auto* zombie = c->gameObject().GetComponent<EnemyHealth>();
        if (!zombie) continue;
        // No more steering: the unit is the zombie's steering component.
        if (auto* unit = zombie->GetComponent<engine::NavUnit>()) unit->SetEnabled(false);
        // Flung...
        if (engine::Rigidbody* body = c->attachedRigidbody()) {
            body->SetUseGravity(true);
            body->SetFreezeRotation(false);
            ApplyForce(*body);
        }
        // ...and killed: marked dead at once, its death follows a second later.
        engine::Ref<EnemyHealth> alive(zombie);
        zombie->TakeDamgeByGrenade();
        if (alive) alive->IsDead = true;
    }

    // 4.
    if (effect) engine::Destroy(effect, kEffectLife);
    engine::Destroy(&gameObject());
}

void PlayerGrenade::ApplyForce(engine::Rigidbody& body) {
    set = transform().position() + engine::Vector3(0, 1, 0);
    body.AddExplosionForce(kPushForce, set, kPushRadius);
}

HOLDOUT_COMPONENT(PlayerGrenade) {
    t.base<engine::Behaviour>();
    t.field("Size", &PlayerGrenade::Size);
    t.field("particleSet", &PlayerGrenade::particleSet);
    t.method("StartBoom", &PlayerGrenade::StartBoom);
}

}  // namespace game

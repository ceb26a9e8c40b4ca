#include "enemies/DisableOutsideRadius.h"

#include "core/GameDataManager.h"
#include "enemies/EnemyHealth.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/SphereCollider.h"

namespace game {

void DisableOutsideRadius::Start() {
    // 1.
    engine::Transform* parent = transform().parent();
    if (parent) health = parent->gameObject().GetComponent<EnemyHealth>();
    if (!isCanReturn) return;
    if (parent) target = &parent->gameObject();
    sphereCollider = GetComponent<engine::SphereCollider>();
    if (sphereCollider) activeRadius = sphereCollider->radius();
    Disable();
}

bool DisableOutsideRadius::ZombieAlive() const {
    return !health || !health->IsDead;
}

void DisableOutsideRadius::Disable() {
    // 2.
    if (IsInvoking("DelayShow")) CancelInvoke("DelayShow");
    if (!target) return;
    engine::Transform& zombie = target->transform();
    // The sphere stays where the zombie was and holds it while it sleeps.
    // (A zombie caught while waking is no longer under the sphere.)
    if (zombie.parent() != &transform()) {
        if (transform().parent() == &zombie) transform().SetParent(zombie.parent(), true);
        zombie.SetParent(&transform(), true);
    }
    target->SetActive(false);
    if (sphereCollider) sphereCollider->SetRadius(activeRadius);
}

void DisableOutsideRadius::OnTriggerEnter(engine::Collider& other) {
    // 3.
    if (other.gameObject().CompareTag("Player") && ZombieAlive() && isCanReturn) Enable();
}

void DisableOutsideRadius::Enable() {
    // 4. Awake or already waking: nothing to do (hanging the zombie under
    // its own child would make a loop).
    if (!target || transform().parent() == &target->transform() || IsInvoking("DelayShow")) return;
    engine::Transform& zombie = target->transform();
    zombie.SetParent(transform().parent(), true);
    if (sphereCollider) sphereCollider->SetRadius(activeRadius * 1.1f);
    Invoke("DelayShow", 1.0f);
}

void DisableOutsideRadius::DelayShow() {
    // 5.
    if (!target) return;
    target->SetActive(true);
    // The sphere travels with the awake zombie. It joins it only now: under
    // the sleeping zombie it would be inactive and could not hear the
    // player leave during the second of waking.
    transform().SetParent(&target->transform(), true);
    if (GameDataManager::GetSound() == 0 && audioSet) audioSet->Play();
}

void DisableOutsideRadius::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player") && isCanReturn && ZombieAlive()) Disable();
}

HOLDOUT_COMPONENT(DisableOutsideRadius) {
    t.base<engine::Behaviour>();
    t.field("isCanReturn", &DisableOutsideRadius::isCanReturn);
    t.field("audioSet", &DisableOutsideRadius::audioSet);
    t.method("Enable", &DisableOutsideRadius::Enable);
    t.method("Disable", &DisableOutsideRadius::Disable);
    t.method("DelayShow", &DisableOutsideRadius::DelayShow);
}

}  // namespace game

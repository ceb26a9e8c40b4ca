#include "objectives/DestroyAim.h"

#include "objectives/HealthBar.h"
#include "objectives/Tutorial.h"
#include "platform/anim/Animation.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace game {

void DestroyAim::Awake() {
    audioSet = gameObject().GetComponent<engine::AudioSource>();
    // Children are not yet marked active while this object wakes, so the
    // look-up cannot skip inactive ones.
    if (!HitParticle)
        HitParticle = gameObject().GetComponentInChildren<engine::ParticleSystem>(true);
}

void DestroyAim::Start() {
    current = kHealth;
    bloodMax = kHealth;
    DestroySelf = false;
}

void DestroyAim::DestroyByShoot(int amount, engine::Vector3 hitPoint) {
    if (DestroySelf || bloodMax < 1) return;
    // The target's sound ignores the sound switch.
    if (audioSet) audioSet->Play();
    if (HitParticle) {
        HitParticle->transform().SetPosition(hitPoint);
        HitParticle->Play();
    }
    // Not clamped: the breaking hit may leave it below zero, shown empty.
    current -= amount;
    healthbar::SetValue(sliderSet, current, bloodMax);
    if (current > 0) return;

    if (setFail) setFail->Play();
    DestroySelf = true;
    if (setShootNumber) setShootNumber->ShootTarget();
    healthbar::Hide(sliderSet);
}

HOLDOUT_COMPONENT(DestroyAim) {
    t.base<engine::Behaviour>();
    t.field("audioSet", &DestroyAim::audioSet);
    t.field("HitParticle", &DestroyAim::HitParticle);
    t.field("setFail", &DestroyAim::setFail);
    t.field("setShootNumber", &DestroyAim::setShootNumber);
    t.field("sliderSet", &DestroyAim::sliderSet);
    t.field("current", &DestroyAim::current);
    t.field("bloodMax", &DestroyAim::bloodMax);
    t.field("DestroySelf", &DestroyAim::DestroySelf);
}

}  // namespace game

/*
 * Keeps the soldier's health and carries him through damage, death and revival. TakeDamage lowers
 * the health, then either starts the overlay flash or calls Death, and in both cases goes on to
 * refresh the bar, the number and the sound. Death switches off movement and shooting and reports
 * the loss; Revival switches them on again. isDead shuts out further damage between the two, and
 * isDamaged stays set while a flash runs.
 */
#include "player/PlayerHealth.h"

#include <string>

#include "core/CommonData.h"
#include "core/GameController.h"
#include "core/GameDataManager.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerFire.h"
#include "player/PlayerMoveControl.h"

namespace game {

namespace {
// The stored setting counts 0 as sound on.
bool SoundOn() {
    return GameDataManager::GetSound() == 0;
}
}  // namespace

void PlayerHealth::Awake() {
    playerAudio = GetComponent<engine::AudioSource>();
    playerMovement = GetComponent<PlayerMoveControl>();
    rigid = GetComponent<engine::Rigidbody>();
    currentHealth = startingHealth;
}

// Replaces the value Awake set. With startingHealth at 150 the labels read 100 and 150, and a
// later hit of 30 sets the bar to 70 / 150, about 0.47.
void PlayerHealth::Start() {
    currentHealth = kLevelStartHealth;
    if (currentBloodText) currentBloodText->SetText(std::to_string(kLevelStartHealth));
    if (MaxBloodText) MaxBloodText->SetText(std::to_string(startingHealth));
}

void PlayerHealth::TakeDamage(int amount) {
    // Keeps Death from running twice when several bites land in the same step.
    if (isDead) return;
    currentHealth -= amount;

    if (currentHealth <= 0) {
        // Death: the flash is cut off where it is, never completed.
        currentHealth = 0;
        if (healthSlider) healthSlider->SetValue(0);
        // Cleared by hand because the killed tween will not call ResetDamageState. Left true, it
        // would block every flash after a revival.
        isDamaged = false;
        if (damageImage) {
            engine::Tweens::KillAll(*damageImage, false);
            engine::Color c = damageImage->color();
            c.a = 0;
            damageImage->SetColor(c);
        }
        Death();
    } else if (!isDamaged && damageImage) {
        // One flash at a time: a bite during a running flash does not restart it.
        isDamaged = true;
        damageImage->SetColor(flashColor);
        // The target keeps the flash colour and drops just the alpha, so the overlay fades without
        // shifting hue.
        engine::Color clear = flashColor;
        clear.a = 0;
        engine::Tweens::ColorTo(*damageImage, clear,
                                {.duration = kFlashSeconds,
                                 .ease = engine::Ease::Linear,
                                 .autoKill = true,
                                 .onComplete = {*this, "ResetDamageState"}});
    }

    // Both casts matter: 18 / 100 in integers would be 0, not 0.18. After a death this writes 0
    // once more.
    if (healthSlider)
        healthSlider->SetValue(static_cast<float>(currentHealth) /
                               static_cast<float>(startingHealth));
    if (currentBloodText) currentBloodText->SetText(std::to_string(currentHealth));
    // While alive the source holds the hurt sound; after a death, the death
    // clip that Death just set, which is thereby started again.
    if (SoundOn() && playerAudio) playerAudio->Play();
}

// The body turns kinematic so that forces no longer move it. isGameEnd is set before GameLose, so
// code run from there already sees the level as over.
void PlayerHealth::Death() {
    if (rigid) rigid->SetKinematic(true);
    engine::InputSystem::Get().SetControlsEnabled(false);
    isDead = true;
    if (playerAni) {
        playerAni->PlayerDead();
        playerAni->FireAniSet(3, false);
    }
    if (SoundOn() && playerAudio) {
        playerAudio->clip = deathClip;
        playerAudio->Play();
    }
    if (playerMovement) playerMovement->SetEnabled(false);
    if (playerShooting) playerShooting->SetEnabled(false);
    CommonData::isGameEnd = true;
    if (GameController::Instance) GameController::Instance->GameLose();
}

void PlayerHealth::ResetDamageState() {
    isDamaged = false;
}

// Undoes what Death did to this soldier's own components. The input switch and isGameEnd are not
// touched here.
void PlayerHealth::Revival() {
    currentHealth = startingHealth;
    if (currentBloodText) currentBloodText->SetText(std::to_string(currentHealth));
    if (healthSlider) healthSlider->SetValue(1);
    if (playerAni) playerAni->PlayerRevival();
    isDead = false;
    // While riding, the vehicle carries the body and the vehicle handler
    // owns the sticks.
    if (!CommonData::isInTruck) {
        if (rigid) rigid->SetKinematic(false);
        if (playerMovement) playerMovement->SetEnabled(true);
    }
    // Death may have left its own clip in the source, and TakeDamage plays whatever clip is there,
    // so the hurt sound must be put back.
    if (playerAudio) playerAudio->clip = DamageClip;
    if (playerShooting) playerShooting->SetEnabled(true);
}

HOLDOUT_COMPONENT(PlayerHealth) {
    t.base<engine::Behaviour>();
    t.field("startingHealth", &PlayerHealth::startingHealth);
    t.field("currentHealth", &PlayerHealth::currentHealth);
    t.field("flashSpeed", &PlayerHealth::flashSpeed);
    t.field("healthSlider", &PlayerHealth::healthSlider);
    t.field("currentBloodText", &PlayerHealth::currentBloodText);
    t.field("MaxBloodText", &PlayerHealth::MaxBloodText);
    t.field("deathClip", &PlayerHealth::deathClip);
    t.field("DamageClip", &PlayerHealth::DamageClip);
    t.field("damageImage", &PlayerHealth::damageImage);
    t.field("flashColor", &PlayerHealth::flashColor);
    t.field("playerAni", &PlayerHealth::playerAni);
    t.field("playerShooting", &PlayerHealth::playerShooting);
    t.method("TakeDamage", &PlayerHealth::TakeDamage);
    t.method("Revival", &PlayerHealth::Revival);
    // The name matches the string TakeDamage gives the flash tween; change both together.
    t.method("ResetDamageState", &PlayerHealth::ResetDamageState);
}

}  // namespace game

#pragma once
// The soldier's health. Bites lower it, update the bar and the number,
// flash a red overlay (once per second at most) and play the hurt sound.
// At 0 the soldier dies and the level is lost; the menu may revive him.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"

namespace game {

class PlayerAnimator;
class PlayerFire;
class PlayerMoveControl;

class PlayerHealth : public engine::Behaviour {
  public:
    // Full health: shown as the maximum and restored by a revival.
    int startingHealth = 100;
    // Health left; 0 means dead.
    int currentHealth = 0;
    // Not read.
    float flashSpeed = 2;
    engine::Ref<engine::UIProgressBar> healthSlider;
    engine::Ref<engine::UILabel> currentBloodText;
    engine::Ref<engine::UILabel> MaxBloodText;
    std::shared_ptr<engine::AudioClip> deathClip;
    std::shared_ptr<engine::AudioClip> DamageClip;
    // The red overlay that flashes on damage.
    engine::Ref<engine::SpriteRenderer> damageImage;
    engine::Color flashColor{1, 0, 0, 0.3f};
    engine::Ref<PlayerAnimator> playerAni;
    engine::Ref<PlayerFire> playerShooting;

    // The level always starts at this health, whatever startingHealth is.
    static constexpr int kLevelStartHealth = 100;
    static constexpr float kFlashSeconds = 1;

    void Awake() override;
    void Start() override;

    void TakeDamage(int amount);
    void Revival();
    // The end of a damage flash (the flash tween's completion).
    void ResetDamageState();

    bool dead() const { return isDead; }
    bool flashing() const { return isDamaged; }

  private:
    void Death();

    bool isDead = false;
    bool isDamaged = false;
    engine::Ref<engine::AudioSource> playerAudio;
    engine::Ref<PlayerMoveControl> playerMovement;
    engine::Ref<engine::Rigidbody> rigid;
};

}  // namespace game

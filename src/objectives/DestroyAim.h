#pragma once
// A tutorial shooting target: 15 points of health, falls on the breaking
// hit and tells the tutorial.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {
class Animation;
class AudioSource;
class ParticleSystem;
class UIProgressBar;
}  // namespace engine

namespace game {

class Tutorial;

class DestroyAim : public engine::Behaviour {
  public:
    // The object's own; taken when it is created.
    engine::Ref<engine::AudioSource> audioSet;
    // When left empty, the first particle system among the children.
    engine::Ref<engine::ParticleSystem> HitParticle;
    // Plays the fall.
    engine::Ref<engine::Animation> setFail;
    engine::Ref<Tutorial> setShootNumber;
    engine::Ref<engine::UIProgressBar> sliderSet;
    int current = 0;
    int bloodMax = 0;
    // The target has fallen.
    bool DestroySelf = false;

    static constexpr int kHealth = 15;

    void Awake() override;
    void Start() override;

    void DestroyByShoot(int amount, engine::Vector3 hitPoint);
};

}  // namespace game

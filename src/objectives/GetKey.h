#pragma once
// A level-3 key; the soldier picks it up by walking into it.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace game {

class LevelThreeControl;

class GetKey : public engine::Behaviour {
  public:
    engine::Ref<LevelThreeControl> control;
    // The pick-up sound; the key's own source when left empty.
    engine::Ref<engine::AudioSource> AudioSet;

    static constexpr float kDestroyDelay = 0.4f;

    void OnTriggerEnter(engine::Collider& other) override;
    void PlayAudio();
};

}  // namespace game

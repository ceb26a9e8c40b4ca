#pragma once
// A gate open while the soldier stands in its trigger volume. Its sound
// plays whatever the sound setting.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Animation;
class AudioSource;
}  // namespace engine

namespace game {

class MoveGate : public engine::Behaviour {
  public:
    // Clips "OpenGate" and "CloseGate".
    engine::Ref<engine::Animation> ani;
    engine::Ref<engine::AudioSource> AudioDoor;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game

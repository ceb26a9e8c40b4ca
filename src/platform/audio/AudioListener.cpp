/*
 * Forwards the master volume to the engine's audio system, so all listeners share one value, and
 * registers the component type.
 */
#include "platform/audio/AudioListener.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/audio/AudioSystem.h"

namespace engine {

float AudioListener::volume() {
    return Engine::Get().Subsystem<AudioSystem>().listenerVolume();
}

void AudioListener::SetVolume(float v) {
    Engine::Get().Subsystem<AudioSystem>().SetListenerVolume(v);
}

HOLDOUT_COMPONENT(AudioListener) {
    t.base<Behaviour>();
}

}  // namespace engine

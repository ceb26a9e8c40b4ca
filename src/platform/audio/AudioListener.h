#pragma once
// Where the game hears from (usually on the main camera). Headless and in a
// stereo mix there is no positional sound, so the listener is the place for
// the master volume.
#include "platform/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
  public:
    // 0..1, applied to every source; kept by the engine's audio system.
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace engine

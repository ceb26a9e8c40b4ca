#pragma once
// Destroys an instantiated effect a fixed time after it starts.
#include "platform/core/Behaviour.h"

namespace game {

class DestroySelf : public engine::Behaviour {
  public:
    // Seconds from the first frame to destruction.
    float destroyTime = 2.0f;

    void Start() override;
};

}  // namespace game

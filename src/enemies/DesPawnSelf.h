#pragma once
// Returns a pooled effect to the level's object pool a fixed time after
// each hand-out.
#include "platform/core/Behaviour.h"

namespace game {

class DesPawnSelf : public engine::Behaviour {
  public:
    // Seconds between hand-out and return.
    float time = 0.5f;

    void OnEnable() override;
    // Delayed call: back under the pool's own transform.
    void setPool();
};

}  // namespace game

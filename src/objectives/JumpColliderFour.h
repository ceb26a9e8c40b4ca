#pragma once
// The level-4 jump area; it fires once.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class LevelFourControl;

class JumpColliderFour : public engine::Behaviour {
  public:
    engine::Ref<LevelFourControl> fourControl;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

/*
 * Declares a trigger object that reports its pick-up to the level's control and then disappears.
 */
#pragma once
// A level-8 collectable.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class LevelEightControl;

class GetProps : public engine::Behaviour {
  public:
    engine::Ref<LevelEightControl> control;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

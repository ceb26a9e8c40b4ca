#pragma once
// A goal area: the soldier walking in wins the level.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class GameController;

class WinCollider : public engine::Behaviour {
  public:
    engine::Ref<GameController> GameControl;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

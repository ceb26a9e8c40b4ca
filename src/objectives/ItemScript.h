#pragma once
// A tutorial marker: walking into it shows its text.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class Tutorial;

class ItemScript : public engine::Behaviour {
  public:
    engine::Ref<Tutorial> setTutorial;
    // 1, 2 or 3.
    int number = 0;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

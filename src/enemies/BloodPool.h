#pragma once
// The level's spare floating health bars. Bars come back reset and
// inactive; they are handed out again oldest-returned first, and a new one
// is made from the template only when none is free.
#include <vector>
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class BloodPool : public engine::Behaviour {
  public:
    // The free list.
    std::vector<engine::Ref<engine::GameObject>> ListBlood;
    // The bar template (a UI object with a progress bar and a BloodSlideFollow).
    engine::Ref<engine::GameObject> bloodPrefab;

    // A bar object, taken out of the free list.
    engine::GameObject* Spawn();
    // Takes back a bar its owner has already reset and deactivated.
    void Despawn(engine::GameObject& bar);
};

}  // namespace game

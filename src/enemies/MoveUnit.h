#pragma once
// A scene object whose navigation unit is re-ordered to a fixed target
// object about once a second.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/nav/NavUnit.h"

namespace game {

class MoveUnit : public engine::Behaviour {
  public:
    engine::NavUnitHandle _unit;
    // The object to walk to (the scene sets it).
    engine::Ref<engine::Transform> targetPosition;

    void Awake() override;
    void Update() override;

  private:
    // Seconds since the last order.
    float TimeSet = 0;
};

}  // namespace game

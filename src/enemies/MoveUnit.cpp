#include "enemies/MoveUnit.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Time.h"

namespace game {

void MoveUnit::Awake() {
    _unit = &engine::GetUnit(*this);
}

void MoveUnit::Update() {
    TimeSet += engine::Time::deltaTime();
    // Strictly more than a second: the first order comes a little after 1 s.
    if (TimeSet > 1.0f) {
        TimeSet = 0;
        if (_unit && targetPosition) _unit->MoveTo(targetPosition->position(), false);
    }
}

HOLDOUT_COMPONENT(MoveUnit) {
    t.base<engine::Behaviour>();
    t.field("targetPosition", &MoveUnit::targetPosition);
}

}  // namespace game

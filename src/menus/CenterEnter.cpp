/*
 * Rescales whatever stays in the trigger by its sideways distance from the centre, and resets an
 * enlarged object on exit; no tag is checked.
 */
#include "menus/CenterEnter.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace game {

float CenterEnter::ScaleAt(float distance) {
    // At 0.5 units this gives 1.15 - 0.09 = 1.06; at 1 unit 0.97 is raised to 1, so a button never
    // shrinks.
    return std::max(kMaxScale - kScalePerUnit * distance, 1.0f);
}

void CenterEnter::Start() {
    setVec = engine::Vector3(kMaxScale, kMaxScale, 0);
}

void CenterEnter::OnTriggerStay(engine::Collider& other) {
    // Only the horizontal distance counts: the row scrolls sideways.
    const float d = std::fabs(other.transform().position().x - transform().position().x);
    const float s = ScaleAt(d);
    setVec = engine::Vector3(s, s, 0);
    other.transform().SetLocalScale(setVec);
}

void CenterEnter::OnTriggerExit(engine::Collider& other) {
    if (other.transform().localScale().x > 1) other.transform().SetLocalScale({1, 1, 1});
}

HOLDOUT_COMPONENT(CenterEnter) {
    t.base<engine::Behaviour>();
    t.field("setVec", &CenterEnter::setVec);
    t.field("Before", &CenterEnter::Before);
}

}  // namespace game

/*
 * Tracks the robber's health from full at Start down to zero, where Damage reveals the drop at his
 * position, hides the bar and destroys his object.
 */
#include "objectives/RobberMove.h"

#include <algorithm>

#include "objectives/HealthBar.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace game {

void RobberMove::Start() {
    current = bloodMax;
    if (sliderSet) sliderSet->gameObject().SetActive(true);
}

void RobberMove::Damage(int damage, engine::Vector3 /*position*/) {
    // A robber already at zero ignores hits, so several bullets landing together cannot run the
    // drop and the destruction twice.
    if (current <= 0) return;
    current = std::max(0, current - damage);
    healthbar::SetValue(sliderSet, current, bloodMax);
    if (current != 0) return;

    // The drop lies where the robber fell.
    if (robberCube) {
        robberCube->SetActive(true);
        robberCube->transform().SetPosition(transform().position());
    }
    healthbar::Hide(sliderSet);
    engine::Destroy(&gameObject());
}

HOLDOUT_COMPONENT(RobberMove) {
    t.base<engine::Behaviour>();
    t.field("bloodMax", &RobberMove::bloodMax);
    t.field("current", &RobberMove::current);
    t.field("sliderSet", &RobberMove::sliderSet);
    t.field("robberCube", &RobberMove::robberCube);
}

}  // namespace game

/*
 * Keeps the aeroplane's health and its bar in step, and reports to the GameController when the
 * health runs out.
 */
#include "objectives/WinSaveAirplane.h"

#include <algorithm>

#include "core/GameController.h"
#include "objectives/HealthBar.h"
#include "platform/assets/TypeRegistry.h"

namespace game {

void WinSaveAirplane::Start() {
    current = bloodMax;
}

void WinSaveAirplane::Damage(int damage, engine::Vector3 /*position*/) {
    // Stops at 0 however large the hit: 20 left and 50 damage gives 0, which the check below takes
    // as the loss.
    current = std::max(0, current - damage);
    healthbar::SetValue(sliderSet, current, bloodMax);
    if (current > 0) return;
    if (control) control->LevelManagerSix(false);
    healthbar::Hide(sliderSet);
}

// Refills the health together with the bar, which Damage hid at the loss; the next hit then counts
// down from bloodMax again.
void WinSaveAirplane::Revival() {
    current = bloodMax;
    healthbar::Revive(sliderSet);
}

HOLDOUT_COMPONENT(WinSaveAirplane) {
    t.base<engine::Behaviour>();
    t.field("bloodMax", &WinSaveAirplane::bloodMax);
    t.field("current", &WinSaveAirplane::current);
    t.field("sliderSet", &WinSaveAirplane::sliderSet);
    t.field("control", &WinSaveAirplane::control);
    t.method("Revival", &WinSaveAirplane::Revival);
}

}  // namespace game

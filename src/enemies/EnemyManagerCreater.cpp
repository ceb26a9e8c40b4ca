/*
 * Takes hits off the nest's health and shows the rest on the bar; at zero it hides the bar, stops
 * the spawner above and destroys the nest.
 */
#include "enemies/EnemyManagerCreater.h"

#include <algorithm>

#include "enemies/BloodSlideFollow.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/ui/UIProgressBar.h"

namespace game {

void EnemyManagerCreater::Start() {
    current = bloodMax;
}

void EnemyManagerCreater::attackCreater(int damage) {
    // With 30 left, a hit of 50 gives 0, not -20.
    current = std::max(0, current - damage);
    // Both are cast first, as integer division would turn 150 of 200 into 0 instead of 0.75.
    if (sliderSet) sliderSet->SetValue(static_cast<float>(current) / static_cast<float>(bloodMax));
    if (current > 0) return;
    if (sliderSet) {
        if (auto* follow = sliderSet->gameObject().GetComponent<BloodSlideFollow>())
            follow->setUnitExist(false);
        sliderSet->gameObject().SetActive(false);
    }
    // Whatever spawner holds the nest stops; a nest on its own is no error.
    gameObject().SendMessageUpwards("DestroySelf");
    // Comes last, because the message climbs from this object.
    engine::Destroy(&gameObject());
}

HOLDOUT_COMPONENT(EnemyManagerCreater) {
    t.base<engine::Behaviour>();
    t.field("bloodMax", &EnemyManagerCreater::bloodMax);
    t.field("current", &EnemyManagerCreater::current);
    t.field("sliderSet", &EnemyManagerCreater::sliderSet);
    t.method("attackCreater", &EnemyManagerCreater::attackCreater);
}

}  // namespace game

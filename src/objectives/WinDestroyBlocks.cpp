/*
 * Wears a block down hit by hit and, when it breaks, tells the script of its level. Damage updates
 * the bar first, then reports to level 5, and goes on to the breaking part once health is 0.
 * Levels without a case of their own, such as the default 3, just lose the bar and the block.
 */
#include "objectives/WinDestroyBlocks.h"

#include <algorithm>

#include "objectives/HealthBar.h"
#include "objectives/LevelFiveControl.h"
#include "objectives/LevelFourControl.h"
#include "objectives/TruckMove.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace game {

void WinDestroyBlocks::Start() {
    current = bloodMax;
    if (sliderSet && !sliderSet->gameObject().activeSelf()) sliderSet->gameObject().SetActive(true);
}

void WinDestroyBlocks::Damage(int damage, engine::Vector3 /*position*/) {
    // A broken level-5 set stays in the scene and can still be hit; without this check each
    // further hit would report its destruction again.
    if (current < 1) return;
    // Held at 0 so the bar and the level-5 script get no negative health: 30 left and a hit of 50
    // gives 0.
    current = std::max(0, current - damage);
    healthbar::SetValue(sliderSet, current, bloodMax);

    // The level-5 script sinks the towers by every hit, the breaking one too.
    if (currentLevel == 5 && controlFive)
        controlFive->MoveEngineSet(current, bloodMax, DestroyTime);
    if (current > 0) return;

    switch (currentLevel) {
        case 4:
            if (controlFour) controlFour->OnFenceDestroy();
            break;
        case 7:
            if (DestroyTime == 0 && moveSet) moveSet->NextPoint();
            break;
        case 5:
            if (controlFive) controlFive->DestroyEngineSet(DestroyTime);
            break;
        default:
            break;
    }
    healthbar::Hide(sliderSet);
    // Level-5 sets stay: their script removes what breaks.
    if (currentLevel != 5) engine::Destroy(&gameObject());
}

HOLDOUT_COMPONENT(WinDestroyBlocks) {
    t.base<engine::Behaviour>();
    t.field("bloodMax", &WinDestroyBlocks::bloodMax);
    t.field("current", &WinDestroyBlocks::current);
    t.field("sliderSet", &WinDestroyBlocks::sliderSet);
    t.field("currentLevel", &WinDestroyBlocks::currentLevel);
    t.field("moveSet", &WinDestroyBlocks::moveSet);
    t.field("DestroyTime", &WinDestroyBlocks::DestroyTime);
    t.field("controlFive", &WinDestroyBlocks::controlFive);
    t.field("controlFour", &WinDestroyBlocks::controlFour);
}

}  // namespace game

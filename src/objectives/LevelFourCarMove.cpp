/*
 * Keeps the car's health and mirrors it on the bar; at zero the bar is hidden and the loss goes to
 * the GameController instance. CanMove is the boarding step, called from
 * LevelFourControl::MoveComplete, and Revival refills health and bar together.
 */
#include "objectives/LevelFourCarMove.h"

#include <algorithm>

#include "core/CommonData.h"
#include "core/GameController.h"
#include "objectives/HealthBar.h"
#include "platform/assets/TypeRegistry.h"
#include "player/PlayerFireOnCarFour.h"

namespace game {

void LevelFourCarMove::Start() {
    current = bloodMax;
}

void LevelFourCarMove::takeDamege(int damage, engine::Vector3 /*point*/) {
    // Once the game has ended, hits change neither health nor bar and cannot report another loss.
    if (CommonData::isGameEnd) return;
    // Clamped: 30 health and a hit of 50 leave 0, so the bar never gets a negative share.
    current = std::max(0, current - damage);
    healthbar::SetValue(sliderSet, current, bloodMax);
    if (current > 0) return;
    healthbar::Hide(sliderSet);
    if (GameController* gc = GameController::Instance.get()) gc->GameLose();
}

void LevelFourCarMove::Revival() {
    current = bloodMax;
    healthbar::Revive(sliderSet);
}

void LevelFourCarMove::CanMove() {
    if (sliderSet) sliderSet->gameObject().SetActive(true);
    if (auto* aim = gameObject().GetComponent<PlayerFireOnCarFour>()) aim->SetEnabled(true);
}

HOLDOUT_COMPONENT(LevelFourCarMove) {
    t.base<engine::Behaviour>();
    t.field("bloodMax", &LevelFourCarMove::bloodMax);
    t.field("current", &LevelFourCarMove::current);
    t.field("sliderSet", &LevelFourCarMove::sliderSet);
    t.method("Revival", &LevelFourCarMove::Revival);
    t.method("CanMove", &LevelFourCarMove::CanMove);
}

}  // namespace game

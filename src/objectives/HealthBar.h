#pragma once
// The health bar every objective owns: a progress bar whose object also
// carries the floating BloodSlideFollow.
#include "enemies/BloodSlideFollow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIProgressBar.h"

namespace game::healthbar {

inline void SetValue(const engine::Ref<engine::UIProgressBar>& bar, int current, int bloodMax) {
    if (bar) bar->SetValue(static_cast<float>(current) / static_cast<float>(bloodMax));
}

// Stops following and hides the bar (the object is gone or lost).
inline void Hide(const engine::Ref<engine::UIProgressBar>& bar) {
    if (!bar) return;
    if (auto* follow = bar->gameObject().GetComponent<BloodSlideFollow>())
        follow->setUnitExist(false);
    bar->gameObject().SetActive(false);
}

// Full again and following (a revival).
inline void Revive(const engine::Ref<engine::UIProgressBar>& bar) {
    if (!bar) return;
    bar->SetValue(1);
    if (auto* follow = bar->gameObject().GetComponent<BloodSlideFollow>())
        follow->setUnitExist(true);
    bar->gameObject().SetActive(true);
}

}  // namespace game::healthbar

/*
 * Gathers frame time in timeTemp and takes one off MaxTime whenever more than a second has built
 * up, until GameWin is called. Start disables the component outside its levels, and Update
 * disables it after the win, so the win is reported once.
 */
#include "objectives/TimeUpdate.h"

#include <charconv>

#include "core/CommonData.h"
#include "core/GameController.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UILabel.h"

namespace game {

void TimeUpdate::Start() {
    if (CommonData::current_level != 4 && CommonData::current_level != 6) {
        SetEnabled(false);
        return;
    }
    control = gameObject().GetComponent<GameController>();
}

void TimeUpdate::Update() {
    if (CommonData::isGameEnd) return;
    timeTemp += engine::Time::deltaTime();
    // Frames of 0.4 seconds add up to 0.4, 0.8 and 1.2, so the third one counts.
    if (timeTemp <= 1.0f) return;

    // Whole seconds only: a long frame counts one second, the excess is dropped.
    timeTemp = 0;
    MaxTime -= 1;
    if (TextSet) TextSet->SetText(FloatText(MaxTime));
    // Starting from 1.5 the label shows 0.5 and then gets -0.5, which is replaced with 0 straight
    // away.
    if (MaxTime <= 0) {
        if (TextSet) TextSet->SetText("0");
        if (control) control->GameWin();
        SetEnabled(false);
    }
}

std::string TimeUpdate::FloatText(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

HOLDOUT_COMPONENT(TimeUpdate) {
    t.base<engine::Behaviour>();
    t.field("TextSet", &TimeUpdate::TextSet);
    t.field("MaxTime", &TimeUpdate::MaxTime);
    t.field("timeTemp", &TimeUpdate::timeTemp);
    t.field("control", &TimeUpdate::control);
}

}  // namespace game

/*
 * Holds no state: stick, button and back actions go to the shared input system, while a click is
 * made directly on the object's button component.
 */
#include "app/InputBridge.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UIButton.h"

namespace app {

using engine::InputSystem;
using engine::StickSide;

void InputBridge::Move(float x, float y) {
    // "move 0 0" lets go of the stick.
    InputSystem::Get().SetStick(StickSide::Left, x, y, x != 0 || y != 0);
}

void InputBridge::Aim(float x, float y, bool engaged) {
    // Unlike Move, the caller says whether the stick is held, so a centred stick can still count
    // as engaged.
    InputSystem::Get().SetStick(StickSide::Right, x, y, engaged);
}

void InputBridge::Grenade() {
    InputSystem::Get().PressButton(kGrenadeButton);
}

void InputBridge::Back() {
    InputSystem::Get().PressBack();
}

void InputBridge::Click(engine::GameObject& object) {
    auto* button = object.GetComponent<engine::UIButton>();
    if (!button) {
        engine::Log::Warn("script: '", object.path(), "' has no button to click");
        return;
    }
    button->Click();
}

}  // namespace app

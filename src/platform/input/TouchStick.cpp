/*
 * Ties each TouchStick to the input system from construction to destruction and reads the stick of
 * its side back from the active device. X, Y and engaged therefore give the committed, filtered
 * state, the same for two components that share a side.
 */
#include "platform/input/TouchStick.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/input/InputSystem.h"

namespace engine {

// Registered from construction, not Awake: a stick whose object starts
// inactive must still switch its side off.
TouchStick::TouchStick() {
    InputSystem::Get().Register(this);
}

TouchStick::~TouchStick() {
    if (!Engine::HasInstance()) return;
    // Looks the system up without Get, which would make one if none existed.
    if (auto* input = Engine::Get().FindSubsystem<InputSystem>()) input->Unregister(this);
}

float TouchStick::X() const {
    return InputSystem::Get().activeDevice().GetStick(side).X();
}
float TouchStick::Y() const {
    return InputSystem::Get().activeDevice().GetStick(side).Y();
}
bool TouchStick::engaged() const {
    return InputSystem::Get().activeDevice().GetStick(side).engaged();
}

HOLDOUT_COMPONENT(TouchStick) {
    t.base<Behaviour>();
    t.field("side", &TouchStick::side);
    t.field("deadZone", &TouchStick::deadZone);
    t.field("engageThreshold", &TouchStick::engageThreshold);
    t.field("radius", &TouchStick::radius);
    t.field("floating", &TouchStick::floating);
    t.method("X", &TouchStick::X);
    t.method("Y", &TouchStick::Y);
    t.method("engaged", &TouchStick::engaged);
}

}  // namespace engine

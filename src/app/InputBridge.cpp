#include "app/InputBridge.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace app {

// The sticks and buttons arrive with the input module; until then scripted
// stick actions are reported, not silently dropped.
void InputBridge::Move(float, float) { engine::Log::Warn("script: no input system for move"); }
void InputBridge::Aim(float, float, bool) { engine::Log::Warn("script: no input system for aim"); }
void InputBridge::Grenade() { engine::Log::Warn("script: no input system for grenade"); }
void InputBridge::Back() { engine::Log::Warn("script: no input system for the back key"); }

void InputBridge::Click(engine::GameObject& object) { object.SendMessage("Click"); }

}  // namespace app

/*
 * Forwards each call straight to the engine and keeps no state of its own.
 */
#include "app/DebugConsole.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace app {

void DebugConsole::Log(const std::string& text) { engine::Log::Info(text); }
void DebugConsole::SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }
void DebugConsole::LoadScene(const std::string& name) { engine::SceneManager::LoadScene(name); }
void DebugConsole::Quit() { engine::Engine::Get().RequestQuit(); }

// Methods are registered under these strings, so renaming one in C++ leaves its bound name
// unchanged, and a new method needs its own line here.
HOLDOUT_COMPONENT(DebugConsole) {
    t.base<engine::Behaviour>();
    t.method("Log", &DebugConsole::Log);
    t.method("SetTimeScale", &DebugConsole::SetTimeScale);
    t.method("LoadScene", &DebugConsole::LoadScene);
    t.method("Quit", &DebugConsole::Quit);
}

}  // namespace app

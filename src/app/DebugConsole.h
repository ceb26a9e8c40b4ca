#pragma once
// A scene object for trying things from input scripts and tests: its bound
// methods log, change the time scale, load scenes and quit, through the same
// engine calls the game uses.
#include <string>

#include "platform/core/Behaviour.h"

namespace app {

class DebugConsole : public engine::Behaviour {
public:
    void Log(const std::string& text);
    void SetTimeScale(float scale);
    void LoadScene(const std::string& name);
    void Quit();
};

}  // namespace app

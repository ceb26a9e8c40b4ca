#pragma once
// Timed input scripts for headless runs, one action a line:
//
//   <seconds> move <x> <y>        left stick (x, y in [-1, 1]; 0 0 releases it)
//   <seconds> aim <x> <y>         right stick, engaged
//   <seconds> aim off             right stick released
//   <seconds> grenade             the grenade button
//   <seconds> click <path>        the UI button on the object at that path
//   <seconds> call [<path>] <Component>.<Method> [arg]
//   <seconds> key back            the back key
//   <seconds> quit                end the run
//
// Times are seconds of the run's unscaled clock and never go backwards.
// Blank lines and lines starting with '#' are skipped. A bad line is an
// error naming the line.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace app {

struct ScriptAction {
    enum class Kind { Move, Aim, AimOff, Grenade, Click, Call, KeyBack, Quit };
    double time = 0;
    Kind kind = Kind::Quit;
    float x = 0, y = 0;
    std::string path;       // Click, Call (may be empty for Call)
    std::string component;  // Call
    std::string method;     // Call
    std::string arg;        // Call (raw text; converted to the method's kind)
    bool hasArg = false;
    int line = 0;
};

engine::Result<std::vector<ScriptAction>> ParseInputScript(std::string_view text, std::string_view fileName);
engine::Result<std::vector<ScriptAction>> LoadInputScript(const std::string& file);

}  // namespace app

#pragma once
// Plays an input script into the running engine: each frame, before the
// input backends run, the actions whose time has come on the run's unscaled
// clock are applied in order.
#include <functional>
#include <vector>

#include "app/InputScript.h"
#include "platform/core/Result.h"

namespace app {

class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptAction> actions);
    ~ScriptPlayer();

    // Checks the names a script uses against the registry (component types
    // and their methods, argument kinds): a bad name is an error naming the line.
    static engine::Result<void> Validate(const std::vector<ScriptAction>& actions, const std::string& fileName);

    bool quitRequested() const { return quit_; }

private:
    void ApplyDue();
    void Apply(const ScriptAction& a);
    std::vector<ScriptAction> actions_;
    std::size_t next_ = 0;
    int hook_ = 0;
    bool quit_ = false;
};

}  // namespace app

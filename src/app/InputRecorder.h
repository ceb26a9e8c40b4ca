#pragma once
// Writes the input that reaches the game during a run as an input script
// (InputScript.h) that plays the run again (--record FILE): the sticks as
// they read after each input commit, the grenade button, the back key and
// the button clicks the scripts and the autopilot make, each at its frame's
// time on the run's unscaled clock, written exactly so that the replay
// applies it in the same frame. It watches the input system, not its
// sources, so a script, the autopilot or a player's devices are recorded
// alike. With the same seed the replay gives the same trace.
//
// Lifetime: made after the session's engine exists; it hooks itself into
// the frame and unhooks when destroyed. Finish ends the script.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/math/Math.h"

namespace engine {
class GameObject;
}

namespace app {

class InputRecorder {
  public:
    static engine::Result<std::unique_ptr<InputRecorder>> Open(const std::string& file);
    ~InputRecorder();

    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Right after the input commit, so what is read is what the game reads.
    static constexpr int kHookOrder = 1001;

    // Ends the script; `quit` adds a quit line at the last frame, for a run
    // that ended because it was asked to (a run cut short by a time limit
    // is replayed with the same limit). False when the file could not be
    // written completely.
    bool Finish(bool quit);

  private:
    explicit InputRecorder(std::FILE* file, std::string name);
    void Frame();
    void Click(engine::GameObject& object);
    void Line(const std::string& action);

    struct StickState {
        engine::Vector2 value{0, 0};
        bool engaged = false;
        bool operator==(const StickState&) const = default;
    };

    std::FILE* file_;
    std::string name_;
    double now_ = 0;
    StickState move_, aim_;
    int hook_ = 0, buttons_ = 0;
    bool finished_ = false, failed_ = false;
};

}  // namespace app

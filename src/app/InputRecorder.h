#pragma once
// Writes the input that reaches the game during a run as an input script
// (InputScript.h) that plays the run again (--record FILE): the sticks as
// they read after each input commit, the grenade button, the back key, every
// UI button click (by a script, the autopilot, the pointer or the focus) and
// the methods a script calls, each at its frame's time on the run's
// unscaled clock, written exactly so that the replay applies it in the same
// frame. It watches the input system and the buttons, not their sources, so
// a script, the autopilot or a player's devices are recorded alike. With the
// same seed and the same frame times the replay gives the same trace.
//
// What happens between two frames (a click while a scene loads, events
// handed to the window outside its frame) acts before the next frame's
// script would: its lines are written with that frame's time.
//
// Lifetime: made after the session's engine exists, one at a time; it hooks
// itself into the frame and unhooks when destroyed. Finish ends the script.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/math/Math.h"

namespace engine {
class UIButton;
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

    // Brackets a bound method called on the game's behalf that is not a
    // button's click (a script's call line, the desktop pausing on focus
    // loss): recorded as a call line, with the clicks it makes left out
    // since they follow from it. `path` may be empty (the first active
    // component of the type). Does nothing while no recorder is open.
    class Call {
      public:
        Call(const std::string& path, const std::string& component, const std::string& method,
             const std::string* arg = nullptr);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

      private:
        InputRecorder* recorder_ = nullptr;
    };

  private:
    explicit InputRecorder(std::FILE* file, std::string name);
    void BeginFrame();
    void Frame();
    void Click(engine::UIButton& button);
    void Record(const std::string& action);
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
    // Lines from between frames, waiting for the next frame's time.
    std::vector<std::string> pending_;
    int beginHook_ = 0, commitHook_ = 0, hook_ = 0, endHook_ = 0, buttons_ = 0;
    int callsRunning_ = 0;
    bool inFrame_ = false, committing_ = false;
    bool finished_ = false, failed_ = false;
};

}  // namespace app

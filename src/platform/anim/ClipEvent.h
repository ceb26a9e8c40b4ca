#pragma once
// Events on a clip's timeline, shared by controller states and clip
// animations: at `time` seconds into the clip, the bound method `method` is
// called by name on the components of the animated object, with `arg`.
//
// A pass of the clip over an event's time fires it exactly once: a looping
// clip fires it once per loop, a clip played again fires it again, and a clip
// left (or stopped) before the time does not fire it.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Arg.h"
#include "platform/core/Result.h"

namespace engine {

struct ClipEvent {
    float time = 0;  // seconds from the clip's start, 0..length
    std::string method;
    Arg arg;
};

// Reads `[{"time": s, "method": "Name", "arg": value?}, ...]` (a missing key
// is no events) and sorts it by time. `arg` may be a string, an integer, a
// number or true/false. Events past `length` are an error.
Result<std::vector<ClipEvent>> ParseClipEvents(const nlohmann::json& events, float length);

// Reads an event's argument from JSON (null or missing: none).
Result<Arg> ParseEventArg(const nlohmann::json& value);

// Where a playing clip is, for firing its events. Times are seconds since
// the clip (re)started, unwrapped: a looping clip's time keeps growing.
class ClipEventCursor {
  public:
    // Back to the start of the clip: events at time 0 fire on the next advance.
    void Restart() { from_ = 0, ended_ = false; }

    // Fires, in time order, every event the clip passes in moving from the
    // last position to `to` seconds. A looping clip passes an event at
    // `time + k * length`; a clip that does not loop stops at `length`, and
    // an event exactly at the end fires when the end is reached. `fire`
    // returns false to stop (the callback changed or ended the playback).
    // At most kMaxLoopsPerAdvance loops are fired in one call, so a tiny
    // looping clip under a huge step cannot stall the frame.
    void Advance(const std::vector<ClipEvent>& events, double length, bool loop, double to,
                 const std::function<bool(const ClipEvent&)>& fire);

    static constexpr int kMaxLoopsPerAdvance = 64;

  private:
    double from_ = 0;
    bool ended_ = false;
};

}  // namespace engine

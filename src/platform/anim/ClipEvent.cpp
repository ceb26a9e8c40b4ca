/*
 * Parses a clip's events and fires them as playback moves along. ParseClipEvents delivers them
 * sorted by time, and ClipEventCursor::Advance relies on that order to stop at the first event
 * beyond the step. The cursor keeps its position between calls, so consecutive steps join without
 * gap or overlap.
 */
#include "platform/anim/ClipEvent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

Result<Arg> ParseEventArg(const nlohmann::json& v) {
    if (v.is_null()) return Arg{};
    if (v.is_string()) return Arg{v.get<std::string>()};
    if (v.is_boolean()) return Arg{v.get<bool>()};
    // Must come before is_number, which is true for integers too and would turn 3 into a float.
    if (v.is_number_integer()) {
        long long n = v.get<long long>();
        if (n < INT32_MIN || n > INT32_MAX) return MakeError("'arg' is out of the int range");
        return Arg{static_cast<int>(n)};
    }
    if (v.is_number()) return Arg{v.get<float>()};
    return MakeError("'arg' must be a string, a number or true/false");
}

Result<std::vector<ClipEvent>> ParseClipEvents(const nlohmann::json& events, float length) {
    std::vector<ClipEvent> out;
    if (events.is_null()) return out;
    if (!events.is_array()) return MakeError("'events' must be an array");
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        std::string where = "events[" + std::to_string(i) + "]: ";
        if (!e.is_object()) return MakeError(where + "expected an object");
        auto time = e.find("time");
        auto method = e.find("method");
        if (time == e.end() || !time->is_number())
            return MakeError(where + "'time' must be a number");
        if (method == e.end() || !method->is_string() || method->get<std::string>().empty())
            return MakeError(where + "'method' must be a method name");
        ClipEvent ev;
        ev.time = time->get<float>();
        ev.method = method->get<std::string>();
        // Both sides are floats, so an event at 0.1 in a clip of length 0.1 compares equal and is
        // accepted.
        if (ev.time < 0 || ev.time > length)
            return MakeError(where + "'time' " + time->dump() + " is outside the clip (0.." +
                             std::to_string(length) + " s)");
        if (auto a = e.find("arg"); a != e.end()) {
            auto arg = ParseEventArg(*a);
            if (!arg) return MakeError(where + arg.error());
            ev.arg = *arg;
        }
        out.push_back(std::move(ev));
    }
    // Stable, so events at the same time fire in file order.
    std::stable_sort(out.begin(), out.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return out;
}

void ClipEventCursor::Advance(const std::vector<ClipEvent>& events, double length, bool loop,
                              double to, const std::function<bool(const ClipEvent&)>& fire) {
    // A step backwards moves the position and fires nothing.
    if (to < from_) {
        from_ = to;
        return;
    }
    // Zero-length loops are handled here too, which keeps the divisions below from dividing by
    // zero.
    if (!loop || length <= 0) {
        if (ended_) return;
        const double end = std::max(length, 0.0);
        const bool reachesEnd = to >= end;
        const double hi = std::min(to, end);
        for (const ClipEvent& e : events) {
            const double t = e.time;
            if (t < from_) continue;
            // The step includes its start but not its finish, except at the clip's end. With
            // length 1 and events at 0.5 and 1, moving 0 to 0.5 fires nothing; 0.5 to 1.2 fires
            // both and sets ended_.
            if (!(t < hi || (reachesEnd && t <= end))) break;
            // Leaves from_ alone, so a Restart made inside the callback is not overwritten.
            if (!fire(e)) return;
        }
        from_ = hi;
        ended_ = reachesEnd;
        return;
    }
    // Looping: walk the loops the step touches, each loop's events in order.
    const double firstLoop = std::floor(from_ / length);
    // For length 0.5 and a step from 0 to 50, loops 0 to 63 fire; the rest are skipped for good,
    // as from_ still moves to 50.
    const double lastLoop = std::min(std::floor(to / length), firstLoop + kMaxLoopsPerAdvance - 1);
    for (double k = firstLoop; k <= lastLoop; k += 1) {
        const double base = k * length;
        for (const ClipEvent& e : events) {
            const double t = base + e.time;
            if (t < from_) continue;
            if (t >= to) break;
            if (!fire(e)) return;
        }
    }
    from_ = to;
}

}  // namespace engine

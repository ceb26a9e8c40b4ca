/*
 * Validates tween and path settings before a tween is made, returning the first fault met. The
 * explicit finite tests matter because NaN compares false with everything and would pass the range
 * tests alone.
 */
#include "platform/tween/TweenParams.h"

#include <cmath>

namespace engine {
namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// An endless tween with a speed passes even though its length may prove to be 0; RunCycles then
// limits it to one cycle per update.
Result<void> TweenParams::Check() const {
    if (!std::isfinite(duration) || duration < 0)
        return MakeError("duration must be 0 or more seconds");
    if (!std::isfinite(speed) || speed < 0) return MakeError("speed must be 0 (timed) or more");
    if (loops == 0 || loops < -1) return MakeError("loops must be 1 or more, or -1 for forever");
    if (!std::isfinite(delay) || delay < 0) return MakeError("delay must be 0 or more seconds");
    // A cycle of no time repeated forever would never let the frame go on.
    if (loops == -1 && speed == 0 && duration == 0)
        return MakeError("a tween that loops forever needs a duration");
    return {};
}

Result<void> PathParams::Check() const {
    // One point is enough, since the object's own position is put in front of it.
    if (points.empty()) return MakeError("a path needs at least one point");
    for (const Vector3& p : points)
        if (!Finite(p)) return MakeError("a path point is not a finite number");
    if (resolution < 1 || resolution > 100) return MakeError("path resolution must be 1 to 100");
    if (!std::isfinite(lookAhead) || lookAhead < 0 || lookAhead > 1)
        return MakeError("lookAhead must be from 0 to 1");
    if (lookAt && !Finite(*lookAt)) return MakeError("lookAt is not a finite point");
    return {};
}

}  // namespace engine

#pragma once
// Creation descriptors for tweens, with the defaults every tween starts
// from. Checked when a tween is made (Tweens::Move, ...): a descriptor that
// does not pass is refused with a logged message and the tween is not made.
//
//   Tweens::Move(t, to, {.duration = 2, .ease = Ease::Linear,
//                        .onComplete = {*this, "Arrived"}});
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Result.h"
#include "platform/math/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCallback.h"

namespace engine {

// What a tween does when one cycle ends and another follows.
enum class LoopType {
    Restart,  // jump back to the start value and play forward again
    Yoyo,     // play backward, then forward, ...
};

// When a tween advances: with the frame (by the frame's scaled time) or
// with each physics step (by 0.02 s), after the behaviours' own hooks.
enum class TweenUpdate { Frame, FixedStep };

// How a rotation tween turns.
enum class RotateMode {
    Fast,           // to the given Euler angles, each angle the short way (never 360 or more)
    FastBeyond360,  // to the given Euler angles, turning through the full difference
    WorldAxisAdd,   // adds the given Euler angles about the world axes
    LocalAxisAdd,   // adds the given Euler angles about the object's own axes
};

enum class PathType {
    Linear,      // straight lines between the points
    CatmullRom,  // a smooth curve through every point
};

struct TweenParams {
    // Seconds of one cycle (0: the value jumps to the end at the first update).
    float duration = 1;
    // Units per second (degrees for rotations, colour distance for colours).
    // Above 0 the tween is speed-based: one cycle lasts (its length) / speed,
    // its length known when it starts, and `duration` is not used.
    float speed = 0;
    Ease ease = kDefaultEase;
    // Cycles played; -1 plays forever (it then never completes by itself).
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    TweenUpdate update = TweenUpdate::Frame;
    // Removed when it completes; otherwise it stays complete (and its handle
    // active) until killed.
    bool autoKill = true;
    // Made paused when false; Tween::Play starts it.
    bool autoPlay = true;
    // Seconds of scaled time before it starts. Start values (where the
    // object is, the path's first point) are taken when it starts.
    float delay = 0;
    // After the last cycle, or by Kill(true).
    TweenCallback onComplete;

    // The first fault found, if any.
    Result<void> Check() const;
};

struct PathParams {
    // World points the path goes through after the object's position at the
    // start; the start is point 0 and points[i] is point i + 1.
    std::vector<Vector3> points;
    PathType type = PathType::CatmullRom;
    // Curve samples per segment for the path's length and its arc-length
    // table (CatmullRom only), 1 to 100.
    int resolution = 10;
    // Face along the path: this fraction (0 to 1) of its length ahead of the
    // object. 0: the rotation is left alone.
    float lookAhead = 0;
    // Face this world point instead (wins over lookAhead).
    std::optional<Vector3> lookAt;
    // Called with a point's index (0 the start) each time the object reaches it.
    TweenCallback onWaypoint;

    Result<void> Check() const;
};

template <>
struct EnumNames<LoopType> {
    static constexpr std::pair<LoopType, const char*> values[] = {{LoopType::Restart, "Restart"},
                                                                  {LoopType::Yoyo, "Yoyo"}};
};
template <>
struct EnumNames<TweenUpdate> {
    static constexpr std::pair<TweenUpdate, const char*> values[] = {
        {TweenUpdate::Frame, "Frame"}, {TweenUpdate::FixedStep, "FixedStep"}};
};
template <>
struct EnumNames<PathType> {
    static constexpr std::pair<PathType, const char*> values[] = {
        {PathType::Linear, "Linear"}, {PathType::CatmullRom, "CatmullRom"}};
};

}  // namespace engine

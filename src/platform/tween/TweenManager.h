#pragma once
// The engine's tweens: owns every running tween and advances them, frame
// tweens in the Update hook (order 100, after the behaviours' Update) by the
// frame's scaled time, physics-step tweens in the FixedStep hook (order 100,
// after the behaviours' FixedUpdate) by 0.02 s. A time scale of 0 freezes
// both. Tweens advance in the order they were made; one made while tweens
// advance (from a callback) first moves at the next pass.
//
// Game code makes tweens through Tweens (Tweens.h) and drives them through
// their Tween handles. Main thread only.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/ColorTarget.h"
#include "platform/tween/PathCurve.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenParams.h"

namespace engine {

// What a tween drives.
enum class TweenProperty {
    Position,       // world position
    LocalPosition,  // local position
    LocalAxis,      // one component of the local position
    Rotation,       // world rotation
    LocalRotation,  // local rotation
    LocalScale,
    Color,
    Path,  // world position along a path (and, if asked, the world rotation)
};

// A tween as handed to the manager (Tweens builds these).
struct TweenRequest {
    TweenProperty property = TweenProperty::Position;
    Transform* transform = nullptr;           // every property but Color
    ColorTarget* color = nullptr;             // Color
    std::unique_ptr<ColorTarget> ownedColor;  // Color through functions: `color` points here
    // End value: a point, Euler degrees, a scale (xyz), a colour (rgba), or
    // the axis value (x) of LocalAxis.
    Vector4 to{0};
    int axis = 0;  // LocalAxis: 0 x, 1 y, 2 z
    RotateMode rotateMode = RotateMode::Fast;
    TweenParams params;
    PathParams path;  // Path
};

class TweenManager final : public Subsystem {
  public:
    TweenManager();
    ~TweenManager() override;

    // The current engine's manager, made on first use.
    static TweenManager& Get();

    // Checks and adds a tween; an empty handle (with a logged message) when
    // the descriptor is refused.
    Tween Add(TweenRequest request);

    // Kills every tween whose target is `target` (a transform, a colour
    // target's owner, or a game object for the tweens of its transform);
    // returns how many.
    int KillAll(const Object& target, bool complete);
    int activeCount() const;

    // Tween handle operations.
    bool IsActive(const Tween& t) const;
    bool IsPlaying(const Tween& t) const;
    bool IsComplete(const Tween& t) const;
    float Duration(const Tween& t) const;
    void SetPaused(const Tween& t, bool paused);
    void Kill(const Tween& t, bool complete);

    std::uint32_t serial() const { return serial_; }

  private:
    struct PathState {
        PathCurve curve;
        PathParams params;
        std::vector<float> waypointAt;  // fraction of the length at each point
        float lastProgress = -1;        // below 0: nothing reached yet this cycle
    };
    struct Record {
        std::uint32_t generation = 1;
        bool alive = false;
        TweenProperty property = TweenProperty::Position;
        HandleId target;
        Transform* transform = nullptr;  // valid while `target` resolves
        ColorTarget* color = nullptr;
        std::unique_ptr<ColorTarget> ownedColor;
        Vector4 from{0}, to{0};
        Quaternion startRotation{1, 0, 0, 0};
        int axis = 0;
        RotateMode rotateMode = RotateMode::Fast;
        TweenParams params;
        std::unique_ptr<PathState> path;
        double elapsed = 0;
        float delayLeft = 0;
        float duration = 0;
        int cycle = 0;
        bool started = false;
        bool paused = false;
        bool complete = false;
    };
    using Entry = std::pair<std::uint32_t, std::uint32_t>;  // index, generation

    const Record* Find(const Tween& t) const;
    Record* Find(const Tween& t) { return const_cast<Record*>(std::as_const(*this).Find(t)); }
    bool Alive(std::uint32_t index, std::uint32_t generation) const;
    void RunPass(TweenUpdate which);
    void Advance(std::uint32_t index, double dt);
    void RunCycles(std::uint32_t index);
    void Begin(Record& r);
    bool ApplyAt(std::uint32_t index, float cycleTime);
    void SetValue(Record& r, float p);
    bool ApplyPath(std::uint32_t index, float p, bool backward);
    bool FireWaypoints(std::uint32_t index, float from, float to);
    void Finish(std::uint32_t index);
    void KillAt(std::uint32_t index, bool complete);
    void Free(std::uint32_t index);

    std::uint32_t serial_;
    std::vector<Record> records_;
    std::vector<std::uint32_t> free_;
    std::vector<Entry> lists_[2];  // by TweenUpdate, in order of making
    std::vector<Entry> scratch_;
    int hooks_[2] = {0, 0};
};

}  // namespace engine

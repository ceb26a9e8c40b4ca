/*
 * Keeps tweens in reusable slots and moves them on once per engine update or physics step. Add
 * fills a slot and queues its index and generation; RunPass takes each queued tween through
 * Advance, RunCycles and ApplyAt, which sets the value or walks the path, and Finish ends it.
 * Handles, queue entries and kill lists name a slot by index plus generation, and Free raises the
 * generation so that old references stop matching. Callbacks can add or kill tweens at nearly any
 * point, so records are looked up again by index after one has run, and Alive is asked before
 * going on.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {

// Frame times are floats; summed they may fall a hair short of a cycle's
// end, which must not cost a whole extra frame.
constexpr double kTimeEpsilon = 1e-5;

// Each manager takes the next number and stamps it on its handles, so Find and Kill ignore a
// handle that came from another manager.
std::uint32_t g_nextSerial = 1;

Vector3 Xyz(const Vector4& v) {
    return {v.x, v.y, v.z};
}
Vector4 FromColor(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// An angle difference brought into (-180, 180].
float ShortAngle(float degrees) {
    // For example 350 becomes -10, 540 becomes 180, and -180 becomes 180.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// Serves as the length of a rotation, so a speed applies to the axis that turns furthest: (90,
// -30, 0) gives 90, which at speed 45 lasts 2 seconds.
float LargestComponent(const Vector3& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

}  // namespace

// The hooks capture this, so the destructor has to remove them before the manager goes away.
TweenManager::TweenManager() : serial_(g_nextSerial++) {
    Engine& e = Engine::Get();
    hooks_[0] = e.AddHook(HookPhase::Update, 100, [this] { RunPass(TweenUpdate::Frame); });
    hooks_[1] = e.AddHook(HookPhase::FixedStep, 100, [this] { RunPass(TweenUpdate::FixedStep); });
}

TweenManager::~TweenManager() {
    if (!Engine::HasInstance()) return;
    for (int id : hooks_) Engine::Get().RemoveHook(id);
}

TweenManager& TweenManager::Get() {
    return Engine::Get().Subsystem<TweenManager>();
}

// ----- making -----

Tween TweenManager::Add(TweenRequest request) {
    // The path is checked only for path tweens, and before a slot is taken, so a refused request
    // changes nothing here.
    Result<void> ok = request.params.Check();
    if (ok && request.property == TweenProperty::Path) ok = request.path.Check();
    if (!ok) {
        Log::Error("tween refused: ", ok.error());
        return {};
    }
    const Object* target = nullptr;
    if (request.property == TweenProperty::Color) {
        assert(request.color && "a colour tween needs a colour target");
        target = request.color->colorOwner();
        assert(target && "a colour target that is not an engine object must name its owner");
    } else {
        assert(request.transform && "a transform tween needs a transform");
        target = request.transform;
    }

    // A freed slot is reused before the vector grows. Its generation was raised by Free, so an old
    // handle or queue entry for the same index does not match the new tween.
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
        // Every record can end up on the free list at once; room made here
        // keeps Free, which runs mid-frame, off the heap.
        free_.reserve(records_.capacity());
    }
    Record& r = records_[index];
    r.alive = true;
    r.property = request.property;
    // Liveness is judged by this handle, not by the raw pointers below; for a colour tween it is
    // the colour target's owner.
    r.target = target->handleId();
    r.transform = request.transform;
    r.color = request.color;
    // Moving the unique_ptr leaves the object where it is, so the raw color pointer copied above
    // remains valid.
    r.ownedColor = std::move(request.ownedColor);
    r.to = request.to;
    r.axis = request.axis;
    r.rotateMode = request.rotateMode;
    r.params = std::move(request.params);
    if (request.property == TweenProperty::Path) {
        r.path = std::make_unique<PathState>();
        r.path->params = std::move(request.path);
    }
    r.elapsed = 0;
    r.delayLeft = r.params.delay;
    r.duration = 0;
    r.cycle = 0;
    r.started = false;
    r.paused = !r.params.autoPlay;
    r.complete = false;
    // Appending keeps the list in order of making even when the slot index is a reused, lower one.
    lists_[static_cast<int>(r.params.update)].emplace_back(index, r.generation);
    return Tween(serial_, index, r.generation);
}

// Start values are taken when the tween starts, not when it is made, so a
// delayed tween begins from wherever its object is by then.
void TweenManager::Begin(Record& r) {
    // Besides the start value, each case works out a length in the property's own units, which the
    // last line turns into a duration when the tween is speed-based.
    r.started = true;
    float length = 0;
    switch (r.property) {
        case TweenProperty::Position:
        case TweenProperty::LocalPosition: {
            Vector3 p = r.property == TweenProperty::Position ? r.transform->position()
                                                              : r.transform->localPosition();
            r.from = Vector4(p, 0);
            length = math::Distance(p, Xyz(r.to));
            break;
        }
        case TweenProperty::LocalAxis:
            r.from.x = r.transform->localPosition()[r.axis];
            length = std::fabs(r.to.x - r.from.x);
            break;
        case TweenProperty::Rotation:
        case TweenProperty::LocalRotation: {
            const bool world = r.property == TweenProperty::Rotation;
            r.startRotation = world ? r.transform->rotation() : r.transform->localRotation();
            // In the two adding modes r.to stays an offset, which SetValue scales and combines
            // with startRotation; r.from is not used.
            if (r.rotateMode == RotateMode::WorldAxisAdd ||
                r.rotateMode == RotateMode::LocalAxisAdd) {
                length = LargestComponent(Xyz(r.to));
                break;
            }
            Vector3 from = math::ToEuler(r.startRotation);
            Vector3 delta = Xyz(r.to) - from;
            // From 350 to 10 the raw difference is -340. Fast shortens it to 20 and r.to becomes
            // 370, so plain interpolation turns 20 degrees forward; FastBeyond360 keeps -340 and
            // turns back the long way.
            if (r.rotateMode == RotateMode::Fast)
                delta = {ShortAngle(delta.x), ShortAngle(delta.y), ShortAngle(delta.z)};
            r.from = Vector4(from, 0);
            r.to = Vector4(from + delta, 0);
            length = LargestComponent(delta);
            break;
        }
        case TweenProperty::LocalScale:
            r.from = Vector4(r.transform->localScale(), 0);
            length = math::Distance(Xyz(r.from), Xyz(r.to));
            break;
        case TweenProperty::Color:
            r.from = FromColor(r.color->GetColor());
            length = glm::length(r.to - r.from);
            break;
        case TweenProperty::Path: {
            PathState& ps = *r.path;
            std::vector<Vector3> points;
            points.reserve(ps.params.points.size() + 1);
            // The current position goes in as point 0, which shifts the given points up by one;
            // waypoint callbacks receive these shifted indices.
            points.push_back(r.transform->position());
            points.insert(points.end(), ps.params.points.begin(), ps.params.points.end());
            ps.curve.Build(points, ps.params.type, ps.params.resolution);
            length = ps.curve.length();
            ps.waypointAt.resize(points.size());
            // On a path of zero length every point gets fraction 0, avoiding a division by zero;
            // all of them are then passed in the first step, which starts from -1.
            for (int i = 0; i < ps.curve.pointCount(); ++i)
                ps.waypointAt[static_cast<std::size_t>(i)] =
                    length > 0 ? ps.curve.DistanceOfPoint(i) / length : 0;
            break;
        }
    }
    // A length of 10 at speed 4 gives 2.5 seconds. A speed-based tween already at its goal gets
    // duration 0, which RunCycles handles separately.
    r.duration = r.params.speed > 0 ? length / r.params.speed : r.params.duration;
}

// ----- advancing -----

void TweenManager::RunPass(TweenUpdate which) {
    auto& list = lists_[static_cast<int>(which)];
    const double dt = Time::deltaTime();
    if (dt > 0) {
        // Only the tweens there when the pass began; the list may grow (and
        // move) under callbacks, so it is indexed afresh each time.
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Copied by value, because a callback inside Advance may make the list reallocate.
            const auto [index, generation] = list[i];
            if (!Alive(index, generation)) continue;
            const Record& r = records_[index];
            if (r.paused || r.complete) continue;
            Advance(index, dt);
        }
    }
    // Dead entries are dropped only after the loop, since removing them during it would shift the
    // ones still to be visited. This runs even when dt is 0.
    std::erase_if(list, [this](const Entry& e) { return !Alive(e.first, e.second); });
}

void TweenManager::Advance(std::uint32_t index, double dt) {
    Record& r = records_[index];
    if (!Object::Resolve(r.target)) {
        // The target died: the tween ends with it, calling nothing.
        Free(index);
        return;
    }
    // Time left over from the delay goes into the tween. With a delay of 0.03 and steps of 0.02,
    // the first step leaves 0.01, and the second starts the tween with dt = 0.01.
    if (r.delayLeft > 0) {
        r.delayLeft -= static_cast<float>(dt);
        if (r.delayLeft > 0) return;
        dt = -r.delayLeft;
        r.delayLeft = 0;
    }
    if (!r.started) Begin(r);
    r.elapsed += dt;
    RunCycles(index);
}

// Plays out the elapsed time one cycle after another. With duration 1, loops 3 and elapsed 2.5,
// the end values of two cycles are applied and the third stands at 0.5. Applying each end value
// means a long frame still passes the waypoints of the cycles it runs through.
void TweenManager::RunCycles(std::uint32_t index) {
    const std::uint32_t generation = records_[index].generation;
    for (;;) {
        Record& r = records_[index];
        if (r.duration > 0 && r.elapsed + kTimeEpsilon < r.duration) {
            ApplyAt(index, static_cast<float>(r.elapsed / r.duration));
            return;
        }
        // This cycle is over: show its end value, then finish or go round.
        if (!ApplyAt(index, 1)) return;
        Record& rr = records_[index];
        // With loops at -1 this is never true, so the tween goes round until it is killed.
        const bool last = rr.params.loops >= 0 && rr.cycle + 1 >= rr.params.loops;
        if (last) {
            Finish(index);
            return;
        }
        ++rr.cycle;
        // The remainder carries into the next cycle. It can be slightly negative when the epsilon
        // ended the cycle early, hence the floor at 0.
        rr.elapsed = rr.duration > 0 ? std::max(0.0, rr.elapsed - rr.duration) : 0;
        // A restarted path reaches its start (point 0) again.
        if (rr.path && rr.params.loopType == LoopType::Restart) rr.path->lastProgress = -1;
        // A cycle of no time goes round once an update, not endlessly.
        if (rr.duration <= 0 || !Alive(index, generation)) return;
    }
}

// Shows the value at `cycleTime` (0 to 1) of the current cycle; false when
// a callback on the way killed the tween.
bool TweenManager::ApplyAt(std::uint32_t index, float cycleTime) {
    Record& r = records_[index];
    // Cycles count from 0, so the odd ones run back. A quarter of the way through cycle 1 the ease
    // is evaluated at 0.75, and at the end of that cycle at 0.
    const bool backward = r.params.loopType == LoopType::Yoyo && r.cycle % 2 == 1;
    // Backward cycles play time in reverse, ease included.
    const float p = EvaluateEase(r.params.ease, backward ? 1 - cycleTime : cycleTime);
    if (r.property == TweenProperty::Path) return ApplyPath(index, p, backward);
    SetValue(r, p);
    return true;
}

void TweenManager::SetValue(Record& r, float p) {
    Transform* t = r.transform;
    // p is not clamped, so an ease that overshoots carries the value past its end; colours and
    // paths are limited separately.
    const Vector4 v = r.from + (r.to - r.from) * p;
    switch (r.property) {
        case TweenProperty::Position:
            t->SetPosition(Xyz(v));
            break;
        case TweenProperty::LocalPosition:
            t->SetLocalPosition(Xyz(v));
            break;
        case TweenProperty::LocalAxis: {
            // The position is read afresh and one axis replaced, so tweens on different axes of
            // the same transform can run together.
            Vector3 lp = t->localPosition();
            lp[r.axis] = v.x;
            t->SetLocalPosition(lp);
            break;
        }
        case TweenProperty::Rotation:
        case TweenProperty::LocalRotation: {
            // The angles are scaled before they become a quaternion, so an added 720 degrees
            // really turns twice; interpolating between two quaternions would lose the full turns.
            // The added rotation multiplies on the left for world axes and on the right for the
            // object's own.
            Quaternion q;
            if (r.rotateMode == RotateMode::WorldAxisAdd)
                q = math::Euler(Xyz(r.to) * p) * r.startRotation;
            else if (r.rotateMode == RotateMode::LocalAxisAdd)
                q = r.startRotation * math::Euler(Xyz(r.to) * p);
            else
                q = math::Euler(Xyz(v));
            q = glm::normalize(q);
            if (r.property == TweenProperty::Rotation)
                t->SetRotation(q);
            else
                t->SetLocalRotation(q);
            break;
        }
        case TweenProperty::LocalScale:
            t->SetLocalScale(Xyz(v));
            break;
        case TweenProperty::Color: {
            // Colours stay in range even under eases that overshoot.
            const Vector4 c = glm::clamp(v, Vector4(0), Vector4(1));
            r.color->SetColor(Color(c.r, c.g, c.b, c.a));
            break;
        }
        case TweenProperty::Path:
            assert(false && "paths are applied by ApplyPath");
            break;
    }
}

bool TweenManager::ApplyPath(std::uint32_t index, float p, bool backward) {
    Record& r = records_[index];
    PathState& ps = *r.path;
    // An overshooting ease is held at the ends of the path: p = 1.1 gives 1.
    const float progress = math::Clamp01(p);
    const float length = ps.curve.length();
    const Vector3 pos = ps.curve.PointAtDistance(progress * length);
    r.transform->SetPosition(pos);

    Vector3 dir{0};
    if (ps.params.lookAt) {
        dir = *ps.params.lookAt - pos;
    } else if (ps.params.lookAhead > 0) {
        // Going backward, the point looked at lies toward the start, so the object faces the way
        // it travels.
        const float step = backward ? -ps.params.lookAhead : ps.params.lookAhead;
        dir = ps.curve.PointAtDistance(math::Clamp01(progress + step) * length) - pos;
        // At the far end there is nothing ahead: keep heading as we came.
        if (math::SqrMagnitude(dir) < 1e-10f)
            dir = pos - ps.curve.PointAtDistance(math::Clamp01(progress - step) * length);
    }
    // With no usable direction, for example when neither look option is set, the rotation is left
    // as it is.
    if (math::SqrMagnitude(dir) > 1e-10f) r.transform->SetRotation(math::LookRotation(dir));

    const float last = ps.lastProgress;
    // Stored before the callbacks run, because one of them may kill the tween and free ps with it.
    ps.lastProgress = progress;
    return FireWaypoints(index, last, progress);
}

// Calls the waypoint callback for every point passed going from `from` to
// `to` (fractions of the length): forward (from, to], backward [to, from).
bool TweenManager::FireWaypoints(std::uint32_t index, float from, float to) {
    const std::uint32_t generation = records_[index].generation;
    if (!records_[index].path->params.onWaypoint || from == to) return true;
    const int count = static_cast<int>(records_[index].path->waypointAt.size());
    // Direction comes from the progress itself, not from the loop, so an ease that swings back can
    // pass a point again.
    const bool forward = to > from;
    for (int k = 0; k < count; ++k) {
        // Backward, the points are visited from last to first, so callbacks come in the order of
        // travel.
        const int i = forward ? k : count - 1 - k;
        const float w = records_[index].path->waypointAt[static_cast<std::size_t>(i)];
        // Leaving out the starting end keeps a point from firing twice: a point at 0.5 fires on a
        // step from 0.4 to 0.5 but not on the next, from 0.5 to 0.6. Likewise a yoyo fires its
        // last point once at the turn. The initial -1 lets point 0 fire.
        const bool passed = forward ? (w > from && w <= to) : (w >= to && w < from);
        if (!passed) continue;
        // Copied: the callback may kill the tween, or make tweens that move the records.
        TweenCallback cb = records_[index].path->params.onWaypoint;
        cb.Call(i);
        if (!Alive(index, generation)) return false;
    }
    return true;
}

void TweenManager::Finish(std::uint32_t index) {
    Record& r = records_[index];
    r.complete = true;
    // Moved out because Free resets params, and the callback must outlive that. Freeing comes
    // before the call, so the callback finds the tween already gone and may reuse its slot. With
    // autoKill off the record stays, and its complete flag keeps it from finishing again.
    TweenCallback cb = std::move(r.params.onComplete);
    if (r.params.autoKill) Free(index);
    cb.Call();
}

// ----- killing -----

void TweenManager::KillAt(std::uint32_t index, bool complete) {
    Record& r = records_[index];
    // A tween that has already completed, or whose target is gone, is just freed, with no
    // callback.
    if (!complete || r.complete || !Object::Resolve(r.target)) {
        Free(index);
        return;
    }
    const std::uint32_t generation = r.generation;
    // A tween still in its delay begins now, so that it has start values and, for a path, a curve
    // to apply.
    if (!r.started) Begin(r);
    // Jumps to the last cycle so the final value is right: a yoyo with 4 loops gets cycle 3, which
    // runs back and ends at the start value. An endless tween ends its current cycle instead.
    if (r.params.loops > 0) r.cycle = r.params.loops - 1;
    if (!ApplyAt(index, 1) || !Alive(index, generation)) return;
    // Forces Finish to free the slot even when the tween was made to stay after completing.
    records_[index].params.autoKill = true;
    Finish(index);
}

// Empties the slot for reuse but leaves its entry in lists_, which a pass may be walking; RunPass
// drops the entry later, when its generation no longer matches.
void TweenManager::Free(std::uint32_t index) {
    Record& r = records_[index];
    r.alive = false;
    ++r.generation;
    r.params = TweenParams{};
    r.path.reset();
    r.ownedColor.reset();
    r.color = nullptr;
    r.transform = nullptr;
    free_.push_back(index);
}

int TweenManager::KillAll(const Object& target, bool complete) {
    HandleId ids[2] = {target.handleId(), {}};
    if (auto* go = dynamic_cast<const GameObject*>(&target)) ids[1] = go->transform().handleId();
    // Matches are gathered before any is killed, so tweens made by completion callbacks are not
    // killed as well.
    scratch_.clear();
    for (std::uint32_t i = 0; i < records_.size(); ++i) {
        const Record& r = records_[i];
        // The index test keeps the default second id from matching when the target is not a game
        // object.
        if (r.alive && (r.target == ids[0] || (ids[1].index != 0 && r.target == ids[1])))
            scratch_.emplace_back(i, r.generation);
    }
    int killed = 0;
    auto killEach = [&](const std::vector<Entry>& due) {
        for (const auto& [index, generation] : due) {
            if (!Alive(index, generation)) continue;  // an earlier completion killed it
            KillAt(index, complete);
            ++killed;
        }
    };
    if (!complete) {
        // Killing without completion runs no tween callback, so scratch_ can be walked directly
        // and no copy is needed.
        killEach(scratch_);
    } else {
        // Completion callbacks may kill tweens themselves, reusing scratch_.
        const std::vector<Entry> due = scratch_;
        killEach(due);
    }
    return killed;
}

// ----- handles -----

bool TweenManager::Alive(std::uint32_t index, std::uint32_t generation) const {
    return index < records_.size() && records_[index].alive &&
           records_[index].generation == generation;
}

// Treats a tween with a dead target as gone even before Advance has freed its slot.
const TweenManager::Record* TweenManager::Find(const Tween& t) const {
    if (t.manager_ != serial_ || !Alive(t.index_, t.generation_)) return nullptr;
    const Record& r = records_[t.index_];
    return Object::Resolve(r.target) ? &r : nullptr;
}

// Counts paused and delayed tweens too, and completed ones that were kept.
int TweenManager::activeCount() const {
    int n = 0;
    for (const Record& r : records_) n += r.alive && Object::Resolve(r.target) ? 1 : 0;
    return n;
}

bool TweenManager::IsActive(const Tween& t) const {
    return Find(t) != nullptr;
}

bool TweenManager::IsPlaying(const Tween& t) const {
    const Record* r = Find(t);
    // A tween waiting out its delay counts as playing.
    return r && !r->paused && !r->complete;
}

bool TweenManager::IsComplete(const Tween& t) const {
    const Record* r = Find(t);
    return r && r->complete;
}

float TweenManager::Duration(const Tween& t) const {
    const Record* r = Find(t);
    if (!r) return 0;
    if (r->started) return r->duration;
    // Before the start a speed-based tween has no known length, so it reports 0. The result covers
    // one cycle, without delay or loops.
    return r->params.speed > 0 ? 0 : r->params.duration;
}

void TweenManager::SetPaused(const Tween& t, bool paused) {
    if (Record* r = Find(t)) r->paused = paused;
}

void TweenManager::Kill(const Tween& t, bool complete) {
    // Uses Alive rather than Find, so a tween whose target has died can still be freed.
    if (t.manager_ == serial_ && Alive(t.index_, t.generation_)) KillAt(t.index_, complete);
}

}  // namespace engine

/*
 * Keeps the queues behind frame hooks, first starts, delayed calls, routines and deferred
 * destruction, and runs each when its phase method is called. The callbacks run here can add or
 * remove entries in the very list being walked, so loops go by index and removal only blanks or
 * marks an entry. Compact drops those entries later and must not run inside any of these loops.
 * Objects that may die while queued are held by Ref or handle and looked up again before use.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <cassert>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Internals.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

// Single point of access to the bookkeeping stored in components and objects. A slot is the
// component's index in an update list, and a negative slot means it is not in that list.
struct ComponentAccess {
    static std::int32_t& updateSlot(Component& c) { return Component::Internal::updateSlot(c); }
    static std::int32_t& fixedSlot(Component& c) { return Component::Internal::fixedSlot(c); }
    static std::uint8_t hooks(const Component& c) { return Component::Internal::hooks(c); }
    static bool& started(Component& c) { return Component::Internal::started(c); }
    static bool started(const Component& c) { return Component::Internal::isStarted(c); }
    static std::uint32_t epoch(const GameObject& o) { return GameObject::Internal::epochOf(o); }
};

Scheduler::Scheduler() {
    updates_.reserve(1024);
    fixed_.reserve(1024);
}

Scheduler::~Scheduler() {
    // The scheduler owns the coroutine frames it took over in Start, so those still suspended are
    // freed here; killed entries have an empty handle.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
}

// ----- update lists -----

void Scheduler::Track(Component& c) {
    std::uint8_t h = ComponentAccess::hooks(c);
    // The slot test stops a second Track from adding a duplicate. With three entries present, the
    // component gets slot 3 and is pushed at index 3.
    if ((h & kHookUpdate) && ComponentAccess::updateSlot(c) < 0) {
        ComponentAccess::updateSlot(c) = static_cast<std::int32_t>(updates_.size());
        updates_.push_back(&c);
    }
    if ((h & kHookFixedUpdate) && ComponentAccess::fixedSlot(c) < 0) {
        ComponentAccess::fixedSlot(c) = static_cast<std::int32_t>(fixed_.size());
        fixed_.push_back(&c);
    }
}

void Scheduler::Untrack(Component& c) {
    if (auto& s = ComponentAccess::updateSlot(c); s >= 0) {
        // Blanked rather than erased: erasing would shift later components away from their
        // recorded slots and upset a loop in progress.
        updates_[static_cast<std::size_t>(s)] = nullptr;
        s = -1;
        updatesDirty_ = true;
    }
    if (auto& s = ComponentAccess::fixedSlot(c); s >= 0) {
        fixed_[static_cast<std::size_t>(s)] = nullptr;
        s = -1;
        updatesDirty_ = true;
    }
}

// Queuing the same component twice is harmless, since RunPendingStarts skips one that has already
// started.
void Scheduler::QueueStart(Component& c) { pendingStart_.emplace_back(c); }

void Scheduler::RunPendingStarts() {
    // Start may enable more components; loop until nothing new is waiting.
    while (!pendingStart_.empty()) {
        // The swap leaves pendingStart_ empty to collect what Start hooks queue, while the batch
        // being walked stays unchanged.
        startBatch_.swap(pendingStart_);
        for (Ref<Component>& ref : startBatch_) {
            Component* c = ref.get();
            if (!c || ComponentAccess::started(*c)) continue;
            if (!c->isActiveAndEnabled()) continue;  // queued again when it is switched on
            // Set before the call, so a component queued again during its own Start is not started
            // twice.
            ComponentAccess::started(*c) = true;
            c->Start();
        }
        startBatch_.clear();
    }
}

void Scheduler::RunFixedUpdates() {
    // Components added during the loop wait for the next step.
    const std::size_t n = fixed_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = fixed_[i];
        // The entry is null if an earlier hook destroyed the component, and one whose Start has
        // not run yet is passed over.
        if (c && ComponentAccess::started(*c) && c->isActiveAndEnabled()) c->FixedUpdate();
    }
}

void Scheduler::RunUpdates() {
    const std::size_t n = updates_.size();
    // Indexed because a hook that adds a component may reallocate the vector, which would
    // invalidate iterators.
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updates_[i];
        if (c && ComponentAccess::started(*c) && c->isActiveAndEnabled()) c->Update();
    }
}

void Scheduler::Compact() {
    if (updatesDirty_) {
        // Slides live entries down in order and rewrites their slots: from [A, null, C], C moves
        // from index 2 to 1 and its slot becomes 1.
        auto compact = [](std::vector<Component*>& list, auto slot) {
            std::size_t w = 0;
            for (std::size_t r = 0; r < list.size(); ++r) {
                if (!list[r]) continue;
                slot(*list[r]) = static_cast<std::int32_t>(w);
                list[w++] = list[r];
            }
            list.resize(w);
        };
        compact(updates_, [](Component& c) -> std::int32_t& { return ComponentAccess::updateSlot(c); });
        compact(fixed_, [](Component& c) -> std::int32_t& { return ComponentAccess::fixedSlot(c); });
        updatesDirty_ = false;
    }
    std::erase_if(invokes_, [](const Invoke& i) { return i.cancelled || !i.owner; });
    std::erase_if(routines_, [](const RoutineEntry& r) { return r.dead; });
}

// ----- delayed calls -----

void Scheduler::AddInvoke(Component& owner, std::string_view method, double delay, double repeat) {
    // The name is resolved once, here, so a bad one is reported at the call and each firing needs
    // no lookup.
    const MethodInfo* m = owner.type() ? owner.type()->FindMethod(method) : nullptr;
    if (!m) {
        Log::Warn("Invoke: no method ", method, " on ", owner.type() ? owner.type()->name : "an unregistered type");
        return;
    }
    if (m->arg != ArgKind::None) {
        Log::Warn("Invoke: ", owner.type()->name, ".", method, " takes an argument and cannot be invoked");
        return;
    }
    double now = Time::timeAsDouble();
    // Due times are in scaled game time, so a time scale of 0 holds them back. At time 10 a delay
    // of 2 is due at 12, and a negative delay counts as 0.
    invokes_.push_back(
        Invoke{Ref<Component>(owner), m, now + std::max(0.0, delay), repeat, ++invokeSeq_, false});
}

void Scheduler::CancelInvokes(const Component& owner, std::string_view method, bool all) {
    // Only marked, because RunDueInvokes may be holding indexes into this vector; a call cancelled
    // by an earlier one in the same pass is then skipped.
    for (Invoke& i : invokes_)
        if (i.owner.get() == &owner && (all || i.method->name == method)) i.cancelled = true;
}

bool Scheduler::HasInvoke(const Component& owner, std::string_view method, bool any) const {
    // A one-time call is marked cancelled before it runs, so it does not find itself here, while a
    // repeating one does.
    for (const Invoke& i : invokes_)
        if (!i.cancelled && i.owner.get() == &owner && (any || i.method->name == method))
            return true;
    return false;
}

void Scheduler::RunDueInvokes(double now) {
    // A repeating call fires at most once a frame, however long the frame.
    dueScratch_.clear();
    // The due set is fixed before anything runs, so calls added by a callback wait for the next
    // pass. The small tolerance absorbs rounding in summed times.
    for (std::size_t i = 0; i < invokes_.size(); ++i)
        if (!invokes_[i].cancelled && invokes_[i].due <= now + 1e-9) dueScratch_.push_back(i);
    std::sort(dueScratch_.begin(), dueScratch_.end(), [this](std::size_t a, std::size_t b) {
        const Invoke &x = invokes_[a], &y = invokes_[b];
        // Equal due times fall back to the order of the Invoke calls.
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    for (std::size_t idx : dueScratch_) {
        Invoke& inv = invokes_[idx];  // stable: calls only append
        if (inv.cancelled) continue;
        Component* c = inv.owner.get();
        if (!c) {
            inv.cancelled = true;
            continue;
        }
        if (inv.repeat < 0) {
            inv.cancelled = true;
        } else {
            // Keeps the original rhythm when it can: due 2.0, repeat 0.5 and now 2.1 give 2.5. At
            // now 3.2 that is already past, so the next is 3.7 and the missed firings are dropped.
            // The floor keeps a repeat of 0 moving forward.
            inv.due += std::max(inv.repeat, 1e-6);
            if (inv.due <= now) inv.due = now + std::max(inv.repeat, 1e-6);
        }
        // Read before the call, which may append to invokes_ and leave inv dangling; inv must not
        // be used after it.
        const MethodInfo* m = inv.method;
        m->call(*c, Arg{});
    }
}

// ----- routines -----

RoutineId Scheduler::Start(Component& owner, Routine routine) {
    RoutineEntry r{routine.release(), Ref<Component>(owner), ComponentAccess::epoch(owner.gameObject()),
                   WaitKind::NextFrame, 0, 0, ++routineSeq_, false};
    RoutineId id{r.id};
    // Runs to its first wait before Start returns. The entry is still a local, as a nested Start
    // may append to routines_; a routine that finishes here is never listed.
    r.handle.resume();
    if (FileWait(r)) routines_.push_back(r);
    return id;
}

bool Scheduler::FileWait(RoutineEntry& r) {
    // A finished routine's frame is freed here and its handle cleared, leaving the caller to drop
    // the entry.
    if (r.handle.done()) {
        r.handle.destroy();
        r.handle = {};
        return false;
    }
    auto& p = r.handle.promise();
    r.wait = p.wait;
    std::uint64_t frame = static_cast<std::uint64_t>(Time::frameCount());
    switch (p.wait) {
        case WaitKind::Seconds:
            r.wake = Time::timeAsDouble() + p.seconds;
            // Even a wait of 0 seconds takes at least one frame.
            r.ready = frame + 1;
            break;
        case WaitKind::Realtime:
            r.wake = Time::unscaledTimeAsDouble() + p.seconds;
            r.ready = frame + 1;
            break;
        case WaitKind::NextFrame: r.ready = frame + 1; break;
        // Filed during step 7, this waits for step 8.
        case WaitKind::FixedUpdate: r.ready = stepsStarted_ + 1; break;
        // Filed during frame 40's update it resumes at the end of frame 40; filed in the
        // end-of-frame phase itself, it waits for frame 41.
        case WaitKind::EndOfFrame: r.ready = inEndOfFrame_ ? frame + 1 : frame; break;
    }
    return true;
}

void Scheduler::Kill(RoutineEntry& r) {
    if (r.handle) r.handle.destroy();
    // Cleared so that nothing destroys the frame twice; the entry stays until Compact to keep
    // indexes valid.
    r.handle = {};
    r.dead = true;
}

void Scheduler::Stop(const Component* owner, RoutineId id) {
    // Owner and id must both match, so an id from another component stops nothing.
    for (RoutineEntry& r : routines_)
        if (!r.dead && r.owner.get() == owner && (!id || r.id == id.value)) Kill(r);
}

void Scheduler::ResumeRoutines(WaitKind phase) {
    const std::uint64_t frame = static_cast<std::uint64_t>(Time::frameCount());
    const double now = Time::timeAsDouble(), real = Time::unscaledTimeAsDouble();
    // Routines started while resuming wait for a later phase: walk the
    // entries present now only, by index (resuming may append).
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& r = routines_[i];
        if (r.dead) continue;
        Component* c = r.owner.get();
        // Checked in every phase, due or not. The test looks at the object's activity and epoch,
        // not at the component's own enabled flag.
        if (!c || ComponentAccess::epoch(c->gameObject()) != r.epoch || !c->gameObject().activeInHierarchy()) {
            Kill(routines_[i]);
            continue;
        }
        bool due = false;
        // Timed waits have no phase of their own and are polled in the NextFrame phase. Waiting
        // 0.5 s from time 3.0 in frame 90 resumes in the first such phase from frame 91 on where
        // time has reached 3.5.
        switch (r.wait) {
            case WaitKind::NextFrame: due = phase == WaitKind::NextFrame && frame >= r.ready; break;
            case WaitKind::Seconds: due = phase == WaitKind::NextFrame && frame >= r.ready && now + 1e-9 >= r.wake; break;
            case WaitKind::Realtime: due = phase == WaitKind::NextFrame && frame >= r.ready && real + 1e-9 >= r.wake; break;
            case WaitKind::FixedUpdate: due = phase == WaitKind::FixedUpdate && stepsStarted_ >= r.ready; break;
            case WaitKind::EndOfFrame: due = phase == WaitKind::EndOfFrame && frame >= r.ready; break;
        }
        if (!due) continue;
        // Copied out because r may dangle once the routine runs and starts others.
        Routine::Handle h = r.handle;
        h.resume();
        RoutineEntry& again = routines_[i];  // the vector may have grown
        if (again.dead) continue;            // stopped from inside
        if (!FileWait(again)) again.dead = true;
    }
}

// ----- destruction -----

void Scheduler::QueueDestroy(Object& target, bool isObject, double at) {
    // A handle is stored, not a pointer, so a target destroyed earlier by another route is noticed
    // when the entry comes due.
    destroys_.push_back(PendingDestroy{target.handleId(), isObject, at});
}

bool Scheduler::RunDestructions(double now) {
    bool any = false;
    // Destroy hooks may queue more; those due now go in the same frame.
    for (std::size_t i = 0; i < destroys_.size(); ++i) {
        if (destroys_[i].at > now + 1e-9) continue;
        // Copied and blanked before destroying, since hooks may queue more and reallocate the
        // vector.
        PendingDestroy d = destroys_[i];
        destroys_[i].at = -1;  // mark done
        destroys_[i].target = {};
        Object* o = Object::Resolve(d.target);
        if (!o) continue;
        any = true;
        // The flag picks the cast, so it must match the target's real type.
        if (d.isObject)
            Lifecycle::DestroyNow(*static_cast<GameObject*>(o));
        else
            Lifecycle::DestroyNow(*static_cast<Component*>(o));
    }
    // Index 0 marks the entries handled above; those with a later time stay queued.
    std::erase_if(destroys_, [](const PendingDestroy& d) { return d.target.index == 0; });
    return any;
}

}  // namespace engine

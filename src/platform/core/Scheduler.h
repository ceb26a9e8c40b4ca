#pragma once
// The engine's lists of what runs when: frame and step hooks of behaviours,
// components waiting for Start, delayed calls, routines and deferred
// destruction. Owned by the Engine; components reach it through their own
// methods (Invoke, StartCoroutine, ...), never directly.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace engine {

struct MethodInfo;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();

    // Update lists.
    void Track(Component& c);    // called once, after Awake
    void Untrack(Component& c);  // at destruction
    void QueueStart(Component& c);
    void RunPendingStarts();
    void RunFixedUpdates();
    void RunUpdates();

    // Delayed calls.
    void AddInvoke(Component& owner, std::string_view method, double delay, double repeat);
    void CancelInvokes(const Component& owner, std::string_view method, bool all);
    bool HasInvoke(const Component& owner, std::string_view method, bool any) const;
    void RunDueInvokes(double now);

    // Routines.
    RoutineId Start(Component& owner, Routine routine);
    void Stop(const Component* owner, RoutineId id);  // id 0: all of owner
    void ResumeRoutines(WaitKind phase);
    void BeginFixedStep() { ++stepsStarted_; }
    void SetInEndOfFrame(bool on) { inEndOfFrame_ = on; }
    std::size_t routineCount() const { return routines_.size(); }

    // Deferred destruction.
    void QueueDestroy(Object& target, bool isObject, double at);
    // Destroys what is due; returns true when anything was destroyed.
    bool RunDestructions(double now);

    // Compacts lists after removals (end of frame).
    void Compact();

private:
    struct Invoke {
        Ref<Component> owner;
        const MethodInfo* method;  // its name is the one asked for
        double due;
        double repeat;  // < 0: once
        std::uint64_t seq;
        bool cancelled;
    };
    struct RoutineEntry {
        Routine::Handle handle;
        Ref<Component> owner;
        std::uint32_t epoch;
        WaitKind wait;
        double wake;           // Seconds / Realtime
        std::uint64_t ready;   // frame (NextFrame, EndOfFrame) or step (FixedUpdate)
        std::uint64_t id;
        bool dead;
    };
    struct PendingDestroy {
        HandleId target;
        bool isObject;
        double at;
    };
    // Files a routine that just suspended; false when it finished.
    bool FileWait(RoutineEntry& r);
    void Kill(RoutineEntry& r);

    std::vector<Component*> updates_, fixed_;
    bool updatesDirty_ = false;
    std::vector<Ref<Component>> pendingStart_, startBatch_;
    std::vector<Invoke> invokes_;
    std::vector<std::size_t> dueScratch_;
    std::uint64_t invokeSeq_ = 0;
    std::vector<RoutineEntry> routines_;
    std::uint64_t routineSeq_ = 0;
    std::uint64_t stepsStarted_ = 0;
    bool inEndOfFrame_ = false;
    std::vector<PendingDestroy> destroys_;
};

}  // namespace engine

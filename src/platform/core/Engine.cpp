/*
 * Carries an engine from construction through its frames to teardown. Tick advances the clocks,
 * then alternates scheduler work with hook passes, spending scaled time in fixed steps on the way.
 * Hook lists hold still while a pass runs: additions wait in addedHooks_ and removals are only
 * flagged, until the outermost pass ends and PruneHooks applies both. The Destroy functions merely
 * queue their target, and Tick carries out what is due after the updates and before a scene
 * change.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "platform/assets/ContentRoots.h"
#include "platform/assets/Resources.h"
#include "platform/core/Internals.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/store/SettingsStore.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

// Slots are numbered per process, not per engine: a type keeps its slot when a later engine is
// made, so that engine's table can have empty entries below it.
std::size_t detail::NextSubsystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
}

Engine::Engine(EngineConfig config) {
    assert(!g_current && "one engine at a time");
    // Set before the members are built, so their constructors can already reach this engine
    // through Get().
    g_current = this;
    active_ = std::make_unique<Scene>("Untitled");
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    templates_ = std::make_unique<Scene>("Templates");
    content_ = std::make_unique<ContentRoots>(std::move(config.contentRoots));
    scheduler_ = std::make_unique<Scheduler>();
    resources_ = std::make_unique<Resources>(*content_);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // Objects first, so their disable and destroy hooks can still reach
    // the subsystems; then the subsystems, newest first.
    Lifecycle::DestroyAll(*active_);
    Lifecycle::DestroyAll(*persistent_);
    scenes_.reset();
    resources_.reset();
    Lifecycle::DestroyAll(*templates_);
    // Each leaves the table before it dies, as its destructor may look for
    // the others.
    for (auto it = subsystemOrder_.rbegin(); it != subsystemOrder_.rend(); ++it) {
        std::unique_ptr<engine::Subsystem> dying = std::move(subsystems_[*it]);
        dying.reset();
    }
    subsystemOrder_.clear();
    subsystems_.clear();
    // Kept until the objects and subsystems are gone, since their destructors may still call
    // scheduler().
    scheduler_.reset();
    tags_.clear();
    g_current = nullptr;
}

Engine& Engine::Get() {
    // Calling this without an engine breaks a precondition; code that may run before or after one
    // exists asks HasInstance() first.
    assert(g_current && "no engine");
    return *g_current;
}

bool Engine::HasInstance() { return g_current != nullptr; }

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* o = owned.get();
    // A child joins its parent's scene, which need not be the active one. The parent must already
    // be placed in a scene, as the pointer is dereferenced.
    Scene& scene = parent ? *parent->gameObject().scene() : *active_;
    Scene::Internal::objects(scene).push_back(std::move(owned));
    Lifecycle::Place(*o, scene);
    if (parent) o->transform().SetParent(parent, false);
    // Comes after parenting, so the active state is worked out from the final place in the
    // hierarchy.
    Lifecycle::RefreshActive(*o);
    return o;
}

int Engine::AddHook(HookPhase phase, int order, std::function<void()> fn) {
    // Hooks and active listeners draw from the same counter, so an id belongs to one or the other
    // and a mixed-up removal matches nothing.
    int id = nextHookId_++;
    Hook h{id, order, std::move(fn)};
    // A hook added while hooks run (a subsystem made on first use from a
    // callback) starts with the next pass, so the running list never moves.
    if (hooksRunning_ > 0) {
        addedHooks_.emplace_back(phase, std::move(h));
        return id;
    }
    InsertHook(phase, std::move(h));
    return id;
}

void Engine::InsertHook(HookPhase phase, Hook h) {
    auto& list = hooks_[static_cast<int>(phase)];
    // upper_bound puts a new hook behind those of equal order, so ties run in the order they were
    // added: with 100, 200, 200 in the list, another 200 goes to index 3 and another 100 to index
    // 1.
    auto pos = std::upper_bound(list.begin(), list.end(), h.order, [](int o, const Hook& x) { return o < x.order; });
    list.insert(pos, std::move(h));
}

void Engine::RemoveHook(int id) {
    // Waiting hooks can be erased at once, because no pass walks this list.
    std::erase_if(addedHooks_, [id](const auto& p) { return p.second.id == id; });
    // Only flagged here: the hook may be removing itself, and erasing it would destroy the
    // function while it runs and shift the entries a pass is stepping through.
    for (auto& list : hooks_)
        for (Hook& h : list)
            if (h.id == id) h.removed = true;
    if (hooksRunning_ == 0) PruneHooks();
}

void Engine::PruneHooks() {
    for (auto& list : hooks_) std::erase_if(list, [](const Hook& h) { return h.removed; });
    for (auto& [phase, h] : addedHooks_) InsertHook(phase, std::move(h));
    addedHooks_.clear();
}

int Engine::AddActiveListener(std::function<void(GameObject&)> fn) {
    int id = nextHookId_++;
    activeListeners_.emplace_back(id, std::move(fn));
    return id;
}

void Engine::RemoveActiveListener(int id) {
    std::erase_if(activeListeners_, [id](auto& p) { return p.first == id; });
}

void Engine::RunHooks(HookPhase phase) {
    auto& list = hooks_[static_cast<int>(phase)];
    ++hooksRunning_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!list[i].removed) list[i].fn();
    // A hook may start another pass, so the count must fall to zero before the lists change. The
    // checks skip the pruning when nothing was added or removed.
    if (--hooksRunning_ == 0 && (!addedHooks_.empty() || HasRemovedHooks())) PruneHooks();
}

bool Engine::HasRemovedHooks() const {
    for (auto& list : hooks_)
        for (const Hook& h : list)
            if (h.removed) return true;
    return false;
}

void Engine::SetSettings(std::unique_ptr<SettingsStore> store) {
    settings_ = std::move(store);
    if (settings_) {
        // The callback belongs to the store, so it has to be installed again on each new one.
        // Passing null just drops the current store.
        settings_->onWrite = [](std::string_view key, int value) {
            Trace::Get().Emit("setting", {{"key", std::string(key)}, {"value", value}});
        };
    }
}

void Engine::RequestQuit() {
    if (!quitRequested_) Trace::Get().Emit("quit");
    // Stays set once requested; repeated requests add no further trace event.
    quitRequested_ = true;
}

void Engine::FixedStep() {
    inFixedStep_ = true;
    // Advanced before the callbacks, so everything in this step sees the time at the step's end.
    fixedTime_ += Time::kFixedDeltaTime;
    scheduler_->BeginFixedStep();
    scheduler_->RunPendingStarts();
    scheduler_->RunFixedUpdates();
    RunHooks(HookPhase::FixedStep);
    scheduler_->ResumeRoutines(WaitKind::FixedUpdate);
    inFixedStep_ = false;
}

void Engine::Tick(double unscaledDelta) {
    ++frameCount_;
    unscaledDelta_ = static_cast<float>(unscaledDelta);
    unscaledTime_ += unscaledDelta;

    // 1. Input.
    RunHooks(HookPhase::FrameBegin);
    // 2. Start.
    scheduler_->RunPendingStarts();
    // 3. Physics steps.
    // A frame that fell far behind (a hitch, a debugger stop) advances game
    // time by at most the step budget rather than spiralling.
    const double scaled =
        std::min(unscaledDelta * timeScale_, double(Time::kFixedDeltaTime) * Time::kMaxStepsPerFrame);
    accumulator_ += scaled;
    int steps = 0;
    // With steps of 0.02 s, a 0.05 s frame runs two and leaves 0.01 s; the next such frame starts
    // from 0.06 s and runs three. The small tolerance keeps a sum that rounding left just short of
    // a step from losing it until the next frame.
    while (accumulator_ + 1e-9 >= Time::kFixedDeltaTime && steps < Time::kMaxStepsPerFrame) {
        accumulator_ -= Time::kFixedDeltaTime;
        FixedStep();
        ++steps;
    }
    // 4. Frame.
    time_ += scaled;
    deltaTime_ = static_cast<float>(scaled);
    // Components added during the physics steps get their Start here, ahead of their first Update.
    scheduler_->RunPendingStarts();
    scheduler_->RunUpdates();
    RunHooks(HookPhase::Update);
    scheduler_->RunDueInvokes(time_);
    scheduler_->ResumeRoutines(WaitKind::NextFrame);
    // 5. Deferred work.
    scheduler_->RunDestructions(time_);
    scenes_->ProcessPending();
    scheduler_->Compact();
    // 6. Drawing, then end of frame.
    scheduler_->SetInEndOfFrame(true);
    RunHooks(HookPhase::EndOfFrame);
    scheduler_->ResumeRoutines(WaitKind::EndOfFrame);
    scheduler_->SetInEndOfFrame(false);
}

// Null is ignored and a negative delay counts as zero. At time 10 a delay of 2.5 gives a due time
// of 12.5. The flag tells the scheduler whether the target is a whole object or a single
// component.
void Destroy(GameObject* object, float delay) {
    if (!object) return;
    Engine& e = Engine::Get();
    e.scheduler().QueueDestroy(*object, true, Time::timeAsDouble() + std::max(0.0f, delay));
}

void Destroy(Component* component, float delay) {
    if (!component) return;
    Engine& e = Engine::Get();
    e.scheduler().QueueDestroy(*component, false, Time::timeAsDouble() + std::max(0.0f, delay));
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Works on the root, so passing a child keeps its entire hierarchy, not just that branch.
    Transform& root = object->transform().root();
    Lifecycle::MoveToScene(root.gameObject(), Engine::Get().persistentScene());
}

}  // namespace engine

#pragma once
// The engine: objects, scenes, time, schedulers and the frame. One engine is
// current at a time (tests make a fresh one per case); the static helpers
// (Time, GameObject::FindWithTag, Instantiate, ...) act on it.
//
// One frame, Tick(dt), in this order:
//  1. FrameBegin hooks (input backends update sticks and buttons, UI clicks).
//  2. Start of components that have not started.
//  3. Physics steps: scaled time is accumulated and spent in steps of
//     exactly 0.02 s, at most 8 a frame. Each step: FixedUpdate of every
//     switched-on behaviour (creation order), then FixedStep hooks by order
//     (tweens 100, navigation 200, physics world and contacts 300), then
//     routines waiting for the physics step.
//  4. Update of every switched-on behaviour, Update hooks by order (tweens
//     100, animation 200), due delayed calls, due routines.
//  5. Deferred work: destructions, then a scene change.
//  6. EndOfFrame hooks (drawing), then routines waiting for the end of frame.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

class ContentRoots;
class Resources;
class SceneManager;
class SettingsStore;
class Scheduler;

// Engine-wide services that live as long as the engine (physics world,
// navigation, tweens, ...). Made on first use, destroyed after every object.
class Subsystem {
public:
    virtual ~Subsystem() = default;
};

enum class HookPhase { FrameBegin, FixedStep, Update, EndOfFrame };

struct EngineConfig {
    // Content roots searched in order (e.g. the source content, then the
    // generated assets). Empty: no content (tests that build scenes in code).
    std::vector<std::filesystem::path> contentRoots;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool HasInstance();

    // Runs one frame of `unscaledDelta` seconds of the run's clock.
    void Tick(double unscaledDelta);

    // A new, active, empty object in the active scene (under `parent` if given).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    Scene& templateScene() { return *templates_; }

    // Calls `fn` at `phase` every frame (or step), lower orders first.
    int AddHook(HookPhase phase, int order, std::function<void()> fn);
    void RemoveHook(int id);

    template <class S>
    S& Subsystem();
    template <class S>
    S* FindSubsystem() const;

    ContentRoots& content() { return *content_; }
    Resources& resources() { return *resources_; }
    SceneManager& scenes() { return *scenes_; }
    Scheduler& scheduler() { return *scheduler_; }

    // The stored settings, when the program has opened a store.
    SettingsStore* settings() const { return settings_.get(); }
    void SetSettings(std::unique_ptr<SettingsStore> store);

    // Called after an object's activeSelf changed (the UI traces shown/hidden).
    int AddActiveListener(std::function<void(GameObject&)> fn);
    void RemoveActiveListener(int id);

    // The game asked to quit; the program ends its loop after this frame.
    void RequestQuit();
    bool quitRequested() const { return quitRequested_; }

    struct Internal;

private:
    friend struct Internal;
    friend class Time;
    void RunHooks(HookPhase phase);
    void FixedStep();

    std::unique_ptr<Scene> active_, persistent_, templates_;
    std::unique_ptr<ContentRoots> content_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<SettingsStore> settings_;
    // By slot (see detail::SubsystemSlot); empty where a type has none yet.
    std::vector<std::unique_ptr<engine::Subsystem>> subsystems_;
    std::vector<std::size_t> subsystemOrder_;  // slots, oldest first

    struct Hook {
        int id;
        int order;
        std::function<void()> fn;
        bool removed = false;
    };
    void InsertHook(HookPhase phase, Hook h);
    void PruneHooks();
    bool HasRemovedHooks() const;
    std::vector<Hook> hooks_[4];
    std::vector<std::pair<HookPhase, Hook>> addedHooks_;
    int hooksRunning_ = 0;
    std::vector<std::pair<int, std::function<void(GameObject&)>>> activeListeners_;

    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>> tags_;
    int nextHookId_ = 1;

    // Time.
    double unscaledTime_ = 0, time_ = 0, fixedTime_ = 0, accumulator_ = 0;
    float deltaTime_ = 0, unscaledDelta_ = 0, timeScale_ = 1;
    int frameCount_ = 0;
    bool inFixedStep_ = false;
    bool quitRequested_ = false;
};

// Copies `original` (a live object or a prefab template) with its children
// into the active scene; Awake and OnEnable run at once for active parts.
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// Destroys at the end of the frame (or after `delay` seconds of scaled time).
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
// Keeps a root object (and its children) across scene loads.
void DontDestroyOnLoad(GameObject* object);

namespace detail {
std::size_t NextSubsystemSlot();
// Subsystems are looked up many times a frame: each type gets a fixed slot
// in the engine's table, rather than a hash of its type name every time.
template <class S>
std::size_t SubsystemSlot() {
    static const std::size_t slot = NextSubsystemSlot();
    return slot;
}
}  // namespace detail

template <class S>
S& Engine::Subsystem() {
    const std::size_t slot = detail::SubsystemSlot<S>();
    if (slot < subsystems_.size() && subsystems_[slot]) return static_cast<S&>(*subsystems_[slot]);
    // Its constructor may make other subsystems (and grow the table) first.
    auto s = std::make_unique<S>();
    S& ref = *s;
    if (slot >= subsystems_.size()) subsystems_.resize(slot + 1);
    subsystemOrder_.push_back(slot);
    subsystems_[slot] = std::move(s);
    return ref;
}

template <class S>
S* Engine::FindSubsystem() const {
    const std::size_t slot = detail::SubsystemSlot<S>();
    return slot < subsystems_.size() ? static_cast<S*>(subsystems_[slot].get()) : nullptr;
}

}  // namespace engine

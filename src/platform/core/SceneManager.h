#pragma once
// Scene changes. A load replaces the active scene at the end of the frame:
// every object not kept with DontDestroyOnLoad is destroyed, then the new
// scene's objects are placed and woken. A background load builds the scene
// first and reports a progress that stays at 0.9 while its activation is
// held; it completes in the frame after activation is allowed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/SceneLoader.h"

namespace engine {

class Engine;

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    bool built_ = false;
    bool failed_ = false;
    std::string name_;
    BuiltObjects objects_;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    // The active engine's scene manager.
    static void LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static const std::string& GetActiveSceneName();

    // Loads `scenes/NAME.json` now, replacing the active scene; an error
    // leaves the current scene as it was.
    Result<void> LoadNow(std::string_view name);
    void Request(std::string_view name);
    std::shared_ptr<AsyncOperation> RequestAsync(std::string_view name);

    // Run by the engine after the frame's destructions.
    void ProcessPending();

    // Called with the message when a requested scene fails to load.
    std::function<void(const std::string&)> onLoadError;

private:
    void Activate(const std::string& name, BuiltObjects& objects);
    static bool ValidName(std::string_view name);
    Engine& engine_;
    std::string pending_;
    std::shared_ptr<AsyncOperation> async_;
};

}  // namespace engine

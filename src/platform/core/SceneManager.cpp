/*
 * Swaps the active scene in two stages, taking a request now and doing the work later in
 * ProcessPending. The static calls forward to the running engine's manager, which holds at most
 * one plain request in pending_ and one background load in async_. Both paths check the name,
 * build the objects from the scene's JSON file, and only then go through Activate, so a failed
 * build never touches the current scene.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Internals.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace engine {

void SceneManager::LoadScene(std::string_view name) { Engine::Get().scenes().Request(name); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return Engine::Get().scenes().RequestAsync(name);
}

const std::string& SceneManager::GetActiveSceneName() { return Engine::Get().activeScene().name(); }

// The name becomes part of a file path, so only letters, digits, '_' and '-' pass: "level-2" is
// accepted, "../level" and "menu.json" are not.
bool SceneManager::ValidName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

Result<void> SceneManager::LoadNow(std::string_view name) {
    if (!ValidName(name)) return MakeError("bad scene name '" + std::string(name) + "'");
    auto built = SceneLoader::BuildFile(engine_, "scenes/" + std::string(name) + ".json");
    if (!built) return MakeError(built.error());
    Activate(std::string(name), *built);
    return {};
}

// The latest request before ProcessPending wins; an empty string counts as no request.
void SceneManager::Request(std::string_view name) { pending_ = name; }

std::shared_ptr<AsyncOperation> SceneManager::RequestAsync(std::string_view name) {
    async_ = std::make_shared<AsyncOperation>();
    async_->name_ = name;
    return async_;
}

void SceneManager::ProcessPending() {
    if (!pending_.empty()) {
        // Taken out before loading, so a request made by the new scene's waking objects or by
        // onLoadError survives for the next call.
        std::string name = std::move(pending_);
        pending_.clear();
        if (auto r = LoadNow(name); !r) {
            Log::Error("cannot load scene ", name, ": ", r.error());
            if (onLoadError) onLoadError(r.error());
        }
        return;
    }
    if (!async_) return;
    std::shared_ptr<AsyncOperation> op = async_;
    if (!op->built_) {
        // Built in one go; the progress the game sees then waits at 0.9.
        auto built = ValidName(op->name_)
                         ? SceneLoader::BuildFile(engine_, "scenes/" + op->name_ + ".json")
                         : Result<BuiltObjects>(MakeError("bad scene name '" + op->name_ + "'"));
        if (!built) {
            async_.reset();
            Log::Error("cannot load scene ", op->name_, ": ", built.error());
            if (onLoadError) onLoadError(built.error());
            return;
        }
        op->objects_ = std::move(*built);
        op->built_ = true;
        op->progress_ = 0.9f;
        // Activation waits for a later call even when already allowed, so the game can observe
        // 0.9.
        return;
    }
    if (!op->allowSceneActivation) return;
    // Released and marked done before Activate, so objects woken there see a finished operation
    // and can start another background load.
    async_.reset();
    op->progress_ = 1.0f;
    op->done_ = true;
    Activate(op->name_, op->objects_);
}

void SceneManager::Activate(const std::string& name, BuiltObjects& objects) {
    // Old objects go while their scene still exists; Commit comes last because it needs the new
    // one.
    Lifecycle::DestroyAll(engine_.activeScene());
    auto& active = Engine::Internal::active(engine_);
    active = std::make_unique<Scene>(name);
    Trace::Get().Emit("scene", {{"name", name}});
    SceneLoader::Commit(objects, *active);
}

}  // namespace engine

/*
 * Gives platform code direct access to the private fields of components, objects, scenes and the
 * engine through static accessors on nested Internal structs. Nearly all of them return
 * references, so callers can write through them without a check or side effect, and keeping the
 * flags consistent with the hooks is up to the caller, mainly Lifecycle.
 */
#pragma once
// Access to the private state of core types for the engine's own lifecycle
// code. Nothing outside src/platform includes this.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

struct Component::Internal {
    static bool& awoken(Component& c) { return c.awoken_; }
    static bool& started(Component& c) { return c.started_; }
    // True from just before OnEnable until just before OnDisable. It differs from enabledSelf: a
    // component that is switched on but sits on an inactive object has this false.
    static bool& enableCalled(Component& c) { return c.enableCalled_; }
    static bool& destroying(Component& c) { return c.destroying_; }
    static bool& indexed(Component& c) { return c.indexed_; }
    static std::int32_t& updateSlot(Component& c) { return c.updateSlot_; }
    static std::int32_t& fixedSlot(Component& c) { return c.fixedSlot_; }
    static std::uint8_t hooks(const Component& c) { return c.hooks_; }
    static bool isStarted(const Component& c) { return c.started_; }
};

struct GameObject::Internal {
    static bool& activeInHierarchy(GameObject& o) { return o.activeInHierarchy_; }
    static bool& destroying(GameObject& o) { return o.destroying_; }
    static bool& isTemplate(GameObject& o) { return o.isTemplate_; }
    static std::uint32_t& epoch(GameObject& o) { return o.activationEpoch_; }
    static std::uint32_t epochOf(const GameObject& o) { return o.activationEpoch_; }
    static Scene*& scene(GameObject& o) { return o.scene_; }
    // Set from a rising counter when an object is placed or moved. Scene::Collect sorts by it and
    // relies on no two placed objects sharing a number.
    static std::uint64_t& sceneOrder(GameObject& o) { return o.sceneOrder_; }
    static std::vector<std::unique_ptr<Component>>& components(GameObject& o) {
        return o.components_;
    }
};

namespace detail {
// Called once a component is attached to its object.
void IndexAttached(Component& c);
}  // namespace detail

struct Scene::Internal {
    static std::vector<std::unique_ptr<GameObject>>& objects(Scene& s) { return s.objects_; }
};

struct Engine::Internal {
    static auto& tags(Engine& e) { return e.tags_; }
    static auto& listeners(Engine& e) { return e.activeListeners_; }
    static std::unique_ptr<Scene>& active(Engine& e) { return e.active_; }
};

}  // namespace engine

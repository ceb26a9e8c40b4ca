#pragma once
// The engine's side of object and component lifetimes: activation,
// switching, placing into scenes, destruction and the tag index. Internal to
// the platform; game code uses GameObject, Component and Engine.
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;

struct Lifecycle {
    // Puts a built object into `scene` (it must have no scene yet) and, when
    // it is active and its parent is too, activates it.
    static void Place(GameObject& object, Scene& scene);
    // Moves an object and its descendants to another scene (kept across loads).
    static void MoveToScene(GameObject& root, Scene& scene);
    // Recomputes activeInHierarchy after activeSelf or the parent changed.
    static void RefreshActive(GameObject& object);
    static void NotifyActiveChanged(GameObject& object);
    static void AwakeAndEnable(Component& c);
    static void SetEnabled(Component& c, bool on);
    // Runs OnDisable/OnDestroy over the subtree and deletes it now.
    static void DestroyNow(GameObject& object);
    static void DestroyNow(Component& c);
    // Destroys every object of a scene (scene change, shutdown).
    static void DestroyAll(Scene& scene);
    static void MarkTemplate(GameObject& object);

    static void Tag(GameObject& o);
    static void Untag(GameObject& o);
    static GameObject* FirstWithTag(std::string_view tag);
    static void AllWithTag(std::string_view tag, std::vector<GameObject*>& out);
};

}  // namespace engine

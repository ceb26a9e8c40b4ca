// Instantiate() lives with the cloner: a copy is a clone placed in the
// active scene.
#include "platform/assets/Cloner.h"
#include "platform/core/Engine.h"
#include "platform/core/Internals.h"
#include "platform/core/Lifecycle.h"

namespace engine {
namespace {

// Clones the hierarchy, moves the copies into a scene and returns the root. A null pos or rot
// leaves that part of the cloned pose alone.
GameObject* PlaceClone(const GameObject& original, Transform* parent, const Vector3* pos, const Quaternion* rot) {
    CloneMap map;
    auto made = CloneTree(original, map);
    // Taken before the loop below empties made; the objects themselves stay where they are.
    GameObject* root = made.front().get();
    Engine& e = Engine::Get();
    // The parent's scene wins, so a child does not end up in another scene than its parent.
    Scene& scene = parent && parent->gameObject().scene() ? *parent->gameObject().scene() : e.activeScene();
    for (auto& up : made) {
        GameObject* g = up.get();
        Scene::Internal::objects(scene).push_back(std::move(up));
        Lifecycle::Place(*g, scene);
    }
    if (parent) root->transform().SetParent(parent, false);
    if (pos) root->transform().SetPosition(*pos);
    if (rot) root->transform().SetRotation(*rot);
    // Comes last, once the whole hierarchy is placed, parented and posed.
    Lifecycle::RefreshActive(*root);
    return root;
}

}  // namespace

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return PlaceClone(original, parent, &position, &rotation);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return PlaceClone(original, parent, nullptr, nullptr);
}

}  // namespace engine

/*
 * Finds a scene's objects by component type without walking the whole scene. A Refresh picks the
 * matching kinds from the global component index and remembers the index revision; Collect then
 * walks just those kinds and filters, sorts and deduplicates their objects. The cached kinds serve
 * every scene, since the scene test happens in Collect.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <unordered_map>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Internals.h"

namespace engine {

Scene::~Scene() = default;

void Scene::GetRootObjects(std::vector<GameObject*>& out) const {
    for (auto& o : objects_)
        if (!o->transform().parent()) out.push_back(o.get());
}

void Scene::Kinds::Refresh(bool (*isA)(Component&)) {
    kinds.clear();
    const auto& index = detail::AttachedByKind();
    // An empty kind has no component to ask and is left out, so the cache depends on the revision
    // changing when such a kind gains its first component.
    for (std::size_t k = 0; k < index.size(); ++k)
        if (!index[k].attached.empty() && isA(*index[k].attached.front()))
            kinds.push_back(static_cast<std::uint16_t>(k));
    revision = detail::KindsRevision();
}

void Scene::Kinds::Refresh(const TypeInfo& type) {
    kinds.clear();
    const auto& index = detail::AttachedByKind();
    for (std::size_t k = 0; k < index.size(); ++k)
        if (index[k].mixed || (index[k].type && index[k].type->IsA(type)))
            kinds.push_back(static_cast<std::uint16_t>(k));
    revision = detail::KindsRevision();
}

void Scene::FindObjectsWith(const TypeInfo& type, std::vector<GameObject*>& out) const {
    // Keyed by address, so a TypeInfo must stay where it is for as long as searches use it.
    static std::unordered_map<const TypeInfo*, Kinds> byType;
    Kinds& kinds = byType[&type];
    if (kinds.revision != detail::KindsRevision()) kinds.Refresh(type);
    Collect(out, kinds.kinds, &type);
}

void Scene::Collect(std::vector<GameObject*>& out, const std::vector<std::uint16_t>& kinds,
                    const TypeInfo* type) const {
    // Marks where this search's results begin, so entries already in `out` are neither sorted nor
    // removed.
    const std::size_t from = out.size();
    const auto& index = detail::AttachedByKind();
    for (std::uint16_t k : kinds) {
        const detail::KindIndex& kind = index[k];
        const bool each = type && kind.mixed;
        for (Component* c : kind.attached) {
            GameObject& o = c->gameObject();
            if (o.scene() != this || !o.activeInHierarchy() || Component::Internal::destroying(*c))
                continue;
            if (each && !(c->type() && c->type()->IsA(*type))) continue;
            out.push_back(&o);
        }
    }
    auto order = [](GameObject* a, GameObject* b) {
        return GameObject::Internal::sceneOrder(*a) < GameObject::Internal::sceneOrder(*b);
    };
    // Sorting puts repeats of an object side by side, which unique needs. Finding B (order 7), A
    // (3) and B again, for an object with two matching components, leaves A, B.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), order);
    out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(from), out.end()), out.end());
}

}  // namespace engine

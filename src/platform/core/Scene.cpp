#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace engine {

Scene::~Scene() = default;

void Scene::GetRootObjects(std::vector<GameObject*>& out) const {
    for (auto& o : objects_)
        if (!o->transform().parent()) out.push_back(o.get());
}

}  // namespace engine

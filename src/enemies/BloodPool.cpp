#include "enemies/BloodPool.h"

#include <algorithm>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"

namespace game {

engine::GameObject* BloodPool::Spawn() {
    // Bars destroyed with their scene (or by hand) are no longer spares.
    std::erase_if(ListBlood, [](const engine::Ref<engine::GameObject>& bar) { return !bar; });
    engine::GameObject* bar = nullptr;
    if (ListBlood.empty()) {
        if (!bloodPrefab) return nullptr;
        // A bar is drawn only under a UI root: a new one joins its template's
        // parent (the level's UI when the template is a scene bar).
        bar =
            engine::Instantiate(*bloodPrefab, engine::Vector3{0, 0, 0},
                                engine::Quaternion{1, 0, 0, 0}, bloodPrefab->transform().parent());
    } else {
        bar = ListBlood.front().get();
    }
    std::erase(ListBlood, engine::Ref<engine::GameObject>(bar));
    return bar;
}

void BloodPool::Despawn(engine::GameObject& bar) {
    ListBlood.emplace_back(bar);
}

HOLDOUT_COMPONENT(BloodPool) {
    t.base<engine::Behaviour>();
    t.field("ListBlood", &BloodPool::ListBlood);
    t.field("bloodPrefab", &BloodPool::bloodPrefab);
}

}  // namespace game

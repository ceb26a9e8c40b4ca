/*
 * Each enable queues a delayed setPool call, which hands this object's transform back to the
 * controller's prefab pool.
 */
#include "enemies/DesPawnSelf.h"

#include "core/GameController.h"
#include "platform/assets/TypeRegistry.h"

namespace game {

void DesPawnSelf::OnEnable() {
    Invoke("setPool", time);
}

void DesPawnSelf::setPool() {
    GameController* controller = GameController::Instance.get();
    // With no controller or pool the object just stays active.
    if (!controller || !controller->prefabPool) return;
    controller->prefabPool->Despawn(transform());
}

HOLDOUT_COMPONENT(DesPawnSelf) {
    t.base<engine::Behaviour>();
    t.field("time", &DesPawnSelf::time);
    t.method("setPool", &DesPawnSelf::setPool);
}

}  // namespace game

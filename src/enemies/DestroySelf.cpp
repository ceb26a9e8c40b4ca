#include "enemies/DestroySelf.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"

namespace game {

void DestroySelf::Start() {
    engine::Destroy(&gameObject(), destroyTime);
}

HOLDOUT_COMPONENT(DestroySelf) {
    t.base<engine::Behaviour>();
    t.field("destroyTime", &DestroySelf::destroyTime);
}

}  // namespace game

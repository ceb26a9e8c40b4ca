/*
 * Answers a touch by an object tagged "Player" by telling the level's control, if one is set, and
 * then destroying its own object with no delay.
 */
#include "objectives/GetProps.h"

#include "objectives/LevelEightControl.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

void GetProps::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (control) control->CollectSet();
    engine::Destroy(&gameObject());
}

HOLDOUT_COMPONENT(GetProps) {
    t.base<engine::Behaviour>();
    t.field("control", &GetProps::control);
}

}  // namespace game

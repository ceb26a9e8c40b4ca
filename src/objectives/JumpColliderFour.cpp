/*
 * Hands the jump over to LevelFourControl when a collider tagged Player enters, then destroys its
 * own object; the area is used up even if fourControl is unset.
 */
#include "objectives/JumpColliderFour.h"

#include "objectives/LevelFourControl.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

void JumpColliderFour::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (fourControl) fourControl->StartJump();
    // The jump fires once.
    engine::Destroy(&gameObject());
}

HOLDOUT_COMPONENT(JumpColliderFour) {
    t.base<engine::Behaviour>();
    t.field("fourControl", &JumpColliderFour::fourControl);
}

}  // namespace game

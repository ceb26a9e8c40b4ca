/*
 * When a collider tagged Player enters, this passes number to the tutorial, if one is set, and
 * switches its own object off, so the marker answers one visit.
 */
#include "objectives/ItemScript.h"

#include "objectives/Tutorial.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

void ItemScript::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (setTutorial) setTutorial->setTutorialSteps(number);
    gameObject().SetActive(false);
}

HOLDOUT_COMPONENT(ItemScript) {
    t.base<engine::Behaviour>();
    t.field("setTutorial", &ItemScript::setTutorial);
    t.field("number", &ItemScript::number);
}

}  // namespace game

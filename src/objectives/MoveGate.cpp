/*
 * Plays the opening clip when a collider tagged Player enters and the closing clip when it leaves,
 * both with the same sound. No open or closed state is kept; the gate relies on enter and exit
 * events coming in pairs.
 */
#include "objectives/MoveGate.h"

#include "platform/anim/Animation.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

void MoveGate::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (AudioDoor) AudioDoor->Play();
    if (ani) ani->Play("OpenGate");
}

void MoveGate::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (AudioDoor) AudioDoor->Play();
    if (ani) ani->Play("CloseGate");
}

HOLDOUT_COMPONENT(MoveGate) {
    t.base<engine::Behaviour>();
    t.field("ani", &MoveGate::ani);
    t.field("AudioDoor", &MoveGate::AudioDoor);
}

}  // namespace game

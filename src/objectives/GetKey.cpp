/*
 * Lets the soldier collect the key: a touch by an object tagged "Player" turns off the key's own
 * collider, plays the sound, reports to the level's control and destroys the key after a short
 * delay.
 */
#include "objectives/GetKey.h"

#include "core/GameDataManager.h"
#include "objectives/LevelThreeControl.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

void GetKey::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (!AudioSet) AudioSet = gameObject().GetComponent<engine::AudioSource>();
    // One pick-up per key, even while the key is still there for 0.4 s.
    if (auto* own = gameObject().GetComponent<engine::Collider>()) own->SetEnabled(false);
    PlayAudio();
    if (control) control->KeyNumber();
    // The sound may come from a source on the key itself; destroying the key at once would cut it
    // off.
    engine::Destroy(&gameObject(), kDestroyDelay);
}

void GetKey::PlayAudio() {
    if (AudioSet && GameDataManager::GetSound() == 0) AudioSet->Play();
}

HOLDOUT_COMPONENT(GetKey) {
    t.base<engine::Behaviour>();
    t.field("control", &GetKey::control);
    t.field("AudioSet", &GetKey::AudioSet);
    t.method("PlayAudio", &GetKey::PlayAudio);
}

}  // namespace game

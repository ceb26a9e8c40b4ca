/*
 * Drives the key quest through keyNumberSet, which two entry points share: KeyNumber moves it
 * forward, and OnTriggerEnter reads it when the player reaches the door. The first key takes
 * effect only at the door, the second at once inside KeyNumber, and the third again at the door,
 * where it wins. HidePrompt is called by name on a timer and clears the prompts of both paths.
 */
#include "objectives/LevelThreeControl.h"

#include "core/GameController.h"
#include "objectives/FindTargetMove.h"
#include "platform/anim/Animation.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {
constexpr float kPromptTime = 2.0f;

// Lets unset objects be skipped one by one, without stopping the rest of a step.
void Activate(const engine::Ref<engine::GameObject>& object) {
    if (object) object->SetActive(true);
}
}  // namespace

// keyNumberSet is a registered field, so a value stored with the level is overwritten here and the
// quest starts without keys.
void LevelThreeControl::Start() {
    keyNumberSet = 0;
}

// This counts calls and does not check which key was taken: three calls give 1, 2 and 3, and
// further ones stay at 3. It must therefore be called once per key, in quest order.
void LevelThreeControl::KeyNumber() {
    switch (keyNumberSet) {
        case 0:
            keyNumberSet = 1;
            break;
        case 1:
            keyNumberSet = 2;
            Activate(Panel_Prompt);
            Activate(Second_Prompt);
            Invoke("HidePrompt", kPromptTime);
            Activate(robberEnemy);
            if (targetSet && robberEnemy) targetSet->ExchangeTarget(&robberEnemy->transform());
            break;
        default:
            keyNumberSet = 3;
            break;
    }
}

void LevelThreeControl::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // States 0 and 2 match neither branch: with no key yet, or with the robber's key still to
    // come, the door does not react.
    if (keyNumberSet == 3) {
        if (SecondLock) engine::Destroy(SecondLock.get());
        if (OpenDoorAni) OpenDoorAni->Play();
        if (control) control->GameWin();
    } else if (keyNumberSet == 1) {
        // keyNumberSet stays 1: entering again shows all this again.
        Activate(Panel_Prompt);
        Activate(LabelFirstKey);
        Invoke("HidePrompt", kPromptTime);
        Activate(Chest);
        if (SecondkeyDoor) SecondkeyDoor->gameObject().SetActive(true);
        if (targetSet && Chest) targetSet->ExchangeTarget(&Chest->transform());
        if (FirstLock) engine::Destroy(FirstLock.get());
    }
}

// Which label was shown is not stored, so both are tested and the active one is hidden; the panel
// is common to both prompts.
void LevelThreeControl::HidePrompt() {
    if (Panel_Prompt) Panel_Prompt->SetActive(false);
    if (LabelFirstKey && LabelFirstKey->activeSelf()) LabelFirstKey->SetActive(false);
    if (Second_Prompt && Second_Prompt->activeSelf()) Second_Prompt->SetActive(false);
}

HOLDOUT_COMPONENT(LevelThreeControl) {
    t.base<engine::Behaviour>();
    t.field("Panel_Prompt", &LevelThreeControl::Panel_Prompt);
    t.field("LabelFirstKey", &LevelThreeControl::LabelFirstKey);
    t.field("Second_Prompt", &LevelThreeControl::Second_Prompt);
    t.field("robberEnemy", &LevelThreeControl::robberEnemy);
    t.field("control", &LevelThreeControl::control);
    t.field("Chest", &LevelThreeControl::Chest);
    t.field("FirstLock", &LevelThreeControl::FirstLock);
    t.field("SecondLock", &LevelThreeControl::SecondLock);
    t.field("SecondkeyDoor", &LevelThreeControl::SecondkeyDoor);
    t.field("OpenDoorAni", &LevelThreeControl::OpenDoorAni);
    t.field("targetSet", &LevelThreeControl::targetSet);
    t.field("keyNumberSet", &LevelThreeControl::keyNumberSet);
    t.method("KeyNumber", &LevelThreeControl::KeyNumber);
    t.method("HidePrompt", &LevelThreeControl::HidePrompt);
}

}  // namespace game

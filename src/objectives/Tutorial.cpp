/*
 * Leads the player through the texts by means of a stored step number. Start sets it to 0, each
 * dismissal in EditLebal raises it by one up to 4, and the third target shot sets it to 5 and
 * completes the tutorial. Showing a text takes the sticks away and dismissing it gives them back,
 * with isGuide here and in CommonData marking the time between.
 */
#include "objectives/Tutorial.h"

#include "core/CommonData.h"
#include "core/GameDataManager.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchStick.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerFire.h"

namespace game {

namespace {
constexpr float kGreetingDelay = 2.0f;
constexpr int kTargetsToShoot = 3;
// The stored step once text four is dismissed and both sticks are on.
constexpr int kShootingStep = 4;
constexpr int kDoneStep = 5;

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void EnableStick(const engine::Ref<engine::TouchStick>& stick, bool on) {
    if (stick) stick->SetEnabled(on);
}
}  // namespace

void Tutorial::Start() {
    isGuide = true;
    // A repeated visit starts again from the greeting, because EditLebal picks the text to hide by
    // this number.
    GameDataManager::SetTutoral(0);
    Invoke("ShowFirst", kGreetingDelay);
}

void Tutorial::ShowFirst() {
    Show(TextOne, true);
    EnableStick(leftControl, false);
    EnableStick(rightControl, false);
}

void Tutorial::setTutorialSteps(int number) {
    switch (number) {
        case 1:
            Show(TextTwo, true);
            Show(GuideTwo, true);
            isGuide = true;
            break;
        case 2:
            Show(TextThree, true);
            Show(GuideThree, true);
            isGuide = true;
            break;
        case 3:
            Show(TextFour, true);
            isGuide = true;
            break;
        default:
            break;
    }
    // A number outside 1 to 3 leaves isGuide as it was, so it ends here unless a text is already
    // up.
    if (!isGuide) return;
    EnableStick(leftControl, false);
    EnableStick(rightControl, false);
    CommonData::isGuide = true;
    if (playerAni) playerAni->SetPlayerAni(false);
}

void Tutorial::EditLebal() {
    // The text hidden is the stored step's, not the marker's.
    const int s = GameDataManager::GetTutoral();
    // Texts one to four belong to steps 0 to 3, so this also keeps the index below within the
    // array.
    if (s > 3) return;
    const engine::Ref<engine::GameObject> texts[] = {TextOne, TextTwo, TextThree, TextFour};
    Show(texts[s < 0 ? 0 : s], false);
    GameDataManager::SetTutoral(s + 1);
    isGuide = false;
    EnableStick(leftControl, true);
    // The first three dismissals return the left stick alone; the fourth, at step 3, adds the
    // right one and stores step 4.
    if (s == 3) EnableStick(rightControl, true);
    CommonData::isGuide = false;
}

void Tutorial::ShootTarget() {
    ++shootNumber;
    // Testing for equality lets the closing run once per visit: counts 1 and 2 return, 3 goes on,
    // 4 returns again. A stored step of 5 blocks it too.
    if (shootNumber != kTargetsToShoot || GameDataManager::GetTutoral() > kShootingStep) return;
    CommonData::isGuide = true;
    isGuide = true;
    Show(TextFive, true);
    GameDataManager::SetTutoral(kDoneStep);
    engine::InputSystem::Get().SetControlsEnabled(false);
    // Firing and its animation are reset along with the controls, so the soldier is not left in
    // the pose of the last shot.
    if (fireSet) fireSet->Fire = false;
    if (playerAni) {
        playerAni->FireAniSet(3, false);
        playerAni->SetPlayerAni(false);
    }
    GameDataManager::SetTutoralComplete();
}

HOLDOUT_COMPONENT(Tutorial) {
    t.base<engine::Behaviour>();
    t.field("TextOne", &Tutorial::TextOne);
    t.field("TextTwo", &Tutorial::TextTwo);
    t.field("TextThree", &Tutorial::TextThree);
    t.field("TextFour", &Tutorial::TextFour);
    t.field("TextFive", &Tutorial::TextFive);
    t.field("GuideTwo", &Tutorial::GuideTwo);
    t.field("GuideThree", &Tutorial::GuideThree);
    t.field("leftControl", &Tutorial::leftControl);
    t.field("rightControl", &Tutorial::rightControl);
    t.field("playerAni", &Tutorial::playerAni);
    t.field("fireSet", &Tutorial::fireSet);
    t.field("isGuide", &Tutorial::isGuide);
    t.field("shootNumber", &Tutorial::shootNumber);
    t.method("setTutorialSteps", &Tutorial::setTutorialSteps);
    t.method("EditLebal", &Tutorial::EditLebal);
    t.method("ShootTarget", &Tutorial::ShootTarget);
    t.method("ShowFirst", &Tutorial::ShowFirst);
}

}  // namespace game

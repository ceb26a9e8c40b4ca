#pragma once
// Level 0: five texts in turn (greeting, three markers, closing after three
// targets fall). Sticks are off while a text shows; the step reached is
// stored under "TutoralSteps".
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class TouchStick;
}  // namespace engine

namespace game {

class PlayerAnimator;
class PlayerFire;

class Tutorial : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> TextOne;
    engine::Ref<engine::GameObject> TextTwo;
    engine::Ref<engine::GameObject> TextThree;
    engine::Ref<engine::GameObject> TextFour;
    engine::Ref<engine::GameObject> TextFive;
    engine::Ref<engine::GameObject> GuideTwo;
    engine::Ref<engine::GameObject> GuideThree;
    engine::Ref<engine::TouchStick> leftControl;
    engine::Ref<engine::TouchStick> rightControl;
    engine::Ref<PlayerAnimator> playerAni;
    engine::Ref<PlayerFire> fireSet;
    // A text is shown (distinct from CommonData::isGuide).
    bool isGuide = false;
    // Targets down in this visit.
    int shootNumber = 0;

    void Start() override;

    void setTutorialSteps(int number);
    void EditLebal();
    void ShootTarget();
    void ShowFirst();
};

}  // namespace game

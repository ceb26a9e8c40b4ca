/*
 * Walks a player body through the tutorial and checks which text shows, which sticks work and
 * which step is stored. The first text comes by time, the next three by markers on the ground, and
 * the last after three targets are shot. Each dismissal through EditLebal moves the stored step on
 * and gives control back. The step and the completion mark live in GameDataManager, outside the
 * scene, so a second visit can be checked against what the first one left.
 */
#include "core/GameDataManager.h"
#include "game/objectives/ObjectiveFixture.h"
#include "objectives/ItemScript.h"
#include "objectives/Tutorial.h"
#include "platform/input/TouchStick.h"

namespace objectivetest {
namespace {

struct TutorialTest : ObjectiveFixture {
    Soldier soldier;
    GameObject* body = nullptr;
    Tutorial* tutorial = nullptr;
    TouchStick* left = nullptr;
    TouchStick* right = nullptr;
    std::vector<GameObject*> texts;
    std::vector<GameObject*> markers;

    void SetUp() override {
        ObjectiveFixture::SetUp();
        CommonData::current_level = 0;
        // The soldier only lends its animation and fire component to the tutorial. The separate
        // tagged body made below is what touches the markers. Soldier and sticks must exist before
        // Begin, which wires them in.
        soldier = MakeSoldier();
        soldier.object->SetActive(true);
        body = MakeBody("Player", {0, 0, -20});
        left = engine.CreateGameObject("LeftStick")->AddComponent<TouchStick>();
        right = engine.CreateGameObject("RightStick")->AddComponent<TouchStick>();
        right->side = StickSide::Right;
        Begin();
    }
    // One visit of the tutorial scene.
    void Begin() {
        // Begin can run twice in one test, so pointers from the earlier visit are dropped and the
        // indexes refer to the newest objects.
        texts.clear();
        markers.clear();
        GameObject* o = MakeInactive("Tutorial");
        tutorial = o->AddComponent<Tutorial>();
        for (int i = 0; i < 5; ++i) texts.push_back(MakeInactive("Text" + std::to_string(i + 1)));
        tutorial->TextOne = texts[0];
        tutorial->TextTwo = texts[1];
        tutorial->TextThree = texts[2];
        tutorial->TextFour = texts[3];
        tutorial->TextFive = texts[4];
        tutorial->GuideTwo = MakeInactive("GuideTwo");
        tutorial->GuideThree = MakeInactive("GuideThree");
        tutorial->leftControl = left;
        tutorial->rightControl = right;
        tutorial->playerAni = soldier.ani;
        tutorial->fireSet = soldier.fire;
        for (int n = 1; n <= 3; ++n) {
            GameObject* m = MakeInactive("Marker" + std::to_string(n));
            // The markers stand at x = 10, 20 and 30 on z = 0, clear of the body's resting place
            // at z = -20.
            m->transform().SetPosition({10.0f * n, 0, 0});
            m->AddComponent<BoxCollider>()->SetTrigger(true);
            auto* item = m->AddComponent<ItemScript>();
            item->setTutorial = tutorial;
            item->number = n;
            m->SetActive(true);
            markers.push_back(m);
        }
        o->SetActive(true);
        Step();
    }
    void WalkInto(GameObject* marker) {
        body->transform().SetPosition(marker->transform().position());
        Step(2);
        body->transform().SetPosition({0, 0, -20});
        Step(2);
    }
    bool Sticks(bool l, bool r) const { return left->enabled() == l && right->enabled() == r; }
};

TEST_F(TutorialTest, TextsFollowTheStoredStepAndTheSticksComeBackInTurn) {
    EXPECT_EQ(GameDataManager::GetTutoral(), 0);
    // Together with the step in Begin this makes about 1.92 s, and the next run brings it to about
    // 2.12 s, so the two checks lie on either side of 2 s.
    Run(1.9f);
    EXPECT_FALSE(texts[0]->activeSelf());
    Run(0.2f);
    EXPECT_TRUE(texts[0]->activeSelf()) << "the greeting after 2 s";
    EXPECT_TRUE(Sticks(false, false));

    struct Stage {
        int marker;  // walked into before the text is dismissed; 0: none
        int storedAfter;
        bool rightOn;
    };
    const Stage stages[] = {{0, 1, false}, {1, 2, false}, {2, 3, false}, {3, 4, true}};
    for (const Stage& s : stages) {
        // Marker n shows text index n, while the marker itself sits at index n - 1. Marker 2, for
        // example, is markers[1] and brings up texts[2]. Stage 0 has no marker, as the greeting is
        // already on screen.
        const size_t text = static_cast<size_t>(s.marker);
        if (s.marker > 0) {
            WalkInto(markers[text - 1]);
            EXPECT_TRUE(texts[text]->activeSelf()) << "marker " << s.marker;
            EXPECT_FALSE(markers[text - 1]->activeSelf());
            EXPECT_TRUE(Sticks(false, false)) << "marker " << s.marker;
            EXPECT_TRUE(CommonData::isGuide);
            EXPECT_TRUE(tutorial->isGuide);
        }
        // Dismissing stores the next step and frees the left stick each time. The right stick
        // stays off until the fourth text is dismissed.
        tutorial->EditLebal();
        EXPECT_FALSE(texts[text]->activeSelf()) << "text " << text + 1;
        EXPECT_EQ(GameDataManager::GetTutoral(), s.storedAfter);
        EXPECT_TRUE(Sticks(true, s.rightOn)) << "after text " << text + 1;
        EXPECT_FALSE(CommonData::isGuide);
        EXPECT_FALSE(tutorial->isGuide);
    }
    EXPECT_TRUE(tutorial->GuideTwo->activeSelf());
    EXPECT_TRUE(tutorial->GuideThree->activeSelf());

    // Three targets down: the closing text and everything off.
    soldier.fire->Fire = true;
    tutorial->ShootTarget();
    tutorial->ShootTarget();
    EXPECT_FALSE(texts[4]->activeSelf()) << "not before the third";
    EXPECT_EQ(GameDataManager::TutoralComplete(), 0);
    tutorial->ShootTarget();
    EXPECT_TRUE(texts[4]->activeSelf());
    EXPECT_EQ(GameDataManager::GetTutoral(), 5);
    EXPECT_FALSE(InputSystem::Get().controlsEnabled());
    EXPECT_FALSE(soldier.fire->Fire);
    EXPECT_TRUE(CommonData::isGuide);
    EXPECT_EQ(GameDataManager::TutoralComplete(), 1);

    // The text is hidden by hand so that a further shot bringing it back would be noticed.
    texts[4]->SetActive(false);
    tutorial->ShootTarget();  // a fourth changes nothing
    EXPECT_FALSE(texts[4]->activeSelf());
    // Switched off by hand, because in the earlier steps a dismissal turned this stick on. Staying
    // off shows that step 5 has no such effect.
    left->SetEnabled(false);
    tutorial->EditLebal();  // nor does dismissing at step 5
    EXPECT_EQ(GameDataManager::GetTutoral(), 5);
    EXPECT_FALSE(left->enabled());
}

TEST_F(TutorialTest, AnotherVisitStartsAgainAtStepZeroAndKeepsTheCompletion) {
    GameDataManager::SetTutoral(5);
    GameDataManager::SetTutoralComplete();
    // SetUp has already made one visit, so this is the second. It resets the stored step from 5 to
    // 0 but leaves the completion mark alone.
    Begin();
    EXPECT_EQ(GameDataManager::GetTutoral(), 0);
    EXPECT_EQ(GameDataManager::TutoralComplete(), 1);
    EXPECT_EQ(tutorial->shootNumber, 0);
}

}  // namespace
}  // namespace objectivetest

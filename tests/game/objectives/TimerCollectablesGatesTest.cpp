/*
 * Checks the level countdown, the collecting hall of level 8 and a gate that answers to the
 * soldier. The tests build small scenes on the objective fixture, move tagged bodies into trigger
 * volumes, let frames pass and then read back labels, clips, counters and traced events. Level
 * number, enemy count and the game-end flag are shared through CommonData, so a test sets them
 * before the step that depends on them. Objects with fields to wire are mostly built inactive and
 * activated last, and a step must follow before the result can be read.
 */
#include "core/GameDataManager.h"
#include "enemies/EnemyHealth.h"
#include "enemies/EnemyManagerArea.h"
#include "game/objectives/ObjectiveFixture.h"
#include "objectives/GetProps.h"
#include "objectives/LevelEightControl.h"
#include "objectives/MoveGate.h"
#include "objectives/TimeUpdate.h"

namespace objectivetest {
namespace {

// ----- level timer -----

struct TimerTest : ObjectiveFixture {
    TimeUpdate* timer = nullptr;
    UILabel* label = nullptr;

    // The level number is stored before the controller and timer exist, and MaxTime before the
    // first step, so the timer begins with both in place. The text "start" marks a label that the
    // timer has not written yet.
    void Begin(int level, float maxTime) {
        CommonData::current_level = level;
        GameController* gc = MakeController(level);
        timer = gc->gameObject().AddComponent<TimeUpdate>();
        label = engine.CreateGameObject("TimeLabel")->AddComponent<UILabel>();
        label->SetText("start");
        timer->TextSet = label;
        timer->MaxTime = maxTime;
        Step();
    }
};

TEST_F(TimerTest, ThreeSecondsShowTwoOneZeroAndWinOnTheThirdStep) {
    Begin(4, 3);
    std::vector<std::string> shown;
    std::vector<float> at;
    const float start = Time::time();
    // Watches for 5 s although the count needs only 3, so an extra text or a second win would also
    // be caught.
    while (Time::time() - start < 5.0f) {
        Step();
        // With nothing recorded yet, the placeholder passes this test too and has to be skipped by
        // name, or it would become the first entry of the list.
        if (shown.empty() || label->text() != shown.back()) {
            if (label->text() == "start") continue;
            shown.push_back(label->text());
            at.push_back(Time::time() - start);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "0"}));
    ASSERT_EQ(at.size(), 3u);
    // The first gap is measured from the start and the later ones from the previous change. The
    // tolerance of 0.05 s is two and a half steps of 0.02 s.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(at[i] - (i > 0 ? at[i - 1] : 0.0f), 1.0f, 0.05f) << "step " << i;
    EXPECT_EQ(Count("win"), 1);
    EXPECT_FALSE(timer->enabled());
}

TEST_F(TimerTest, ALongFrameCountsOneSecondAndPausesStopTheCount) {
    Begin(6, 10);
    // The engine hands a frame at most 0.16 s of game time, so a long
    // stall reaches the timer as time gathered: 2.5 s of it counts once.
    timer->timeTemp = 2.4f;
    // One step of 0.02 s lifts the gathered time to about 2.42 s. The count falls by one, from 10
    // to 9, not by two, and the remaining 1.42 s is not carried over.
    Step();
    EXPECT_EQ(timer->MaxTime, 9);
    EXPECT_EQ(label->text(), "9");
    EXPECT_EQ(timer->timeTemp, 0) << "the excess is dropped";

    Time::SetTimeScale(0);  // the pause panel
    for (int i = 0; i < 100; ++i) engine.Tick(0.1);
    EXPECT_EQ(timer->MaxTime, 9);
    // The clock has to run again before the next check. Otherwise the stopped time, not the
    // game-end flag, would explain why the count stays at 9.
    Time::SetTimeScale(1);
    CommonData::isGameEnd = true;
    Run(2.0f);
    EXPECT_EQ(timer->MaxTime, 9) << "no count once the level has ended";
}

TEST_F(TimerTest, OutsideLevelsFourAndSixTheTimerSwitchesItselfOff) {
    Begin(7, 3);
    // Five seconds is longer than the MaxTime of 3, so a timer that was still counting would have
    // changed the label and won by now.
    Run(5.0f);
    EXPECT_FALSE(timer->enabled());
    EXPECT_EQ(timer->MaxTime, 3);
    EXPECT_EQ(label->text(), "start");
    EXPECT_EQ(Count("win"), 0);
}

TEST(TimeUpdateText, FloatsShowInTheirShortestForm) {
    // Whole values carry no decimal point, and 0.1f shows as "0.1" although its stored value is
    // slightly off one tenth.
    const std::pair<float, const char*> cases[] = {{2, "2"},      {0, "0"},      {-1, "-1"},
                                                   {1.5f, "1.5"}, {0.1f, "0.1"}, {59, "59"}};
    for (auto [value, text] : cases) EXPECT_EQ(game::TimeUpdate::FloatText(value), text);
}

// ----- level 8 -----

struct LevelEightTest : ObjectiveFixture {
    GameController* gc = nullptr;
    LevelEightControl* hall = nullptr;
    GameObject* soldier = nullptr;
    GameObject* collects = nullptr;
    GameObject* spawnSet = nullptr;
    EnemyManagerArea* spawner = nullptr;
    std::vector<GetProps*> props;

    void SetUp() override {
        ObjectiveFixture::SetUp();
        CommonData::current_level = 8;
        gc = MakeController(8);
        soldier = MakeBody("Player", {0, 0, -30});

        collects = MakeInactive("Collects");
        spawnSet = MakeInactive("Spawner");
        spawner = spawnSet->AddComponent<EnemyManagerArea>();

        GameObject* o = MakeInactive("Hall");
        o->transform().SetPosition({0, 0, 0});
        auto* box = o->AddComponent<BoxCollider>();
        box->SetTrigger(true);
        // Starts disabled on purpose: the first test expects it enabled after the step in SetUp,
        // which shows that the control switches it on.
        box->SetEnabled(false);  // enabled before the first frame
        hall = o->AddComponent<LevelEightControl>();
        hall->box = box;
        hall->collects = collects;
        hall->spawnSet = spawnSet;
        hall->FirstDoor = MakeClips(engine.CreateGameObject("FirstDoor"), {"Open"});
        hall->SecondDoor = MakeClips(engine.CreateGameObject("SecondDoor"), {"Open"});
        // One more than the twenty that open the second door, so a surplus pickup can be tried.
        // They lie 5 units apart, from x = 5 to x = 105 at z = 10, and their parent is inactive
        // until the hall is entered.
        for (int i = 0; i < 21; ++i) {
            GameObject* p =
                engine.CreateGameObject("Prop" + std::to_string(i), &collects->transform());
            p->transform().SetPosition({5.0f * (i + 1), 0, 10});
            p->AddComponent<SphereCollider>()->SetTrigger(true);
            auto* prop = p->AddComponent<GetProps>();
            prop->control = hall;
            props.push_back(prop);
        }
        o->SetActive(true);
        Step();
    }
    // Hands back a Ref, not a bare pointer, because the tests still ask about the zombie after it
    // may have been destroyed. A Ref to a removed object tests as false.
    Ref<EnemyHealth> Zombie(const Vector3& at) {
        GameObject* z = MakeInactive("Zombie");
        z->SetTag("Enemy");
        z->transform().SetPosition(at);
        Ref<EnemyHealth> h = z->AddComponent<EnemyHealth>();
        z->SetActive(true);
        return h;
    }
    // Jumps the soldier to the spot and back to z = -30, with two steps each time for physics to
    // notice the contact and its end. Coming back makes the next call a fresh entry.
    void Enter(const Vector3& at) {
        soldier->transform().SetPosition(at);
        Step(2);
        soldier->transform().SetPosition({0, 0, -30});
        Step(2);
    }
};

TEST_F(LevelEightTest, EnteringTheHallClearsTheOutsideAndStartsTheCollecting) {
    EXPECT_TRUE(hall->box->enabled());
    Ref<EnemyHealth> outside = Zombie({-40, 0, 0});
    // One zombie is cleared while the counter already stands at 0, so a plain subtraction would
    // give -1.
    CommonData::CurrentEnemyNumber = 0;
    Enter({0, 0, 0});
    EXPECT_TRUE(!outside || outside->IsDead);
    EXPECT_EQ(CommonData::CurrentEnemyNumber, 0) << "not below 0";
    EXPECT_TRUE(collects->activeSelf());
    EXPECT_TRUE(spawnSet->activeSelf());
    EXPECT_FALSE(hall->box->enabled());
    EXPECT_TRUE(hall->FirstDoor->IsPlaying());

    // Stopping the clip first means that a second opening would show up as playing again.
    hall->FirstDoor->Stop();
    Ref<EnemyHealth> later = Zombie({-40, 0, 0});
    Enter({0, 0, 0});
    EXPECT_FALSE(hall->FirstDoor->IsPlaying()) << "the entry fires once";
    EXPECT_TRUE(later && !later->IsDead);
}

TEST_F(LevelEightTest, TheTwentiethCollectableOpensTheSecondDoorAndStopsTheSpawner) {
    Enter({0, 0, 0});
    // The first call is due in 30 s, far beyond the length of this test. It stays pending, so
    // IsInvoking turns false only if it is cancelled.
    spawner->InvokeRepeating("Spawn", 30, 30);
    Enter(props[0]->transform().position());
    EXPECT_EQ(hall->collectNumber, 1);
    Step();
    EXPECT_EQ(collects->transform().children().size(), 20u) << "a picked-up item is gone";

    // Eighteen direct calls on top of the one real pickup make 19, one short of the door. They
    // leave the props in place, so number 19 can still be walked into as the twentieth.
    for (int i = 1; i < 19; ++i) hall->CollectSet();
    EXPECT_FALSE(hall->SecondDoor->IsPlaying());
    std::vector<Ref<EnemyHealth>> inside{Zombie({50, 0, 50}), Zombie({55, 0, 50})};
    // Two zombies are removed, so 5 becomes 3. The counter is lowered by the number removed and
    // not set to zero.
    CommonData::CurrentEnemyNumber = 5;
    Enter(props[19]->transform().position());
    EXPECT_EQ(hall->collectNumber, 20);
    EXPECT_TRUE(hall->SecondDoor->IsPlaying());
    EXPECT_FALSE(spawner->IsInvoking());
    EXPECT_FALSE(spawnSet->activeSelf());
    EXPECT_EQ(CommonData::CurrentEnemyNumber, 3);
    for (const auto& z : inside) EXPECT_FALSE(z) << "removed outright";
    EXPECT_EQ(Count("win"), 0);

    hall->SecondDoor->Stop();
    Enter(props[20]->transform().position());
    EXPECT_EQ(hall->collectNumber, 21);
    EXPECT_FALSE(hall->SecondDoor->IsPlaying()) << "a twenty-first changes nothing";
}

// ----- gates -----

using GateTest = ObjectiveFixture;

TEST_F(GateTest, AGateOpensForTheSoldierOnlyWithItsSoundWhateverTheSetting) {
    GameDataManager::SetSound(1);
    GameObject* soldier = MakeBody("Player", {0, 0, -30});
    GameObject* g = MakeInactive("Gate");
    g->transform().SetPosition({0, 0, 40});
    g->AddComponent<BoxCollider>()->SetTrigger(true);
    auto* gate = g->AddComponent<MoveGate>();
    gate->ani = MakeClips(g, {"OpenGate", "CloseGate"});
    gate->AudioDoor = MakeAudio(g, "Sounds/Gate");
    g->SetActive(true);
    Step();

    // A body with another tag enters and then leaves, so both trigger events are shown to be
    // ignored before the soldier comes.
    GameObject* zombie = MakeBody("Enemy", {0, 0, 40});
    Step(2);
    EXPECT_FALSE(gate->ani->IsPlaying());
    EXPECT_EQ(Count("audio"), 0);
    zombie->transform().SetPosition({0, 0, 80});
    Step(2);
    EXPECT_EQ(Count("audio"), 0);

    soldier->transform().SetPosition({0, 0, 40});
    Step(2);
    EXPECT_TRUE(gate->ani->IsPlaying("OpenGate"));
    EXPECT_EQ(Count("audio"), 1);
    // Leaving plays the closing clip with a sound of its own. The audio count is cumulative, hence
    // 2.
    soldier->transform().SetPosition({0, 0, -30});
    Step(2);
    EXPECT_TRUE(gate->ani->IsPlaying("CloseGate"));
    EXPECT_EQ(Count("audio"), 2);
}

}  // namespace
}  // namespace objectivetest

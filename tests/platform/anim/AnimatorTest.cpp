/*
 * Runs an Animator frame by frame and checks the state it is in, its time there and the clip
 * events that reach a component on the same object. Most tests share a fixture with one animated
 * object and a recorder, whose methods are called through their registered names and note the
 * state and time at that moment. A test writes parameters, ticks a number of equal frames and
 * reads the result back: writes are answered by the next frame, while Play takes effect at once.
 * Other tests build small controllers from inline JSON to isolate one rule, or load a scene to
 * check references and copies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimTestSupport.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

using namespace engine;
using animtest::kFrame;

namespace {

// Receives the zombie controller's clip events and notes when they came.
class ZombieEvents : public Behaviour {
  public:
    // A snapshot taken during the call, since the animator has moved on by the time a test looks.
    struct Call {
        std::string method;
        std::string state;
        float stateTime;
        std::string arg;
    };
    std::vector<Call> calls;
    // Lets a test act from inside an event, while the animator is still in the middle of its pass.
    std::function<void()> onAttack;

    // Needs an Animator on the same object; its state and time are read at once, not when the test
    // checks them.
    void Note(const std::string& method, const std::string& arg = "") {
        auto* a = GetComponent<Animator>();
        calls.push_back({method, a->currentState(), a->stateTime(), arg});
    }
    // The call is noted before the hook runs, so it counts even when the hook switches the object
    // off.
    void AttackTarget() {
        Note("AttackTarget");
        if (onAttack) onAttack();
    }
    void MoveStart() { Note("MoveStart"); }
    void Step(const std::string& foot) { Note("Step", foot); }
    int Count(const std::string& method) const {
        int n = 0;
        for (auto& c : calls) n += c.method == method;
        return n;
    }
};

// Clip events name their receiver by string, so a method has to be registered here under the same
// name the controller uses.
HOLDOUT_COMPONENT(ZombieEvents) {
    t.base<Behaviour>();
    t.method("AttackTarget", &ZombieEvents::AttackTarget);
    t.method("MoveStart", &ZombieEvents::MoveStart);
    t.method("Step", &ZombieEvents::Step);
}

// Members are built in the order they are declared: the engine first, then the object made by it,
// then the components on that object.
struct AnimatorTest : ::testing::Test {
    Engine engine{animtest::FixtureContent()};
    GameObject* zombie = engine.CreateGameObject("Zombie");
    Animator* anim = zombie->AddComponent<Animator>();
    ZombieEvents* events = zombie->AddComponent<ZombieEvents>();

    // The controller is set here rather than in a member initialiser because a failed ASSERT must
    // be able to return and end the test before the result is dereferenced.
    void SetUp() override {
        auto c = engine.resources().Load<AnimatorController>("controllers/Zombie");
        ASSERT_TRUE(c) << c.error();
        anim->controller = *c;
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame. With frames of 1/60 s, 0.1 s is 6 ticks;
        // plain truncation could lose one when the division lands just below 6.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i)
            engine.Tick(kFrame);
    }
};

TEST_F(AnimatorTest, TransitionsFollowParameterConditions) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> write;
        double seconds;
        const char* state;
    };
    // Several rows come in pairs around a limit: 0.5 s and 1.3 s lie on either side of the 1.2 s
    // climb, and Speed 0.8 and 0.5 show that the threshold itself does not count as above.
    const Case cases[] = {
        {"defaults leave idle for walk", [](Animator&) {}, 0.1, "Walk"},
        {"climb flag enters the climb", [](Animator& a) { a.SetBool("Climb", true); }, 0.5,
         "Climb"},
        {"the climb ends at its exit time", [](Animator& a) { a.SetBool("Climb", true); }, 1.3,
         "Walk"},
        {"a float above the threshold runs", [](Animator& a) { a.SetFloat("Speed", 0.8f); }, 0.1,
         "Run"},
        {"a float at the threshold walks", [](Animator& a) { a.SetFloat("Speed", 0.5f); }, 0.1,
         "Walk"},
        {"trigger with int 1 picks attack 1", [](Animator& a) { a.SetTrigger("Attack"); }, 0.1,
         "Attack1"},
        {"trigger with int 2 picks attack 2",
         [](Animator& a) {
             // The trigger is set before the int and still leads to attack 2, because conditions
             // are weighed in the next frame and not at the moment of the write.
             a.SetTrigger("Attack");
             a.SetInteger("AttackType_Int", 2);
         },
         0.1, "Attack2"},
        {"an attack returns to walking", [](Animator& a) { a.SetTrigger("Attack"); }, 0.9, "Walk"},
        {"eating wins over everything and stays",
         [](Animator& a) {
             // Both are set before the same frame, so this also tests which transition goes first.
             // After 3 s the attack request has still not pulled it out of eating.
             a.SetBool("Eating", true);
             a.SetTrigger("Attack");
         },
         3.0, "Eat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one Animator. Without the rebind, Climb set by one row would still be
        // true in the next, and the state would carry over too.
        anim->Rebind();
        c.write(*anim);
        Run(c.seconds);
        EXPECT_EQ(anim->currentState(), c.state);
    }
}

TEST_F(AnimatorTest, TriggersWaitUntilATransitionConsumesThem) {
    // Gets the machine out of Idle first, so the attack starts from the walk.
    Run(0.1);
    anim->SetTrigger("Attack");
    Run(kFrame);
    EXPECT_EQ(anim->currentState(), "Attack1");
    // GetBool also reads triggers: true means set and not yet consumed.
    EXPECT_FALSE(anim->GetBool("Attack")) << "taking the transition consumes the trigger";

    // An attack does not cut itself short: a trigger set during it waits,
    // and starts the next attack once this one has gone back to walking.
    Run(0.3);
    // This is about 0.3 s into the first attack, and the check after the next run about 0.6 s into
    // it, with the new trigger still pending.
    anim->SetTrigger("Attack");
    Run(0.3);
    EXPECT_EQ(anim->currentState(), "Attack1");
    EXPECT_TRUE(anim->GetBool("Attack"));
    Run(0.3);
    EXPECT_EQ(anim->currentState(), "Attack1");
    // Some 0.9 s have passed since the first attack began, so a time below 0.2 s can only belong
    // to a state entered again.
    EXPECT_LT(anim->stateTime(), 0.2f) << "a second attack, not the first one still running";
    EXPECT_FALSE(anim->GetBool("Attack"));

    // A reset trigger starts nothing.
    anim->SetTrigger("Attack");
    anim->ResetTrigger("Attack");
    // Long enough for the second attack to end, and for a third to show if the reset had not
    // worked.
    Run(1.0);
    EXPECT_EQ(anim->currentState(), "Walk");
}

TEST(AnimatorControllerTest, UnconsumedTriggersAndSelfTransitions) {
    Engine engine;
    // The Flinch transition needs both of its extra keys to repeat: the trigger has to stay set,
    // and the state has to be allowed to enter itself. The Stun transition leaves them out, so it
    // shows the default, which is not to re-enter.
    auto c = AnimatorController::FromJson(nlohmann::json::parse(R"({
        "parameters": [{"name": "Hit", "type": "trigger"}, {"name": "Stunned", "type": "bool"}],
        "states": [{"name": "Stand"}, {"name": "Flinch", "length": 0.5}, {"name": "Stun", "length": 0.5}],
        "transitions": [
          {"from": "any", "to": "Stun", "conditions": [{"param": "Stunned"}]},
          {"from": "any", "to": "Flinch", "conditions": [{"param": "Hit"}],
           "consumeTriggers": false, "canTransitionToSelf": true}]})"),
                                          "Test");
    ASSERT_TRUE(c) << c.error();
    auto* a = engine.CreateGameObject("A")->AddComponent<Animator>();
    a->controller = *c;

    // A trigger that is not consumed re-enters its state every frame.
    a->SetTrigger("Hit");
    for (int i = 0; i < 30; ++i) engine.Tick(kFrame);
    EXPECT_EQ(a->currentState(), "Flinch");
    EXPECT_TRUE(a->GetBool("Hit"));
    // Each entry sets the time back, so only the latest frame is left. A state that had simply run
    // on would read 30 frames.
    EXPECT_NEAR(a->stateTime(), kFrame, 1e-4);

    // A bool held true does not restart a state that may not re-enter itself.
    a->ResetTrigger("Hit");
    a->SetBool("Stunned", true);
    for (int i = 0; i < 30; ++i) engine.Tick(kFrame);
    EXPECT_EQ(a->currentState(), "Stun");
    // The frame that enters the state already counts towards its time, so 30 ticks give 30 frames
    // and not 29.
    EXPECT_NEAR(a->stateTime(), 30 * kFrame, 1e-4);
    // Time divided by the state's length: 30 frames of 1/60 s are 0.5 s, and 0.5 / 0.5 is 1. The
    // division doubles any error in the time, hence the wider tolerance.
    EXPECT_NEAR(a->normalizedTime(), 30 * kFrame / 0.5, 1e-3);
}

// A machine that has found nothing to take for a while must still answer
// each later change of a value, a state entered by hand, and an exit time
// reached with no change at all.
TEST(AnimatorControllerTest, AMachineAtRestStillAnswersEveryLaterChange) {
    Engine engine;
    // Idle, Walk and Sulk have no exit time, so only a parameter or a call to Play moves the
    // machine out of them. Waving is the one state left by time alone.
    auto c = AnimatorController::FromJson(nlohmann::json::parse(R"({
        "parameters": [{"name": "Speed", "type": "float"}, {"name": "Wave", "type": "trigger"},
                       {"name": "Mood", "type": "int"}],
        "states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Waving", "length": 0.5},
                   {"name": "Sulk"}],
        "transitions": [
          {"from": "any", "to": "Waving", "conditions": [{"param": "Wave"}]},
          {"from": "Idle", "to": "Walk", "conditions": [{"param": "Speed", "op": ">", "value": 0.5}]},
          {"from": "Idle", "to": "Sulk", "conditions": [{"param": "Mood", "op": "==", "value": 3}]},
          {"from": "Walk", "to": "Idle", "conditions": [{"param": "Speed", "op": "<", "value": 0.5}]},
          {"from": "Waving", "to": "Idle", "exitTime": 1}]})"),
                                          "Test");
    ASSERT_TRUE(c) << c.error();
    auto* a = engine.CreateGameObject("A")->AddComponent<Animator>();
    a->controller = *c;
    // Ticks without writing anything. Called with 1 straight after a change, it demands that the
    // change is answered in that very frame.
    auto rest = [&](int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    };

    rest(10);
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetFloat("Speed", 0.4f);  // a change that is not enough
    rest(10);
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetFloat("Speed", 0.8f);
    rest(1);
    EXPECT_EQ(a->currentState(), "Walk");

    rest(10);
    a->SetTrigger("Wave");
    rest(1);
    EXPECT_EQ(a->currentState(), "Waving");
    // Waving lasts 0.5 s, which is 30 frames of 1/60 s. It then leaves for Idle, and Speed 0.8
    // takes it on to Walk, so 40 frames cover both moves.
    for (int i = 0; i < 40; ++i) {  // past its exit time, the same speed set every frame
        a->SetFloat("Speed", 0.8f);
        rest(1);
    }
    EXPECT_EQ(a->currentState(), "Walk") << "left at its exit time, and the speed still counts";

    // No parameter changes here. A machine that looked at its transitions again only after a
    // parameter write would stay in Idle, although Speed 0.8 already meets the condition for Walk.
    a->Play("Idle");  // entered by hand while at rest in Walk
    rest(1);
    EXPECT_EQ(a->currentState(), "Walk");
    a->SetFloat("Speed", 0.2f);
    rest(1);
    EXPECT_EQ(a->currentState(), "Idle");
    rest(10);
    // Speed is 0.2 by now, so the way to Walk is closed and only Mood can move the machine.
    a->SetInteger("Mood", 3);
    rest(1);
    EXPECT_EQ(a->currentState(), "Sulk");

    // A value equal to the one held is still stored as given.
    a->SetFloat("Speed", 0.0f);
    // 0.0 and -0.0 compare equal, so a setter that skipped equal values would keep the old sign.
    // Only signbit can tell them apart.
    a->SetFloat("Speed", -0.0f);
    EXPECT_TRUE(std::signbit(a->GetFloat("Speed")));
}

TEST_F(AnimatorTest, AClipEventFiresOncePerPlayAtItsTime) {
    Run(0.5);  // walking
    // Used below as an index: nothing but steps has been noted so far, so the first call after the
    // trigger lands at this position.
    const int stepsBefore = events->Count("Step");
    anim->SetTrigger("Attack");
    Run(2.0);
    // Fatal on failure, because the next line indexes the list and needs that call to be there.
    ASSERT_EQ(events->Count("AttackTarget"), 1);
    const auto& hit = events->calls[static_cast<std::size_t>(stepsBefore)];
    EXPECT_EQ(hit.state, "Attack1");
    // An event fires in the first frame that reaches its time, so the receiver may see up to one
    // frame more than 0.45 s; the small extra term allows for rounding.
    EXPECT_GE(hit.stateTime, 0.45f);
    EXPECT_LT(hit.stateTime, 0.45f + kFrame + 1e-4);

    // Played again, it fires again, once.
    EXPECT_EQ(anim->currentState(), "Walk");
    anim->SetTrigger("Attack");
    Run(2.0);
    EXPECT_EQ(events->Count("AttackTarget"), 2);
}

TEST_F(AnimatorTest, LoopingClipsFireOncePerLoopAndNonLoopingOncePerPass) {
    anim->SetBool("Climb", true);
    Run(1.25);  // 1.2 s climb, then walking
    EXPECT_EQ(events->Count("MoveStart"), 1);
    EXPECT_EQ(anim->currentState(), "Walk");
    Run(3.0);  // walking for about 3.05 s: steps at 0.25, 1.25, 2.25
    // The walk loops every second with its step at 0.25 s. A fourth step would come at 3.25 s,
    // just after the run ends.
    EXPECT_EQ(events->Count("Step"), 3);
    EXPECT_EQ(events->calls.back().arg, "left") << "the event's argument reaches the method";
    // Climb is still true at this point, yet the walk does not go back to it, so the climb's event
    // keeps its single call.
    EXPECT_EQ(events->Count("MoveStart"), 1);
}

TEST_F(AnimatorTest, EventsNeverFireWhileInactiveOrSwitchedOff) {
    anim->SetTrigger("Attack");
    // Into the attack but short of its blow at 0.45 s, so the event is still ahead when the object
    // goes inactive.
    Run(0.2);
    zombie->SetActive(false);
    Run(1.0);
    EXPECT_EQ(events->Count("AttackTarget"), 0);

    // Coming back it starts afresh: defaults, default state, no pending blow.
    zombie->SetActive(true);
    // Checked before any tick: activation itself puts the machine back, and the attack does not go
    // on from where it was.
    EXPECT_EQ(anim->currentState(), "Idle");
    Run(1.0);
    EXPECT_EQ(events->Count("AttackTarget"), 0);
    EXPECT_EQ(anim->currentState(), "Walk");

    anim->SetTrigger("Attack");
    Run(0.2);
    // The same again with only the component switched off, while its object stays active.
    anim->SetEnabled(false);
    Run(1.0);
    EXPECT_EQ(events->Count("AttackTarget"), 0);
}

TEST_F(AnimatorTest, AReceiverThatDeactivatesTheObjectEndsThePass) {
    // A controller whose attack fires two events at once: the first receiver
    // takes the zombie out (pooled away); the second must not arrive.
    auto c = AnimatorController::FromJson(nlohmann::json::parse(R"({
        "states": [{"name": "Bite", "length": 1, "loop": true,
                    "events": [{"time": 0.1, "method": "AttackTarget"}, {"time": 0.1, "method": "MoveStart"}]}]})"),
                                          "TwoAtOnce");
    ASSERT_TRUE(c) << c.error();
    anim->controller = *c;
    // Runs inside the event call, between the first event and the second one due in the same
    // frame.
    events->onAttack = [this] { zombie->SetActive(false); };
    Run(0.5);
    // Events with the same time fire in the order they are listed, which is why this one arrives
    // and the other does not.
    EXPECT_EQ(events->Count("AttackTarget"), 1);
    EXPECT_EQ(events->Count("MoveStart"), 0);
}

TEST_F(AnimatorTest, ScaledTimeDrivesItAndTimeScaleZeroFreezesIt) {
    Time::SetTimeScale(0);
    anim->SetTrigger("Attack");
    // At scale 0 not even the move from Idle to Walk happens, which otherwise needs no parameter
    // at all. The trigger stays pending until time runs again.
    Run(2.0);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_EQ(events->Count("AttackTarget"), 0);

    Time::SetTimeScale(0.5f);
    Run(0.5);  // 0.25 s of game time: in the attack, short of the blow
    EXPECT_EQ(anim->currentState(), "Attack1");
    EXPECT_EQ(events->Count("AttackTarget"), 0);
    // The animator's speed multiplies the time scale. 0.25 s so far and 0.2 s more make 0.45 s,
    // the time of the blow; at speed 1 it would be 0.35 s and fall short.
    anim->speed = 2;
    Run(0.2);  // 0.2 s more at 0.5 × 2
    EXPECT_EQ(events->Count("AttackTarget"), 1);
    // The scale is set through a static call and does not belong to this fixture's engine, so it
    // is put back for the tests that follow.
    Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndIgnored) {
    animtest::WarningCatcher warnings;
    // Three rounds, so that a warning given on every call would show up as a count of three.
    for (int i = 0; i < 3; ++i) {
        anim->SetInteger("NoSuchParam", 4);
        anim->SetFloat("Climb", 1.0f);  // a bool, not a float
        anim->Play("NoSuchState");
        EXPECT_EQ(anim->GetInteger("NoSuchParam"), 0);
    }
    EXPECT_EQ(warnings.Count("NoSuchParam"), 2);  // once for the setter, once for the getter
    EXPECT_EQ(warnings.Count("'Climb' is not a float"), 1);
    EXPECT_EQ(warnings.Count("NoSuchState"), 1);
    // The write of the wrong kind was dropped, not converted: 1.0 has not become true.
    EXPECT_FALSE(anim->GetBool("Climb"));
    EXPECT_EQ(anim->currentState(), "Idle");

    Animator* bare = zombie->AddComponent<Animator>();  // no controller yet
    bare->SetTrigger("Attack");
    bare->SetBool("Climb", true);
    EXPECT_EQ(bare->currentState(), "");
    EXPECT_EQ(warnings.Count("has no controller"), 1);
    // Nothing is checked afterwards; the point is that frames run with an Animator that has no
    // controller.
    Run(0.1);
}

TEST_F(AnimatorTest, PlayEntersAStateAtOnceAndParametersKeepTheirKinds) {
    EXPECT_EQ(anim->GetInteger("WalkType_Int"), 1) << "defaults come from the file";
    // Read before the first tick, so the defaults are in place as soon as a controller is set.
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 0.2f);
    anim->SetInteger("WalkType_Int", 3);
    anim->Play("Attack2");
    EXPECT_EQ(anim->currentState(), "Attack2");
    // No frame has run since Play, so the new state is entered at time zero within the call
    // itself.
    EXPECT_EQ(anim->stateTime(), 0);
    // The attack was entered by hand with no trigger set, and its event still fires.
    Run(0.7);
    EXPECT_EQ(events->Count("AttackTarget"), 1);
    EXPECT_EQ(anim->GetInteger("WalkType_Int"), 3);

    // Bound methods reach it by name, as scripts and scenes call them.
    ASSERT_TRUE(anim->CallMethod("Play", std::string("Eat")));
    EXPECT_EQ(anim->currentState(), "Eat");
}

TEST(AnimatorControllerTest, BadFilesAreErrorsNamingTheEntry) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each row breaks one rule, and its text is the part of the message that has to appear. Nested
    // entries are located step by step, as in states[0]: events[0], and a misspelt key is refused
    // rather than ignored.
    const Case cases[] = {
        {R"({"states": []})", "'states' must be a non-empty array"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "no state named 'B'"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1]: a second state named 'A'"},
        {R"({"states": [{"name": "A", "lenght": 2}]})", "states[0]: unknown key 'lenght'"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 1.5, "method": "M"}]}]})",
         "states[0]: events[0]: 'time' 1.5 is outside the clip"},
        {R"({"parameters": [{"name": "P", "type": "double"}], "states": [{"name": "A"}]})",
         "parameters[0]: 'type' must be int, float, bool or trigger"},
        {R"({"parameters": [{"name": "T", "type": "trigger", "default": true}], "states": [{"name": "A"}]})",
         "a trigger has no 'default'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "transitions[0]: needs 'conditions' or an 'exitTime'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "Z", "to": "A", "exitTime": 1}]})",
         "'from': no state named 'Z'"},
        {R"({"parameters": [{"name": "N", "type": "int"}], "states": [{"name": "A"}],
             "transitions": [{"from": "any", "to": "A", "conditions": [{"param": "N", "op": "=", "value": 1}]}]})",
         "transitions[0]: conditions[0]: 'op' must be one of"},
        {R"({"parameters": [{"name": "N", "type": "int"}], "states": [{"name": "A"}],
             "transitions": [{"from": "any", "to": "A", "conditions": [{"param": "N", "op": ">", "value": 0.5}]}]})",
         "'value' of an int condition must be an integer"},
        {R"({"states": [{"name": "A"}],
             "transitions": [{"from": "any", "to": "A", "conditions": [{"param": "Missing"}]}]})",
         "no parameter named 'Missing'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto r = AnimatorController::FromJson(nlohmann::json::parse(c.json), "Bad");
        ASSERT_FALSE(r);
        // A substring is enough, so the message may say more around it. The full text is printed
        // when it does not match.
        EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
    }
}

TEST(AnimatorControllerTest, AMissingControllerFileIsALoadError) {
    Engine engine{animtest::FixtureContent()};
    // Unlike an audio clip, whose absence still loads as null, a controller that is not there
    // fails the load.
    auto r = engine.resources().Load<AnimatorController>("controllers/Nobody");
    EXPECT_FALSE(r);
}

TEST(AnimatorSceneTest, ScenesSetControllersAndClipsByAssetPathAndCopiesKeepThem) {
    Engine engine{animtest::FixtureContent()};
    ASSERT_TRUE(engine.scenes().LoadNow("Yard"));
    GameObject* zombie = GameObject::Find("Zombie");
    ASSERT_NE(zombie, nullptr);
    auto* anim = zombie->GetComponent<Animator>();
    ASSERT_TRUE(anim && anim->controller);
    EXPECT_FLOAT_EQ(anim->speed, 2);

    // Copied before the trigger is set, so an attack by the copy could only come from parameters
    // shared between the two.
    GameObject* copy = Instantiate(*zombie, {3, 0, 0}, math::Identity());
    auto* copied = copy->GetComponent<Animator>();
    EXPECT_EQ(copied->controller, anim->controller) << "one controller asset, shared";
    anim->SetTrigger("Attack");
    // 30 frames at speed 2 are 1 s of clip time, well past the blow at 0.45 s.
    for (int i = 0; i < 30; ++i) engine.Tick(kFrame);  // 0.5 s at speed 2
    EXPECT_EQ(zombie->GetComponent<ZombieEvents>()->Count("AttackTarget"), 1);
    EXPECT_EQ(copy->GetComponent<ZombieEvents>()->Count("AttackTarget"), 0)
        << "parameters are per Animator";
    // The copy has run the same frames and simply gone from its default state to walking.
    EXPECT_EQ(copied->currentState(), "Walk");

    auto* gate = GameObject::Find("Gate")->GetComponent<Animation>();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->IsPlaying()) << "playAutomatically off";
    EXPECT_TRUE(gate->Play("CloseGate"));
}

}  // namespace

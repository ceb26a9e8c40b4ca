/*
 * Drives an Engine through hand-made frames to check delayed calls, coroutines and the fixed
 * physics step against the engine's clock. The fixture puts a counting component on a fresh
 * engine; a test schedules work on it, advances time with Run and compares the counters. Time is
 * set and read through static calls, so a scale of 0 holds for all later ticks of a test, and
 * tests that expect progress after a freeze set it back to 1 first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

// Shorter than the 0.02 s physics step, so some frames run no step at all: 60 frames make 50
// steps.
constexpr double kFrame = 1.0 / 60.0;

class Ticker : public Behaviour {
public:
    int pings = 0, pongs = 0;
    std::vector<float> pingTimes;
    void Ping() {
        ++pings;
        pingTimes.push_back(Time::time());
    }
    void Pong() { ++pongs; }
    // Takes an argument that a call by name cannot supply, so Invoke has to refuse it.
    void Stray(int) {}

    std::vector<std::string> steps;
    // Adds one entry after each wait, so the length of steps tells how far the routine got. The
    // part before the first co_await runs inside StartCoroutine, before any tick.
    Routine Waits() {
        steps.push_back("begin");
        co_await WaitForSeconds(1.0f);
        steps.push_back("after 1s at " + std::to_string(static_cast<int>(Time::time() * 100 + 0.5)));
        co_await WaitForFixedUpdate();
        // Resumed right after the physics step, still on step time.
        steps.push_back(Time::inFixedStep() ? "in step" : "after step");
        co_await WaitForEndOfFrame();
        steps.push_back("end of frame");
        co_await NextFrame();
        steps.push_back("next frame");
    }
    // Has no end of its own: it runs until it is stopped or its object is deactivated.
    Routine Forever() {
        for (;;) {
            ++loops;
            co_await NextFrame();
        }
    }
    int loops = 0;
};

// Invoke finds methods by these names. Stray is listed too, so its refusal is due to the parameter
// and not to an unknown name.
HOLDOUT_COMPONENT(Ticker) {
    t.base<Behaviour>();
    t.method("Ping", &Ticker::Ping);
    t.method("Pong", &Ticker::Pong);
    t.method("Stray", &Ticker::Stray);
}

struct SchedulingTest : ::testing::Test {
    Engine engine;
    Ticker* t = engine.CreateGameObject("T")->AddComponent<Ticker>();
    // Rounds to whole frames: Run(0.95) makes 57 ticks and Run(0.1) makes 6, together 1.05 s.
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) engine.Tick(kFrame);
    }
};

TEST_F(SchedulingTest, DelayedCallFiresAfterItsDelayOfScaledTime) {
    t->Invoke("Ping", 1.0f);
    Run(0.95);
    EXPECT_EQ(t->pings, 0);
    Run(0.1);
    ASSERT_EQ(t->pings, 1);
    EXPECT_NEAR(t->pingTimes[0], 1.0f, kFrame);
    Run(2);
    EXPECT_EQ(t->pings, 1);
}

TEST_F(SchedulingTest, DelayedCallNeverFiresWhileTimeIsFrozen) {
    t->Invoke("Ping", 1.0f);
    Run(0.5);
    Time::SetTimeScale(0);
    Run(5);
    EXPECT_EQ(t->pings, 0);
    EXPECT_TRUE(t->IsInvoking("Ping"));
    Time::SetTimeScale(1);
    // With the 0.5 s before the freeze this makes 1.05 s of scaled time; the five frozen seconds
    // add nothing.
    Run(0.55);
    EXPECT_EQ(t->pings, 1);
}

TEST_F(SchedulingTest, CancelByNameLeavesTheOthersAndCancelAllStopsEverything) {
    t->Invoke("Ping", 0.5f);
    t->Invoke("Pong", 0.5f);
    t->CancelInvoke("Ping");
    EXPECT_FALSE(t->IsInvoking("Ping"));
    EXPECT_TRUE(t->IsInvoking("Pong"));
    Run(1);
    EXPECT_EQ(t->pings, 0);
    EXPECT_EQ(t->pongs, 1);

    t->InvokeRepeating("Ping", 0.1f, 0.1f);
    t->Invoke("Pong", 0.5f);
    t->CancelInvoke();
    EXPECT_FALSE(t->IsInvoking());
    Run(1);
    EXPECT_EQ(t->pings, 0);
    EXPECT_EQ(t->pongs, 1);
}

TEST_F(SchedulingTest, RepeatingCallWithNoFirstDelayFiresAtOnceThenEveryPeriod) {
    t->InvokeRepeating("Ping", 0, 0.5f);
    engine.Tick(kFrame);
    EXPECT_EQ(t->pings, 1);
    Run(1.01);
    EXPECT_EQ(t->pings, 3);  // at 0, 0.5 and 1.0
}

TEST_F(SchedulingTest, DelayedCallsRunWhileSwitchedOffAndEndWithTheObject) {
    t->InvokeRepeating("Ping", 0.1f, 0.1f);
    t->SetEnabled(false);
    t->gameObject().SetActive(false);
    // 21 frames, 0.35 s: calls are due at 0.1, 0.2 and 0.3, and the fourth at 0.4 is out of reach.
    Run(0.35);
    EXPECT_EQ(t->pings, 3);
    Destroy(&t->gameObject());
    engine.Tick(kFrame);
    Run(1);  // nothing left to call; must not touch the dead component
}

TEST_F(SchedulingTest, InvokeOfAMissingOrArgumentMethodSchedulesNothing) {
    t->Invoke("NoSuchMethod", 0.1f);
    t->Invoke("Stray", 0.1f);
    EXPECT_FALSE(t->IsInvoking());
}

TEST_F(SchedulingTest, RoutineWaitsForScaledTimeStepsAndFrameEnds) {
    engine.Tick(kFrame);
    t->StartCoroutine(t->Waits());
    EXPECT_EQ(t->steps, (std::vector<std::string>{"begin"}));
    Time::SetTimeScale(0);
    Run(2);
    EXPECT_EQ(t->steps.size(), 1u);  // frozen time: the wait does not end
    Time::SetTimeScale(1);
    Run(1.05);
    ASSERT_GE(t->steps.size(), 2u);
    Run(0.1);
    // The second entry holds a clock reading that depends on frame timing, so it is compared with
    // itself; only its place in the order is checked.
    EXPECT_EQ(t->steps, (std::vector<std::string>{"begin", t->steps[1], "in step", "end of frame", "next frame"}));
}

TEST_F(SchedulingTest, RoutineStopsWhenItsObjectIsDeactivated) {
    t->StartCoroutine(t->Forever());
    Run(0.1);
    int before = t->loops;
    EXPECT_GT(before, 1);
    t->gameObject().SetActive(false);
    Run(0.1);
    t->gameObject().SetActive(true);
    Run(0.1);
    EXPECT_EQ(t->loops, before);  // deactivation ends a routine for good
}

TEST_F(SchedulingTest, StoppingARoutineByIdLeavesOthers) {
    RoutineId a = t->StartCoroutine(t->Forever());
    // A second component on the same object, so stopping by id is told apart from stopping all of
    // the object's routines.
    Ticker* other = t->gameObject().AddComponent<Ticker>();
    other->StartCoroutine(other->Forever());
    Run(0.05);
    t->StopCoroutine(a);
    int mine = t->loops, theirs = other->loops;
    Run(0.05);
    EXPECT_EQ(t->loops, mine);
    EXPECT_GT(other->loops, theirs);
}

TEST(TimeTest, StepsAreExactlyTwoHundredthsAndCappedAtEightAFrame) {
    Engine engine;
    struct Counter : Behaviour {
        int steps = 0;
        float dt = 0;
        void FixedUpdate() override {
            ++steps;
            dt = Time::deltaTime();
        }
    };
    auto* c = engine.CreateGameObject("C")->AddComponent<Counter>();
    for (int i = 0; i < 60; ++i) engine.Tick(kFrame);
    EXPECT_EQ(c->steps, 50);
    EXPECT_FLOAT_EQ(c->dt, 0.02f);
    c->steps = 0;
    // One second would need 50 steps of 0.02 s; the cap cuts them to kMaxStepsPerFrame.
    engine.Tick(1.0);  // a long hitch
    EXPECT_EQ(c->steps, Time::kMaxStepsPerFrame);
    c->steps = 0;
    Time::SetTimeScale(0);
    engine.Tick(kFrame);
    EXPECT_EQ(c->steps, 0);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
}

}  // namespace

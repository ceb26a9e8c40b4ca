// How tweens follow time: eases, durations, scaled time, physics steps,
// delays and loops.
#include <cmath>

#include "TweenTestSupport.h"
#include "platform/core/Time.h"

namespace tweentest {
namespace {

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the list of names, so an ease added there is checked without touching this test.
    for (const auto& [ease, name] : EnumNames<Ease>::values) {
        EXPECT_NEAR(EvaluateEase(ease, 0), 0, 1e-6) << name;
        EXPECT_NEAR(EvaluateEase(ease, 1), 1, 1e-6) << name;
        // Out of range times are clamped.
        EXPECT_NEAR(EvaluateEase(ease, 1.5f), 1, 1e-6) << name;
    }
}

TEST(EaseTest, CurvesHaveTheirKnownValues) {
    // The expected values follow from the usual formulas: InOutCubic at 0.25 is 4 * 0.25^3 =
    // 0.0625, and InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 1 - std::cos(math::kPi / 4)},
        {Ease::OutSine, 0.5f, std::sin(math::kPi / 4)},
        {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBack, 0.5f, -0.0876975f},  // dips below the start
        {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots the end
    };
    // The failure text finds the name by the ease's number, which needs the list of names to be in
    // the order of the enum.
    for (const Case& c : cases)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5)
            << EnumNames<Ease>::values[static_cast<int>(c.ease)].second << " at " << c.t;
}

using TweenTimingTest = TweenFixture;

TEST_F(TweenTimingTest, MoveFollowsItsEaseAndCompletesAtItsDuration) {
    Transform& linear = Make("Linear");
    Transform& eased = Make("Eased");
    int completes = 0;
    Tweens::Move(linear, {10, 0, 0}, {.duration = 1, .ease = Ease::Linear});
    // Sets only the callback, so this tween also pins the defaults: one second long, out-quad, and
    // removed when complete.
    Tween t = Tweens::Move(eased, {10, 0, 0}, {.onComplete = [&] { ++completes; }});

    Frames(15);
    EXPECT_NEAR(linear.position().x, 2.5f, 1e-3);
    Frames(15);
    EXPECT_NEAR(linear.position().x, 5.0f, 1e-3);
    EXPECT_NEAR(eased.position().x, 7.5f, 1e-3);  // the default out-quad
    // Brings the count to 59 of 60 frames, the last one in which the tween may still be playing.
    Frames(29);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(completes, 0);
    Frames(1);
    EXPECT_VEC_NEAR(eased.position(), Vector3(10, 0, 0), 1e-5);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());  // auto-killed
    Frames(10);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTimingTest, TimeScaleZeroFreezesFrameAndStepTweensUntilItIsRaised) {
    Transform& byFrame = Make("ByFrame");
    Transform& byStep = Make("ByStep");
    Tweens::Move(byFrame, {10, 0, 0}, {.duration = 1, .ease = Ease::Linear});
    Tween stepTween =
        Tweens::Move(byStep, {10, 0, 0},
                     {.duration = 1, .ease = Ease::Linear, .update = TweenUpdate::FixedStep});
    // Ticks of 0.02 s suit both tweens: each is one frame for the first and one physics step for
    // the second.
    Steps(25);  // half a second
    EXPECT_NEAR(byFrame.position().x, 5, 1e-3);
    EXPECT_NEAR(byStep.position().x, 5, 1e-3);

    Time::SetTimeScale(0);
    // Two seconds of real time, more than either tween has left, pass without any game time.
    Frames(120);
    EXPECT_NEAR(byFrame.position().x, 5, 1e-3);
    EXPECT_NEAR(byStep.position().x, 5, 1e-3);

    Time::SetTimeScale(0.5f);
    // 50 * 0.02 * 0.5 = 0.5 s of game time, just the half that was left when time stopped.
    Steps(50);  // half a second of game time
    EXPECT_NEAR(byFrame.position().x, 10, 1e-3);
    EXPECT_NEAR(byStep.position().x, 10, 1e-3);
    EXPECT_FALSE(stepTween.IsActive());
    // The scale is static and not part of the fixture's engine, so a value left behind could slow
    // the tests that run after this one.
    Time::SetTimeScale(1);
}

TEST_F(TweenTimingTest, StepTweensMoveOnlyInPhysicsSteps) {
    Transform& t = Make("Body");
    int completes = 0;
    Tweens::Move(t, {10, 0, 0},
                 {.duration = 0.1f,
                  .ease = Ease::Linear,
                  .update = TweenUpdate::FixedStep,
                  .onComplete = [&] { ++completes; }});
    engine.Tick(0.01);  // a frame without a step
    EXPECT_EQ(t.position().x, 0);
    // Two ticks of 0.01 s add up to one step. It covers 0.02 of 0.1 s, a fifth of the way, so x is
    // 2.
    engine.Tick(0.01);  // the first step
    EXPECT_NEAR(t.position().x, 2, 1e-3);
    Steps(3);
    EXPECT_NEAR(t.position().x, 8, 1e-3);
    EXPECT_EQ(completes, 0);
    Steps(1);  // the fifth step of 0.02 s ends it
    EXPECT_NEAR(t.position().x, 10, 1e-5);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTimingTest, DelayedTweenStartsFromWhereTheObjectIsWhenTheDelayEnds) {
    Transform& t = Make("Body");
    Tween tw = Tweens::Move(t, {10, 0, 0}, {.duration = 1, .ease = Ease::Linear, .delay = 0.5f});
    Frames(15);
    // A tween that is waiting out its delay counts as playing.
    EXPECT_TRUE(tw.IsPlaying());
    EXPECT_EQ(t.position().x, 0);
    t.SetPosition({4, 0, 0});  // moved by something else while the tween waits
    // The first 15 frames finish the delay of 30, the other 30 are half the duration. The start is
    // read when the delay ends, so x is 4 + (10 - 4) / 2 = 7 and not 5.
    Frames(15 + 30);
    EXPECT_NEAR(t.position().x, 7, 1e-3);  // halfway from 4 to 10
    Frames(30);
    EXPECT_NEAR(t.position().x, 10, 1e-5);
}

TEST_F(TweenTimingTest, LoopsRestartOrYoyoAndCompleteAfterTheLastCycle) {
    // After 75 of 60 frames per cycle, Restart is a quarter along again at 2.5, while Yoyo has
    // come back a quarter from 10 to 7.5. Three cycles is an odd number, so Yoyo also ends at 10;
    // with an even number it would end at the start.
    struct Case {
        LoopType type;
        float atOneAndAQuarter;  // x 1.25 cycles in
        float atEnd;             // x after the last (third) cycle
    } cases[] = {
        {LoopType::Restart, 2.5f, 10},  // jumped back to 0, a quarter along again
        {LoopType::Yoyo, 7.5f, 10},     // forward, back, forward: a quarter of the way back
    };
    for (const Case& c : cases) {
        Transform& t = Make("Looped");
        int completes = 0;
        Tweens::Move(t, {10, 0, 0},
                     {.duration = 1,
                      .ease = Ease::Linear,
                      .loops = 3,
                      .loopType = c.type,
                      .onComplete = [&] { ++completes; }});
        Frames(45);
        EXPECT_NEAR(t.position().x, 7.5f, 1e-3);
        Frames(30);
        EXPECT_NEAR(t.position().x, c.atOneAndAQuarter, 1e-3);
        // At one and a half cycles both kinds are in the middle, whichever way they are going.
        Frames(15);
        EXPECT_NEAR(t.position().x, 5, 1e-3);
        // 45 + 30 + 15 + 89 = 179 frames, one short of three cycles. Completion must come once at
        // the very end, not after each cycle.
        Frames(89);
        EXPECT_EQ(completes, 0);
        Frames(1);
        EXPECT_NEAR(t.position().x, c.atEnd, 1e-4);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTimingTest, EndlessLoopsNeverCompleteUntilKilledWithCompletion) {
    Transform& t = Make("Spinner");
    int completes = 0;
    Tween tw = Tweens::Move(
        t, {10, 0, 0},
        {.duration = 0.5f, .ease = Ease::Linear, .loops = -1, .onComplete = [&] { ++completes; }});
    Frames(600 + 15);  // twenty cycles and a half
    EXPECT_TRUE(tw.IsPlaying());
    // The tolerance is wider than in the other tests, which leaves room for rounding over 615
    // summed frames.
    EXPECT_NEAR(t.position().x, 5, 1e-2);
    EXPECT_EQ(completes, 0);
    // An endless tween has no last cycle, so completing it means going to the end value of a
    // cycle, here 10, and calling onComplete once.
    tw.Kill(true);
    EXPECT_NEAR(t.position().x, 10, 1e-5);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tw.IsActive());
}

}  // namespace
}  // namespace tweentest

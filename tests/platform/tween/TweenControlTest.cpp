// Driving tweens: callbacks, handles, kills, targets that die, and the
// rotation, scale, local-axis and colour tweens.
#include "TweenTestSupport.h"

namespace tweentest {
namespace {

using TweenControlTest = TweenFixture;

// Base settings for these tests. With a linear ease over one second, n frames of 1/60 s bring a
// value n/60 of the way, so 15 frames are a quarter and 30 are half. Tests copy it and change the
// copy.
const TweenParams kLinearSecond{.duration = 1, .ease = Ease::Linear};

TEST_F(TweenControlTest, CompletionCallsACallableOrAMethodBoundByName) {
    Transform& t = Make("Body");
    auto* listener = t.gameObject().AddComponent<TweenListener>();
    int calls = 0;
    TweenParams byName = kLinearSecond;
    // The name is looked up among the methods registered for the component in
    // TweenTestSupport.cpp, so it must match a t.method entry there.
    byName.onComplete = {*listener, "Done"};
    TweenParams byLambda = kLinearSecond;
    byLambda.onComplete = [&] { ++calls; };
    Tweens::Scale(t, 2, byName);
    Tweens::Move(t, {1, 0, 0}, byLambda);
    Frames(60);
    EXPECT_EQ(listener->completes, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenControlTest, ACallbackNamingAnUnboundMethodKeepsTheNameAndWarnsWhenCalled) {
    Transform& t = Make("Body");
    auto* listener = t.gameObject().AddComponent<TweenListener>();
    const TweenCallback bound(*listener, "Done");
    const TweenCallback unbound(*listener, "NoSuchMethodOnTheListener");
    EXPECT_EQ(bound.method(), "Done");
    EXPECT_EQ(unbound.method(), "NoSuchMethodOnTheListener");
    EXPECT_TRUE(unbound);
    // An empty name gives a callback that tests false, whereas an unknown name still counts as set
    // and fails only when it is called.
    EXPECT_FALSE(TweenCallback(*listener, ""));
    // The capture has to exist before the tween completes, because the complaint comes at the call
    // and not when the callback is made. It keeps every level but Info.
    ErrorCapture errors;
    TweenParams p = kLinearSecond;
    p.onComplete = unbound;
    Tween tween = Tweens::Move(t, {1, 0, 0}, p);
    // One frame more than the 60 the tween needs, so the completion and its warning are past
    // whatever the summed frame times round to.
    Frames(61);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(listener->completes, 0);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("NoSuchMethodOnTheListener"), std::string::npos)
        << errors.lines[0];
}

TEST_F(TweenControlTest, CallbacksOfDestroyedComponentsAreSkipped) {
    Transform& t = Make("Body");
    GameObject* other = engine.CreateGameObject("Listener");
    auto* listener = other->AddComponent<TweenListener>();
    int guardedCalls = 0;
    TweenParams byName = kLinearSecond;
    byName.onComplete = {*listener, "Done"};
    TweenParams guarded = kLinearSecond;
    // Giving the component along with the lambda ties the call to that component's life. A bare
    // lambda, as in the first test, has no such owner.
    guarded.onComplete = TweenCallback(*listener, [&] { ++guardedCalls; });
    Tween a = Tweens::Move(t, {1, 0, 0}, byName);
    Tween b = Tweens::Scale(t, 2, guarded);
    Frames(10);
    // Only the listener's object goes. The tweens act on the other object, so they carry on for
    // their remaining 50 frames and then find nobody to call.
    Destroy(other);
    Frames(60);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(guardedCalls, 0);
    EXPECT_NEAR(t.position().x, 1, 1e-5);  // the tweens themselves ran to the end
}

TEST_F(TweenControlTest, ACompletionCanChainTheNextTweenOnTheSameTarget) {
    Transform& t = Make("Body");
    // Declared before the lambda that captures it by reference, so that it is still there when the
    // completion assigns to it.
    Tween second;
    TweenParams first = kLinearSecond;
    first.onComplete = [&] { second = Tweens::Move(t, {0, 5, 0}, kLinearSecond); };
    Tweens::Move(t, {5, 0, 0}, first);
    // The 60th frame ends the first tween and its callback makes the second. The position checked
    // below is still exactly (5, 0, 0), so the new tween must not advance within the frame that
    // made it.
    Frames(60);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_VEC_NEAR(t.position(), Vector3(5, 0, 0), 1e-5);
    Frames(30);
    EXPECT_VEC_NEAR(t.position(), Vector3(2.5f, 2.5f, 0), 1e-3);  // from where the first ended
}

TEST_F(TweenControlTest, KillLeavesTheValueOrCompletesIt) {
    // The kill comes after 15 of 60 frames, a quarter of the way to 10, so x is 2.5. Completing
    // jumps to 10 and calls onComplete once; a plain kill leaves x alone and calls nothing.
    struct Case {
        bool complete;
        float x;
        int completes;
    } cases[] = {{false, 2.5f, 0}, {true, 10, 1}};
    for (const Case& c : cases) {
        Transform& t = Make("Body");
        int completes = 0;
        TweenParams p = kLinearSecond;
        p.onComplete = [&] { ++completes; };
        Tween tw = Tweens::Move(t, {10, 0, 0}, p);
        Frames(15);
        tw.Kill(c.complete);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_NEAR(t.position().x, c.x, 1e-3);
        tw.Kill(true);  // a second kill does nothing
        // Long enough for the tween to have finished by itself, so a killed tween that still wrote
        // its value or called back would show in the checks below.
        Frames(60);
        EXPECT_NEAR(t.position().x, c.x, 1e-3);
        EXPECT_EQ(completes, c.completes);
    }
}

TEST_F(TweenControlTest, AStaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
    Transform& t = Make("Body");
    Tween old = Tweens::Move(t, {10, 0, 0}, kLinearSecond);
    old.Kill();
    // The killed tween's slot is free by now, so this one can be given the same slot. The old
    // handle must be able to tell the two apart.
    Tween fresh = Tweens::Move(t, {0, 10, 0}, kLinearSecond);
    // If these calls reached the new tween, it would stand still or jump to y = 10 instead of
    // being at 5 after 30 frames.
    old.Pause();
    old.Kill(true);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    Frames(30);
    EXPECT_NEAR(t.position().y, 5, 1e-3);
}

TEST_F(TweenControlTest, KillAllStopsOnlyTheTweensOfThatTarget) {
    Transform& coin = Make("Coin");
    Transform& other = Make("Other");
    auto* sprite = other.gameObject().AddComponent<TintedSprite>();
    // With loops at -1 this one never ends by itself, so the final count of zero depends on
    // KillAll reaching it.
    Tweens::Rotate(coin, {0, 180, 0}, {.ease = Ease::Linear, .loops = -1});
    Tweens::Scale(coin, 0, kLinearSecond);
    Tweens::Move(coin, {3, 0, 0}, kLinearSecond);
    Tween otherMove = Tweens::Move(other, {3, 0, 0}, kLinearSecond);
    Tween fade = Tweens::ColorTo(*sprite, Color::Clear(), kLinearSecond);
    Frames(6);

    // The result is the number of tweens killed: the rotation, the scale and the move. Asking
    // again finds none left.
    EXPECT_EQ(Tweens::KillAll(coin), 3);
    EXPECT_EQ(Tweens::KillAll(coin), 0);
    // A colour tween belongs to its colour target, not to the object's transform.
    EXPECT_EQ(Tweens::KillAll(other), 1);
    EXPECT_FALSE(otherMove.IsActive());
    EXPECT_TRUE(fade.IsPlaying());
    EXPECT_EQ(Tweens::KillAll(*sprite), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    // A game object stands for its transform.
    Tweens::Move(coin, {0, 0, 0}, kLinearSecond);
    EXPECT_EQ(Tweens::KillAll(coin.gameObject()), 1);
}

TEST_F(TweenControlTest, KillAllWithCompletionEndsEachTweenAndCallsIt) {
    Transform& t = Make("Body");
    int completes = 0;
    TweenParams p = kLinearSecond;
    p.onComplete = [&] { ++completes; };
    Tweens::Move(t, {4, 0, 0}, p);
    Tweens::Scale(t, 3, p);
    Frames(3);
    // Passing true takes each tween to its end value before it goes, though only 3 of 60 frames
    // have run. The single scale number 3 stands for all three axes.
    EXPECT_EQ(Tweens::KillAll(t, true), 2);
    EXPECT_EQ(completes, 2);
    EXPECT_VEC_NEAR(t.position(), Vector3(4, 0, 0), 1e-5);
    EXPECT_VEC_NEAR(t.localScale(), Vector3(3), 1e-5);
}

TEST_F(TweenControlTest, ATweenStopsSilentlyWhenItsTargetIsDestroyed) {
    Transform& t = Make("Body");
    int completes = 0;
    TweenParams p = kLinearSecond;
    p.onComplete = [&] { ++completes; };
    Tween tw = Tweens::Move(t, {10, 0, 0}, p);
    Frames(10);
    // From here on t refers to an object that is going away, so the rest of the test looks only at
    // the handle, the counter and the active count.
    Destroy(&t.gameObject());
    Frames(1);
    EXPECT_FALSE(tw.IsActive());
    Frames(60);
    // Losing the target is not a completion: unlike Kill(true), it ends the tween without calling
    // onComplete.
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenControlTest, PauseHoldsATweenAndPlayResumesIt) {
    Transform& t = Make("Body");
    Tween tw = Tweens::Move(t, {10, 0, 0}, kLinearSecond);
    Frames(15);
    tw.Pause();
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    // Paused time does not count. The 15 frames before the pause and the 15 after Play add up to
    // 30, which is why x ends at 5.
    Frames(60);
    EXPECT_NEAR(t.position().x, 2.5f, 1e-3);
    tw.Play();
    Frames(15);
    EXPECT_NEAR(t.position().x, 5, 1e-3);

    // Made paused: nothing happens until Play.
    Transform& u = Make("Waiting");
    TweenParams held = kLinearSecond;
    held.autoPlay = false;
    Tween waiting = Tweens::Move(u, {10, 0, 0}, held);
    Frames(30);
    EXPECT_EQ(u.position().x, 0);
    waiting.Play();
    Frames(30);
    EXPECT_NEAR(u.position().x, 5, 1e-3);
}

TEST_F(TweenControlTest, WithoutAutoKillACompleteTweenStaysUntilKilled) {
    Transform& t = Make("Body");
    TweenParams p = kLinearSecond;
    // The default removes a tween as it completes. Without that the handle stays active and can be
    // asked IsComplete, and the tween lives until somebody kills it.
    p.autoKill = false;
    Tween tw = Tweens::Move(t, {1, 0, 0}, p);
    Frames(60);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_TRUE(tw.IsComplete());
    EXPECT_FALSE(tw.IsPlaying());
    tw.Play();  // a complete tween does not play again
    Frames(10);
    EXPECT_TRUE(tw.IsComplete());
    tw.Kill();
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenControlTest, RotationsTurnTheShortWayOrAddAboutTheAxesAsAsked) {
    // The starting orientation of the two axis-adding cases, so it has to agree with their
    // startEuler of (20, 0, 0).
    const Quaternion tilt = math::Euler(20, 0, 0);
    // Each case is checked after 30 and after 60 frames. From 350 to 10 the short way is 20
    // degrees, so halfway is 0 and not 180. Beyond 360, a turn of 540 is at 270 halfway and ends
    // looking like 180.
    struct Case {
        const char* name;
        Vector3 startEuler;
        Vector3 angles;
        // For the adding modes the side of the product matters: a turn about a world axis
        // multiplies the start from the left, one about the object's own axis from the right. With
        // the tilt the two results differ.
        RotateMode mode;
        Quaternion halfway;
        Quaternion end;
    } cases[] = {
        {"to a half turn",
         {0, 0, 0},
         {0, 180, 0},
         RotateMode::Fast,
         math::Euler(0, 90, 0),
         math::Euler(0, 180, 0)},
        {"the short way across 0",
         {0, 350, 0},
         {0, 10, 0},
         RotateMode::Fast,
         math::Euler(0, 0, 0),
         math::Euler(0, 10, 0)},
        {"beyond 360",
         {0, 0, 0},
         {0, 540, 0},
         RotateMode::FastBeyond360,
         math::Euler(0, 270, 0),
         math::Euler(0, 180, 0)},
        {"added about world up",
         {20, 0, 0},
         {0, -90, 0},
         RotateMode::WorldAxisAdd,
         math::AngleAxis(-45, math::kUp) * tilt,
         math::AngleAxis(-90, math::kUp) * tilt},
        {"added about its own up",
         {20, 0, 0},
         {0, -90, 0},
         RotateMode::LocalAxisAdd,
         tilt * math::AngleAxis(-45, math::kUp),
         tilt * math::AngleAxis(-90, math::kUp)},
    };
    for (const Case& c : cases) {
        Transform& t = Make(c.name);
        t.SetEulerAngles(c.startEuler);
        Tweens::Rotate(t, c.angles, kLinearSecond, c.mode);
        Frames(30);
        // Measures the angle between the two orientations instead of comparing Euler numbers,
        // since different numbers can mean the same pose, as 540 and 180 about y do.
        EXPECT_LT(math::Angle(t.rotation(), c.halfway), 0.05f) << c.name;
        Frames(30);
        EXPECT_LT(math::Angle(t.rotation(), c.end), 0.05f) << c.name;
    }
}

TEST_F(TweenControlTest, AnEndlessSpinRestartsFromItsStartEachCycle) {
    Transform& coin = Make("Coin");
    Tweens::Rotate(coin, {0, 180, 0}, {.duration = 1, .ease = Ease::Linear, .loops = -1});
    // One and a half cycles. Starting again from 0 gives 90 degrees; a spin that added up its
    // cycles would be at 270.
    Frames(90);
    EXPECT_LT(math::Angle(coin.rotation(), math::Euler(0, 90, 0)), 0.05f);
    // Five whole cycles more must come back to the same angle, which also shows that no error
    // builds up.
    Frames(300);
    EXPECT_LT(math::Angle(coin.rotation(), math::Euler(0, 90, 0)), 0.05f);
}

TEST_F(TweenControlTest, LocalAxisMoveChangesOnlyThatAxis) {
    // The parent's offset makes local and world x differ by 100, so a mix-up of the two spaces
    // would show in the final x.
    Transform& parent = Make("Parent", {100, 0, 0});
    GameObject* tower = engine.CreateGameObject("Tower", &parent);
    Transform& t = tower->transform();
    t.SetLocalPosition({1, 2, 3});
    Tweens::LocalMoveAxis(t, TweenAxis::Y, -7, {.duration = 0.2f});
    Frames(3);
    // Done while the tween is running, and y is written back unchanged. The tween must keep the
    // current x and z, not the 1 and 3 it started with.
    t.SetLocalPosition({5, t.localPosition().y, 6});  // someone else moves the other axes
    Frames(12);
    EXPECT_VEC_NEAR(t.localPosition(), Vector3(5, -7, 6), 1e-5);
}

TEST_F(TweenControlTest, ColourTweensDriveAColourTargetAndStayInRange) {
    Transform& t = Make("Overlay");
    auto* sprite = t.gameObject().AddComponent<TintedSprite>();
    sprite->color = Color(1, 0, 0, 0.3f);
    Tweens::ColorTo(*sprite, Color::Clear(), kLinearSecond);
    Frames(30);
    EXPECT_NEAR(sprite->color.r, 0.5f, 1e-3);
    EXPECT_NEAR(sprite->color.a, 0.15f, 1e-3);
    Frames(30);
    // Compared exactly, so the last frame has to set the end colour itself and not a blend that is
    // nearly there.
    EXPECT_EQ(sprite->color, Color::Clear());

    // An overshooting ease would take alpha past 1.
    sprite->color = Color(1, 1, 1, 0.5f);
    Tweens::ColorTo(*sprite, Color::White(), {.duration = 1, .ease = Ease::OutBack});
    // Looks at every frame because the overshoot is gone by the end. Halfway, OutBack is at about
    // 1.088, which would give an alpha of 0.5 + 0.5 * 1.088 = 1.044 if it were not limited.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        ASSERT_LE(sprite->color.a, 1.0f);
    }
}

TEST_F(TweenControlTest, AColourReachedThroughFunctionsBelongsToItsOwner) {
    Transform& t = Make("Zombie");
    auto* skin = t.gameObject().AddComponent<TweenListener>();  // any component can own it
    Color colour = Color::White();
    int sets = 0;
    auto get = [&] { return colour; };
    // Counts the writes, so the end of the test can tell that none came after the owner was gone.
    auto set = [&](const Color& c) {
        colour = c;
        ++sets;
    };
    Tweens::ColorTo(*skin, get, set, Color::Red(), {.duration = 0.1f});
    Frames(6);
    EXPECT_EQ(colour, Color::Red());

    Tweens::ColorTo(*skin, get, set, Color::White(), {.duration = 0.5f});
    // Only 3 of the 30 frames have run, so the tween is still alive and KillAll finds it through
    // the component passed as owner.
    Frames(3);
    EXPECT_EQ(Tweens::KillAll(*skin), 1);

    Tweens::ColorTo(*skin, get, set, Color::Clear(), {.duration = 0.5f});
    Frames(3);
    Destroy(&t.gameObject());
    Frames(1);
    // Taken after the frame that follows the destruction. From here even one more call of the
    // setter fails the test.
    const int setsWhenGone = sets;
    Frames(30);
    EXPECT_EQ(sets, setsWhenGone);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenControlTest, FaultyDescriptorsAreRefusedWithAMessage) {
    Transform& t = Make("Body");
    ErrorCapture errors;
    // Each entry breaks one rule: negative duration, negative speed, no loops, a loop count below
    // the -1 that means endless, negative delay, and endless loops of no length, which could never
    // use up any time.
    const TweenParams bad[] = {
        {.duration = -1}, {.speed = -2},    {.loops = 0},
        {.loops = -3},    {.delay = -0.1f}, {.duration = 0, .loops = -1},
    };
    for (const TweenParams& p : bad) EXPECT_FALSE(Tweens::Move(t, {1, 0, 0}, p).IsActive());
    // In order: no points, a resolution of zero, a lookAhead of 2, and a point that is not a
    // number.
    const PathParams badPaths[] = {
        {},
        {.points = {{1, 0, 0}}, .resolution = 0},
        {.points = {{1, 0, 0}}, .lookAhead = 2},
        {.points = {{1, 0, 0}, {std::nanf(""), 0, 0}}},
    };
    for (const PathParams& p : badPaths) EXPECT_FALSE(Tweens::Path(t, p).IsActive());
    // Exactly one message for each refusal, 6 + 4 = 10, so a descriptor must not be reported twice
    // or dropped in silence.
    EXPECT_EQ(errors.lines.size(), std::size(bad) + std::size(badPaths));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace tweentest

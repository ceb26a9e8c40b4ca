#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchStick.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct InputTest : ::testing::Test {
    Engine engine;
    InputSystem& input = InputSystem::Get();
    const Stick& left = input.activeDevice().LeftStick();
    const Stick& right = input.activeDevice().RightStick();

    TouchStick* AddStick(StickSide side, const char* name) {
        auto* s = engine.CreateGameObject(name)->AddComponent<TouchStick>();
        s->side = side;
        s->deadZone = 0;
        return s;
    }
};

// What a timed input script does: actions applied from a FrameBegin hook
// that runs before the input commit, at times of the unscaled clock.
struct TimedActions {
    struct Action {
        int frame;
        std::function<void()> apply;
    };
    std::vector<Action> actions;
    int frame = 0;
    explicit TimedActions(std::vector<Action> a) : actions(std::move(a)) {
        Engine::Get().AddHook(HookPhase::FrameBegin, -1000, [this] {
            ++frame;
            for (auto& act : actions)
                if (act.frame == frame) act.apply();
        });
    }
};

TEST_F(InputTest, ScriptedSticksAreSeenInTheFrameTheyAreFedAndHeldUntilChanged) {
    TimedActions script({
        {1, [&] { input.SetStick(StickSide::Left, 0.5f, -1, true); }},
        {1, [&] { input.SetStick(StickSide::Right, 1, 0, true); }},
        {3, [&] { input.SetStick(StickSide::Right, 0, 0, false); }},  // "aim off"
        {4, [&] { input.SetStick(StickSide::Left, 0, 0, false); }},   // "move 0 0"
    });
    struct Seen {
        Vector2 move, aim;
        bool moveEngaged, aimEngaged;
    };
    std::vector<Seen> seen;
    // Read where the game reads: in the physics step of each frame.
    engine.AddHook(HookPhase::FixedStep, 0, [&] {
        seen.push_back({left.value(), right.value(), left.engaged(), right.engaged()});
    });
    for (int i = 0; i < 4; ++i) engine.Tick(0.02);

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].move, Vector2(0.5f, -1));
    EXPECT_EQ(seen[0].aim, Vector2(1, 0));
    EXPECT_TRUE(seen[0].moveEngaged && seen[0].aimEngaged);
    EXPECT_EQ(seen[1].aim, Vector2(1, 0)) << "a stick keeps its value between writes";
    EXPECT_FALSE(seen[2].aimEngaged);
    EXPECT_EQ(seen[2].aim, Vector2(0, 0));
    EXPECT_TRUE(seen[2].moveEngaged);
    EXPECT_FALSE(seen[3].moveEngaged);
    EXPECT_EQ(seen[3].move, Vector2(0, 0));
}

TEST_F(InputTest, WritesOutsideTheRangeAreClampedPerAxis) {
    input.SetStick(StickSide::Left, 3, -2, true);
    input.SetStick(StickSide::Right, std::numeric_limits<float>::quiet_NaN(), 0.25f, true);
    EXPECT_EQ(left.value(), Vector2(0, 0)) << "nothing is seen before the commit";
    engine.Tick(kFrame);
    EXPECT_EQ(left.value(), Vector2(1, -1));
    EXPECT_EQ(right.value(), Vector2(0, 0.25f));
}

TEST_F(InputTest, EverySwitchSilencesItsStickAndSwitchingBackRestoresTheHeldValue) {
    TouchStick* leftStick = AddStick(StickSide::Left, "LeftStick");
    AddStick(StickSide::Right, "RightStick");
    input.SetStick(StickSide::Left, 0.6f, 0.8f, true);
    input.SetStick(StickSide::Right, -1, 0, true);
    engine.Tick(kFrame);

    struct Case {
        const char* name;
        std::function<void(bool)> turn;
        bool leftLive, rightLive;  // while switched off
    };
    const Case cases[] = {
        {"all on-screen controls", [&](bool on) { input.SetControlsEnabled(on); }, false, false},
        {"the left stick's own switch",
         [&](bool on) { input.SetStickEnabled(StickSide::Left, on); }, false, true},
        {"the left TouchStick component", [&](bool on) { leftStick->SetEnabled(on); }, false, true},
        {"the left TouchStick's object", [&](bool on) { leftStick->gameObject().SetActive(on); },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.turn(false);
        // Seen at once, in the same frame, as the game switches and reads in one step.
        EXPECT_EQ(left.engaged(), c.leftLive);
        EXPECT_EQ(left.X() != 0 || left.Y() != 0, c.leftLive);
        EXPECT_EQ(right.engaged(), c.rightLive);
        EXPECT_EQ(right.X(), c.rightLive ? -1.0f : 0.0f);
        c.turn(true);
        EXPECT_EQ(left.value(), Vector2(0.6f, 0.8f));
        EXPECT_TRUE(right.engaged());
    }
}

// Boarding a vehicle switches every control off and hands back only the aim
// stick: that one stick must come alive, whether the scene places on-screen
// sticks or not, and switching all on afterwards brings back the rest.
TEST(InputSwitches, SwitchingAllOffThenOneStickOnLeavesJustThatStickLive) {
    for (bool placed : {true, false}) {
        SCOPED_TRACE(placed ? "sticks placed in the scene" : "no stick components");
        Engine fresh;  // one per case: the switches live in the engine's input
        InputSystem& in = InputSystem::Get();
        const Stick& l = in.activeDevice().LeftStick();
        const Stick& r = in.activeDevice().RightStick();
        TouchStick* aim = nullptr;
        if (placed) {
            fresh.CreateGameObject("Move")->AddComponent<TouchStick>()->side = StickSide::Left;
            aim = fresh.CreateGameObject("Aim")->AddComponent<TouchStick>();
            aim->side = StickSide::Right;
        }
        in.SetStick(StickSide::Left, 0, 1, true);
        in.SetStick(StickSide::Right, 1, 0, true);
        fresh.Tick(kFrame);

        in.SetControlsEnabled(false);
        EXPECT_FALSE(l.engaged() || r.engaged());
        if (aim)
            aim->SetEnabled(true);
        else
            in.SetStickEnabled(StickSide::Right, true);
        EXPECT_TRUE(r.engaged());
        EXPECT_EQ(r.value(), Vector2(1, 0));
        EXPECT_FALSE(l.engaged());
        EXPECT_FALSE(in.controlsEnabled()) << "the buttons stay off";

        in.SetControlsEnabled(true);
        EXPECT_TRUE(l.engaged() && r.engaged());
        EXPECT_EQ(l.value(), Vector2(0, 1));
    }
}

TEST_F(InputTest, StickComponentsGovernTheirSideWhereverTheyAre) {
    input.SetStick(StickSide::Left, 1, 0, true);
    engine.Tick(kFrame);
    EXPECT_TRUE(left.engaged()) << "without components the stick is live";

    // A stick whose object starts inactive keeps its side switched off.
    GameObject* hidden = engine.CreateGameObject("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<TouchStick>();
    EXPECT_FALSE(left.engaged());

    // One live stick of two is enough.
    TouchStick* second = AddStick(StickSide::Left, "Second");
    EXPECT_TRUE(left.engaged());
    second->SetEnabled(false);
    EXPECT_FALSE(left.engaged());

    // Gone from the scene, they govern nothing any more.
    Destroy(hidden);
    Destroy(&second->gameObject());
    engine.Tick(kFrame);
    EXPECT_TRUE(left.engaged());
}

TEST_F(InputTest, DeadZoneAndEngageThresholdComeFromTheLiveStickComponent) {
    TouchStick* s = AddStick(StickSide::Right, "Aim");
    s->deadZone = 0.2f;
    s->engageThreshold = 0.5f;
    struct Case {
        float x, y;
        Vector2 value;
        bool engaged;
    };
    const Case cases[] = {
        {0.1f, 0.1f, {0, 0}, false},   // inside the dead zone
        {0.3f, 0, {0.3f, 0}, false},   // moving, but not yet engaged
        {0, -0.6f, {0, -0.6f}, true},  // past the threshold
    };
    for (const Case& c : cases) {
        input.SetStick(StickSide::Right, c.x, c.y, true);
        engine.Tick(kFrame);
        EXPECT_EQ(right.value(), c.value) << c.x << "," << c.y;
        EXPECT_EQ(right.engaged(), c.engaged) << c.x << "," << c.y;
        EXPECT_EQ(s->X(), c.value.x);
    }
}

TEST_F(InputTest, ButtonsAndTheBackKeyArePressedForExactlyOneFrame) {
    std::vector<std::string> heard;
    input.AddButtonListener([&](const std::string& n) { heard.push_back(n); });
    input.PressButton("grenade");
    input.PressButton("grenade");
    input.PressBack();
    EXPECT_FALSE(input.GetButtonDown("grenade"));
    engine.Tick(kFrame);
    EXPECT_TRUE(input.GetButtonDown("grenade"));
    EXPECT_FALSE(input.GetButtonDown("fire"));
    EXPECT_TRUE(input.backPressed());
    EXPECT_EQ(heard, std::vector<std::string>{"grenade"}) << "two presses in a frame are one";
    engine.Tick(kFrame);
    EXPECT_FALSE(input.GetButtonDown("grenade"));
    EXPECT_FALSE(input.backPressed());

    // With the on-screen controls off a button is not pressed; the back key is.
    input.SetControlsEnabled(false);
    input.PressButton("grenade");
    input.PressBack();
    engine.Tick(kFrame);
    EXPECT_FALSE(input.GetButtonDown("grenade"));
    EXPECT_TRUE(input.backPressed());
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace

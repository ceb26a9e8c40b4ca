/*
 * Plays clips on small object trees, advancing the engine by fixed frames and checking the pose,
 * the playing state and the events received. The Animation tests use the gate clips from the
 * fixtures folder or clips parsed from inline JSON, with GateLog recording the events that a clip
 * calls by name. The AnimationClip tests need no playback: they evaluate curves directly and check
 * the errors for malformed clips.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimTestSupport.h"
#include "platform/anim/Animation.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"

using namespace engine;
using animtest::kFrame;

namespace {

class GateLog : public Behaviour {
  public:
    std::vector<std::string> moves;
    int ticks = 0;
    void GateMoved(const std::string& how) { moves.push_back(how); }
    void Tick() { ++ticks; }
};

// Clip events name their method as a string, so a method has to be registered here to be reached;
// adding it to the class alone is not enough.
HOLDOUT_COMPONENT(GateLog) {
    t.base<Behaviour>();
    t.method("GateMoved", &GateLog::GateMoved);
    t.method("Tick", &GateLog::Tick);
}

// A rejected clip is recorded as a test failure and returned as null, so the caller goes on
// running. Text that is not valid JSON throws from parse instead.
std::shared_ptr<AnimationClip> Clip(const char* json) {
    auto c = AnimationClip::FromJson(nlohmann::json::parse(json), "Inline");
    EXPECT_TRUE(c) << c.error();
    return c ? *c : nullptr;
}

struct AnimationTest : ::testing::Test {
    // Members are initialised in the order they are declared, so the engine has to come first and
    // each parent before its child. The object names matter as well, since a clip finds the
    // descendants it moves by name.
    Engine engine{animtest::FixtureContent()};
    GameObject* gate = engine.CreateGameObject("Gate");
    GameObject* leaf = engine.CreateGameObject("Leaf", &gate->transform());
    GameObject* hinge = engine.CreateGameObject("Hinge", &leaf->transform());
    Animation* anim = gate->AddComponent<Animation>();
    GateLog* log = gate->AddComponent<GateLog>();

    void SetUp() override {
        auto open = engine.resources().Load<AnimationClip>("animations/GateOpen");
        auto close = engine.resources().Load<AnimationClip>("animations/GateClose");
        ASSERT_TRUE(open) << open.error();
        ASSERT_TRUE(close) << close.error();
        // Play() without a name uses the clip in this field, while the close clip in the list is
        // reached only by its name.
        anim->clip = *open;
        anim->clips = {*close};
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.5 s is 30 frames, even if the division
        // comes out just under 30 and would be cut to 29.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i)
            engine.Tick(kFrame);
    }
    float Height() const { return gate->transform().localPosition().y; }
};

TEST_F(AnimationTest, TheDefaultClipPosesTheObjectAndItsDescendantsThenHolds) {
    EXPECT_EQ(anim->clip->name, "OpenGate") << "the file's name, not the file name";
    EXPECT_FLOAT_EQ(anim->clips[0]->length, 1.0f) << "no length: the last key";
    ASSERT_TRUE(anim->Play());
    Run(0.5);
    EXPECT_NEAR(Height(), 1.0f, 0.01f);
    Vector3 forward = hinge->transform().localRotation() * math::kForward;
    // For a turn about the up axis, the x of the forward vector is the sine of the yaw: about
    // 0.707 at 45 degrees and 1 at the full 90.
    EXPECT_NEAR(forward.x, std::sin(45 * math::kDeg2Rad), 0.01f)
        << "half way through a 90 degree turn";
    // With the 0.5 s above this makes 2.1 s, past the end of the whole clip and not only of the
    // hinge curve.
    Run(1.6);
    EXPECT_NEAR(Height(), 4.0f, 1e-4f);
    forward = hinge->transform().localRotation() * math::kForward;
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f) << "the hinge curve ended at 1 s and holds its last key";
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(log->moves, std::vector<std::string>{"open"});

    // Stopped, it leaves the pose to others.
    gate->transform().SetLocalPosition({0, 1, 0});
    // The height set by hand must survive these frames; a finished clip that kept writing its last
    // pose would pull it back to 4.
    Run(0.5);
    EXPECT_FLOAT_EQ(Height(), 1.0f);
    EXPECT_EQ(log->moves.size(), 1u);
}

TEST_F(AnimationTest, PlayByNameReplacesTheClipAndUnknownNamesAreRefused) {
    animtest::WarningCatcher warnings;
    anim->Play();
    Run(1.0);
    ASSERT_TRUE(anim->Play("CloseGate"));
    EXPECT_TRUE(anim->IsPlaying("CloseGate"));
    EXPECT_FALSE(anim->IsPlaying("OpenGate"));
    Run(0.5);
    EXPECT_NEAR(Height(), 2.0f, 0.05f) << "the close clip starts from its own first key";
    Run(0.6);
    EXPECT_NEAR(Height(), 0.0f, 1e-4f);
    EXPECT_EQ(log->moves, std::vector<std::string>{"closed"})
        << "the open clip was left before its event";

    EXPECT_FALSE(anim->Play("Slam"));
    EXPECT_FALSE(anim->Play("Slam"));
    // Both calls are refused, but the warning is given once per name, so a script that asks every
    // frame does not flood the log.
    EXPECT_EQ(warnings.Count("no clip 'Slam'"), 1);

    anim->Play("OpenGate");
    Run(0.5);
    anim->Stop();
    const float stoppedAt = Height();
    Run(1.0);
    // Stop leaves the object where it was; it neither rewinds nor jumps to the end.
    EXPECT_FLOAT_EQ(Height(), stoppedAt);
    EXPECT_FALSE(anim->IsPlaying());

    // The registered names, as scripts call them.
    ASSERT_TRUE(anim->CallMethod("PlayClip", std::string("CloseGate")));
    EXPECT_TRUE(anim->IsPlaying("CloseGate"));
    // The registry has no overloads here: "PlayClip" takes a clip name, and "Play" takes nothing
    // and goes back to the default clip.
    ASSERT_TRUE(anim->CallMethod("Play"));
    EXPECT_TRUE(anim->IsPlaying("OpenGate"));
}

TEST_F(AnimationTest, PlayAutomaticallyStartsOnEnableAndDeactivationStops) {
    animtest::WarningCatcher warnings;  // the door has no hinge for the gate's clip
    GameObject* door = engine.CreateGameObject("Door");
    // The door is inactive while it is put together, so the clip is already set when activation
    // starts it; no Play call is made.
    door->SetActive(false);
    auto* a = door->AddComponent<Animation>();
    door->AddComponent<GateLog>();
    a->clip = anim->clip;
    door->SetActive(true);
    EXPECT_TRUE(a->IsPlaying("OpenGate"));
    Run(0.5);
    door->SetActive(false);
    EXPECT_FALSE(a->IsPlaying());
    const float y = door->transform().localPosition().y;
    // Longer than the whole clip takes, so an animation still running in secret would have moved
    // the door and sent its event.
    Run(2.5);
    EXPECT_FLOAT_EQ(door->transform().localPosition().y, y);
    EXPECT_TRUE(door->GetComponent<GateLog>()->moves.empty()) << "no event while inactive";
}

TEST_F(AnimationTest, WrapModesDecideWhereTheClipIsAndWhichPassesFireEvents) {
    struct Case {
        const char* wrap;
        float xAt1_25, xAt1_75;
        bool playingAfter;
        int ticks;  // event at 0.5 s
    };
    // The clip lasts 1 s with x equal to the clip time. At 1.25 s a loop is at 0.25, while
    // pingPong is on its way back at 2 - 1.25 = 0.75. By 1.75 s the loop has passed the event at
    // 0.5 and 1.5 s, hence 2 ticks. "once" and "clampForever" hold the same pose and differ only
    // in whether they still count as playing.
    const Case cases[] = {
        {"once", 1.0f, 1.0f, false, 1},
        {"clampForever", 1.0f, 1.0f, true, 1},
        {"loop", 0.25f, 0.75f, true, 2},
        {"pingPong", 0.75f, 0.25f, true, 1},  // fired on the way out only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrap);
        GameObject* o = engine.CreateGameObject(c.wrap);
        auto* a = o->AddComponent<Animation>();
        auto* l = o->AddComponent<GateLog>();
        a->clip =
            Clip((std::string(R"({"wrap": ")") + c.wrap + R"(", "curves": [{"property": "position",
            "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 0, 0]}]}],
            "events": [{"time": 0.5, "method": "Tick"}]})")
                     .c_str());
        a->Play();
        // Frames of 1/8 s: exact in binary, and under the engine's frame cap.
        for (int i = 0; i < 10; ++i) engine.Tick(0.125);
        // Ten frames of 0.125 s give 1.25 s, and the four that follow bring it to 1.75 s.
        EXPECT_NEAR(o->transform().localPosition().x, c.xAt1_25, 1e-5f);
        for (int i = 0; i < 4; ++i) engine.Tick(0.125);
        EXPECT_NEAR(o->transform().localPosition().x, c.xAt1_75, 1e-5f);
        EXPECT_EQ(a->IsPlaying(), c.playingAfter);
        EXPECT_EQ(l->ticks, c.ticks);
        Destroy(o);
    }
}

TEST(AnimationClipTest, CurvesInterpolateAsAsked) {
    auto curve = [](ClipInterpolation how, std::vector<ClipKey> keys) {
        ClipCurve c;
        c.interpolation = how;
        c.keys = std::move(keys);
        return c;
    };
    // The second segment is twice as steep as the first, so the middle tangent of 1.5 matches
    // neither slope and a smooth curve differs from a linear one. At 0.5 s linear would give 0.5;
    // the smooth curve gives 0.5 - 0.125 * 1.5 = 0.3125.
    const std::vector<ClipKey> ramp = {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {3, 0, 0}}};
    struct Case {
        const char* name;
        ClipCurve c;
        float time, x;
    };
    const Case cases[] = {
        {"linear between keys", curve(ClipInterpolation::Linear, ramp), 1.5f, 2.0f},
        {"held before the first key", curve(ClipInterpolation::Linear, ramp), -1.0f, 0.0f},
        {"held after the last key", curve(ClipInterpolation::Smooth, ramp), 9.0f, 3.0f},
        {"constant keeps the earlier key", curve(ClipInterpolation::Constant, ramp), 1.99f, 1.0f},
        {"constant takes a key at its time", curve(ClipInterpolation::Constant, ramp), 1.0f, 1.0f},
        {"smooth passes through its keys", curve(ClipInterpolation::Smooth, ramp), 1.0f, 1.0f},
        // Flat start tangent, Catmull-Rom tangent (3 - 0) / 2 at the middle key.
        {"smooth follows its tangents", curve(ClipInterpolation::Smooth, ramp), 0.5f, 0.3125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.c.Evaluate(c.time).x, c.x, 1e-5f);
    }

    // Rotations interpolate their Euler angles, so a full turn is a turn.
    Engine engine;
    GameObject* o = engine.CreateGameObject("Spinner");
    // As quaternions, 0 and 360 degrees are the same rotation, and blending them would not move at
    // all. Interpolating the angles gives 180 degrees half way, so forward points along -z.
    ClipCurve spin = curve(ClipInterpolation::Linear, {{0, {0, 0, 0}}, {1, {0, 360, 0}}});
    spin.property = ClipProperty::Rotation;
    spin.Apply(o->transform(), 0.5f);
    Vector3 f = o->transform().localRotation() * math::kForward;
    EXPECT_NEAR(f.z, -1.0f, 1e-5f);
}

TEST(AnimationClipTest, BadFilesAreErrorsNamingTheEntry) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each entry is valid JSON with one thing wrong, so the failure comes from FromJson and not
    // from the parser. Where an index appears in the expected text, the message has to point at
    // the entry at fault, such as keys[1] for the key that steps back from 1 to 0.5.
    const Case cases[] = {
        {R"({"wrap": "bounce"})", "'wrap' must be once, loop, pingPong or clampForever"},
        {R"({"curves": [{"property": "colour", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})",
         "curves[0]: 'property' must be position, rotation or scale"},
        {R"({"curves": [{"property": "scale", "keys": []}]})",
         "curves[0]: 'keys' must be a non-empty array"},
        {R"({"curves": [{"property": "scale", "keys": [{"time": 1, "value": [1, 1, 1]},
                                                       {"time": 0.5, "value": [1, 1, 1]}]}]})",
         "curves[0]: keys[1]: keys must be in time order"},
        {R"({"curves": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1]}]}]})",
         "'value' must be an array of 3 numbers"},
        {R"({"length": 1, "events": [{"time": 2, "method": "Late"}]})",
         "events[0]: 'time' 2 is outside the clip"},
        {R"({"events": [{"time": 0, "method": ""}]})", "'method' must be a method name"},
        {R"({"curves": [], "speed": 2})", "unknown key 'speed'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto r = AnimationClip::FromJson(nlohmann::json::parse(c.json), "Bad");
        // Fatal, because error() is read next and has a meaning only when the result failed.
        ASSERT_FALSE(r);
        // A substring match, so the message may carry more around the expected part, such as the
        // clip's name or the path to the entry.
        EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
    }
}

}  // namespace

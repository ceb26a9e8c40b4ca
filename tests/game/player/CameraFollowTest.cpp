/*
 * Checks how the camera trails the soldier, which object does the trailing, and which clip plays
 * for a camera move or its reset. In a numbered level the parent rig moves and the camera keeps
 * its local place, while in level 0 the camera itself moves. The offset kept is the one between
 * follower and target at the start, so positions must be set before the first step. Each step
 * closes a share of the remaining distance, given by smoothing times step length.
 */
#include "player/CameraFollow.h"

#include "game/player/PlayerFixture.h"
#include "platform/anim/Animation.h"
#include "player/CameraFollowMove.h"

namespace playertest {
namespace {

struct CameraFollowTest : PlayerFixture {
    GameObject* soldier = nullptr;
    GameObject* rig = nullptr;
    GameObject* camera = nullptr;
    CameraFollow* follow = nullptr;

    // The level is stored first because it decides which object follows. The rig at (0, 10, -10)
    // and the camera's local (0, 2, 0) put the camera at (0, 12, -10) in the world.
    void Begin(int level) {
        CommonData::current_level = level;
        soldier = engine.CreateGameObject("Soldier");
        soldier->SetTag("Player");
        rig = engine.CreateGameObject("CameraRig");
        rig->transform().SetPosition({0, 10, -10});
        camera = engine.CreateGameObject("Camera", &rig->transform());
        camera->transform().SetLocalPosition({0, 2, 0});
        follow = camera->AddComponent<CameraFollow>();  // target left unset: found by tag
        Step();                                         // Start
    }
};

TEST_F(CameraFollowTest, InTheNumberedLevelsTheRigFollowsAndTheCameraStaysPut) {
    Begin(3);
    EXPECT_EQ(follow->follower(), &rig->transform());
    soldier->transform().SetPosition({10, 0, 0});
    Step();
    // 5 × 0.02: one tenth of the way each step.
    EXPECT_NEAR(rig->transform().position().x, 1, 1e-4f);
    EXPECT_EQ(camera->transform().localPosition(), Vector3(0, 2, 0));
    // A tenth of the gap goes each step, so after 300 more the rest is far below the tolerance.
    Step(300);
    EXPECT_NEAR(rig->transform().position().x, 10, 1e-3f);
    EXPECT_NEAR(rig->transform().position().z, -10, 1e-3f);
}

TEST_F(CameraFollowTest, InTheTutorialTheCameraItselfFollows) {
    Begin(0);
    EXPECT_EQ(follow->follower(), &camera->transform());
    // The soldier stands at the origin, so the offset equals the camera's world position. With the
    // soldier at z = 5 the camera must settle at 5 - 10 = -5.
    EXPECT_EQ(follow->followOffset(), Vector3(0, 12, -10));
    soldier->transform().SetPosition({0, 0, 5});
    Step(300);
    EXPECT_NEAR(camera->transform().position().z, -5, 1e-3f);
    EXPECT_EQ(rig->transform().position(), Vector3(0, 10, -10));
}

TEST_F(CameraFollowTest, TheWinMovePlaysInEveryLevelButSeven) {
    Begin(3);
    auto* clips = camera->AddComponent<Animation>();
    // Nothing may start by itself, or the cases that expect silence would fail.
    clips->playAutomatically = false;
    for (const char* name :
         {"CameraMove", "CameraMoveSeven", "CameraMoveReset", "CameraSevenReset"}) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        clip->length = 10;
        clips->clips.push_back(clip);
    }
    follow->moveTOtarget = clips;
    struct Case {
        bool reset;
        int level;
        bool gameEnd;
        const char* plays;  // nullptr: nothing
    };
    // The game-end flag matters only in level 7, where it keeps both moves silent. In level 3 the
    // clip plays even with the flag set. The level comes from the argument, not from the one given
    // to Begin.
    const Case cases[] = {
        {false, 7, true, nullptr},
        {false, 7, false, "CameraMoveSeven"},
        {false, 3, true, "CameraMove"},
        {false, 0, false, "CameraMove"},
        {true, 7, true, nullptr},
        {true, 7, false, "CameraSevenReset"},
        {true, 5, false, "CameraMoveReset"},
    };
    for (const Case& c : cases) {
        // A clip lasts 10 s, so without this the one from the previous case would still be
        // playing.
        clips->Stop();
        if (c.reset)
            follow->CameraMoveReset(c.level, c.gameEnd);
        else
            follow->CameraMove(c.level, c.gameEnd);
        if (c.plays)
            EXPECT_TRUE(clips->IsPlaying(c.plays)) << c.level << " " << c.plays;
        else
            EXPECT_FALSE(clips->IsPlaying()) << c.level;
    }
}

TEST(CameraEase, ARateOfOneOrMoreSnapsOntoTheGoal) {
    Engine engine;
    GameObject* o = engine.CreateGameObject("Follower");
    struct Case {
        float smoothing, dt, expectedX;
    };
    // The rates are 0.1, 1 and 2. The first moves 1 unit of 10 and the second arrives. The third
    // would land at 20 if the rate were not capped at 1.
    for (const Case c : {Case{5, 0.02f, 1}, Case{50, 0.02f, 10}, Case{100, 0.02f, 10}}) {
        o->transform().SetPosition({0, 0, 0});
        CameraFollow::Ease(o->transform(), {10, 0, 0}, c.smoothing, c.dt);
        EXPECT_NEAR(o->transform().position().x, c.expectedX, 1e-4f) << c.smoothing;
    }
}

TEST_F(CameraFollowTest, APlainFollowerEasesEveryFrameAtItsFirstOffset) {
    Begin(1);
    GameObject* marker = engine.CreateGameObject("Marker");
    marker->transform().SetPosition({0, 3, 0});
    auto* f = marker->AddComponent<CameraFollowMove>();
    f->target = &soldier->transform();
    f->smoothing = 60;  // × 1/60 s: snaps each frame
    // This first tick fixes the offset at (0, 3, 0), so the soldier may move only afterwards. The
    // next tick then puts the marker at x = 4 with its height still 3.
    engine.Tick(1.0 / 60);
    soldier->transform().SetPosition({4, 0, 0});
    engine.Tick(1.0 / 60);
    EXPECT_NEAR(marker->transform().position().x, 4, 1e-3f);
    EXPECT_NEAR(marker->transform().position().y, 3, 1e-3f);
}

}  // namespace
}  // namespace playertest

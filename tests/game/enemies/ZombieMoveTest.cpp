/*
 * Drives one zombie's mover with hand-made velocities, pushes and turns and checks what its rigid
 * body does. The fixture puts the zombie at the origin and runs one engine step before each test
 * body. A test that reads the transform calls the mover first, ticks the engine by 0.02 s and only
 * then looks, so the expected distances are speed times 0.02.
 */
#include "enemies/ZombieMove.h"

#include <numbers>

#include "EnemyTestScene.h"

using namespace engine;
using game::ZombieMove;

namespace {

struct ZombieMoverTest : enemytest::EnemyScene {
    GameObject* zombie = nullptr;
    ZombieMove* move = nullptr;
    Rigidbody* body = nullptr;

    void SetUp() override {
        EnemyScene::SetUp();
        zombie = MakeZombie({0, 0, 0});
        move = zombie->GetComponent<ZombieMove>();
        body = zombie->GetComponent<Rigidbody>();
        engine.Tick(0.02);
    }

    // Measures the whole rotation from the unrotated pose. The angle carries no side, so a test
    // that cares which way the zombie turned must look at its forward vector too.
    float TurnedDegrees() const { return glm::degrees(glm::angle(zombie->transform().rotation())); }
};

TEST_F(ZombieMoverTest, SteeringVelocityMovesTheBodyOneStepAndStopsItsDrift) {
    body->SetVelocity({5, 0, 0});
    move->Move({0, 0, 3}, 0.02f);
    EXPECT_EQ(body->velocity(), (Vector3{0, 0, 0}));
    engine.Tick(0.02);
    // 3 units per second for 0.02 s is 0.06. Had the old drift of 5 survived, x would read 0.1.
    EXPECT_NEAR(zombie->transform().position().z, 0.06f, 1e-4f);
    EXPECT_NEAR(zombie->transform().position().x, 0.0f, 1e-4f);
}

TEST_F(ZombieMoverTest, PushReplacesSteeringOnTheGroundPlaneUntilItEnds) {
    move->PauseMove({2, 7, 1});  // the upward part is dropped
    move->Move({0, 0, 3}, 0.02f);
    engine.Tick(0.02);
    Vector3 p = zombie->transform().position();
    // The push alone counts: 2 * 0.02 = 0.04 on x and 1 * 0.02 = 0.02 on z, where the steering
    // would have given 0.06.
    EXPECT_NEAR(p.x, 0.04f, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.02f, 1e-4f);

    move->ContinueMove();
    move->Move({0, 0, 3}, 0.02f);
    engine.Tick(0.02);
    EXPECT_NEAR(zombie->transform().position().z, 0.02f + 0.06f, 1e-4f);
}

TEST_F(ZombieMoverTest, HitPushSlidesFiveUnitsPerSecondForHalfASecond) {
    StartLevel();
    auto* health = zombie->GetComponent<game::EnemyHealth>();
    health->addForce({0, 1, -1});
    float slid = 0;
    // 30 steps last 0.6 s, a little longer than the push, so the loop also covers its end.
    for (int step = 0; step < 30; ++step) {  // steering keeps calling the mover meanwhile
        const float before = zombie->transform().position().z;
        move->Move({0, 0, 0}, 0.02f);
        engine.Tick(0.02);
        slid += before - zombie->transform().position().z;
        EXPECT_NEAR(zombie->transform().position().y, 0.0f, 1e-4f);
    }
    EXPECT_NEAR(slid, 2.5f, 0.11f);  // 5 per second for 0.5 s, one step either way

    // Pushes on dormant or dead zombies do nothing.
    move->IsSleep = true;
    health->addForce({0, 0, 1});
    move->Move({0, 0, 0}, 0.02f);
    engine.Tick(0.02);
    move->IsSleep = false;
    health->IsDead = true;
    health->addForce({0, 0, 1});
    move->Move({0, 0, 0}, 0.02f);
    engine.Tick(0.02);
    EXPECT_NEAR(slid, 2.5f, 0.11f);
    // The zombie started at z = 0, so -slid is where the first push left it. Either of the two
    // later pushes would have moved it towards +z.
    EXPECT_NEAR(zombie->transform().position().z, -slid, 1e-3f);
}

TEST_F(ZombieMoverTest, KinematicBodyIsMovedWithoutTouchingItsVelocities) {
    body->SetKinematic(true);
    move->Move({1, 0, 0}, 0.02f);
    engine.Tick(0.02);
    EXPECT_NEAR(zombie->transform().position().x, 0.02f, 1e-4f);
}

TEST_F(ZombieMoverTest, RotateTurnsAtMostAngularSpeedTimesTheStep) {
    // A zero direction names no heading, so the rotation must stay as it is.
    move->Rotate({0, 0, 0}, std::numbers::pi_v<float>, 0.02f);
    engine.Tick(0.02);
    EXPECT_NEAR(TurnedDegrees(), 0.0f, 1e-3f);

    move->Rotate({1, 0, 0}, std::numbers::pi_v<float>, 0.02f);  // a quarter turn asked
    engine.Tick(0.02);
    // Pi radians per second is 180 degrees per second, and 180 * 0.02 = 3.6 degrees of the 90
    // asked for.
    EXPECT_NEAR(TurnedDegrees(), 3.6f, 1e-2f);
    const Vector3 facing = zombie->transform().forward();
    EXPECT_GT(facing.x, 0.0f);  // towards +x

    // 100 * 0.02 is 2 radians, far more than the 3.6 degrees left, and the turn must end on the
    // target without overshooting.
    move->Rotate({0, 0, 1}, 100.0f, 0.02f);  // fast enough to get there at once
    engine.Tick(0.02);
    EXPECT_NEAR(TurnedDegrees(), 0.0f, 1e-2f);
}

TEST_F(ZombieMoverTest, StopHaltsAndSleepsADynamicBody) {
    body->SetVelocity({0, 0, 4});
    // No tick follows, because Stop has to act on the body at once.
    move->Stop();
    EXPECT_EQ(body->velocity(), (Vector3{0, 0, 0}));
    EXPECT_TRUE(body->IsSleeping());
}

}  // namespace

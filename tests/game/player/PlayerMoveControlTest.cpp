/*
 * Drives the soldier's stick control through physics steps and reads the result back from the
 * body's velocity, the facing, the animator and the shared CommonData flags. The angle helper that
 * the facing checks rest on is tested first, by itself. In the other tests Begin builds and starts
 * the soldier, Stick and Release set the input, and Step lets the control act on it. The camera
 * has to exist before Begin, because its heading is taken at the start.
 */
#include "player/PlayerMoveControl.h"

#include "game/player/PlayerFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"

namespace playertest {
namespace {

struct PlayerMoveControlTest : PlayerFixture {
    Soldier s;
    PlayerMoveControl* move = nullptr;
    Rigidbody* body = nullptr;

    // FireSet is assigned before the activation and the Step that runs Start, so the control has
    // its gun by then. With no angular drag and the x and z axes frozen, yaw is the only turn left
    // and nothing damps it, so AngleTo describes the whole facing.
    void Begin(int weapon, bool gravity = false) {
        s = MakeSoldier({}, weapon);
        s.object->AddComponent<CapsuleCollider>();
        body = s.object->AddComponent<Rigidbody>();
        body->SetUseGravity(gravity);
        body->SetAngularDrag(0);
        body->SetConstraints(RigidbodyConstraints::FreezeRotationX |
                             RigidbodyConstraints::FreezeRotationZ);
        move = s.object->AddComponent<PlayerMoveControl>();
        move->FireSet = s.fire;
        s.object->SetActive(true);
        Step();  // Start
    }
    // Signed angle from the soldier's forward axis to `dir`, in degrees.
    float AngleTo(const Vector3& dir) const {
        return PlayerMoveControl::AngleAroundAxis(s.object->transform().forward(), dir, math::kUp);
    }
};

TEST(AngleAroundAxis, IsSignedInThePhysicsSenseOfRotation) {
    struct Case {
        Vector3 a, b;
        float degrees;
    };
    // Only x and z count about the up axis: {0, 3, 2} and {-2, -1, 0} flatten to +z and -x, a
    // quarter turn to the negative side whatever their lengths.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, 90},  // +z toward +x about +y is positive
        {{0, 0, 1}, {-1, 0, 0}, -90},  {{0, 0, 1}, {0, 0, -1}, 180}, {{0, 0, 1}, {0, 0, 1}, 0},
        {{0, 0, 1}, {1, 5, 1}, 45},                                // the vertical part is dropped
        {{0, 3, 2}, {-2, -1, 0}, -90}, {{0, 0, 1}, {0, 4, 0}, 0},  // nothing left in the plane: no
                                                                   // turn rather than NaN
    };
    for (const auto& c : cases)
        EXPECT_NEAR(PlayerMoveControl::AngleAroundAxis(c.a, c.b, math::kUp), c.degrees, 1e-3f)
            << c.b.x << "," << c.b.y << "," << c.b.z;
}

TEST_F(PlayerMoveControlTest, TheVelocityReachesTheStickTargetInOneStep) {
    Begin(0);
    Stick(StickSide::Left, 1, 0);
    Step();
    EXPECT_NEAR(body->velocity().x, 5, 1e-3f);
    EXPECT_NEAR(body->velocity().z, 0, 1e-3f);
    // Half a stick gives half the speed of 5, and the x velocity of the step before must be gone,
    // not blended in.
    Stick(StickSide::Left, 0, -0.5f);
    Step();
    EXPECT_NEAR(body->velocity().x, 0, 1e-3f);
    EXPECT_NEAR(body->velocity().z, -2.5f, 1e-3f);
}

TEST_F(PlayerMoveControlTest, StickUpWalksTowardTheTopOfTheScreenAsTheLevelStarted) {
    GameObject* cam = engine.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform().SetRotation(math::Euler(50, 90, 0));  // looking down, turned
    // The 50 degree pitch is flattened out and the length restored; without the normalize the
    // expected speed would be 5 * cos 50, about 3.2.
    Vector3 up = cam->transform().forward();
    up.y = 0;
    up = glm::normalize(up);
    Begin(0);
    cam->transform().SetRotation(math::Euler(50, 0, 0));  // later turns are not followed
    Stick(StickSide::Left, 0, 1);
    Step();
    EXPECT_NEAR(body->velocity().x, up.x * 5, 1e-3f);
    EXPECT_NEAR(body->velocity().y, 0, 1e-3f);
    EXPECT_NEAR(body->velocity().z, up.z * 5, 1e-3f);
    EXPECT_GT(std::abs(up.x), 0.99f) << "the yaw turned the frame";
}

TEST_F(PlayerMoveControlTest, BothSticksReleasedStopTheSoldier) {
    Begin(0);
    Stick(StickSide::Left, 1, 1);
    Stick(StickSide::Right, 1, 0);
    // Five steps get him moving and turning first. As there is no angular drag, the exact zero
    // below can only come from the control clearing the spin.
    Step(5);
    Release(StickSide::Left);
    Release(StickSide::Right);
    Step();
    EXPECT_NEAR(math::Magnitude(body->velocity()), 0, 1e-3f);
    EXPECT_EQ(body->angularVelocity(), math::kZero);
}

TEST_F(PlayerMoveControlTest, WithTheHandgunTheSoldierSettlesOnTheAim) {
    Begin(0);
    Stick(StickSide::Right, 1, 0);  // aim along +x; he faces +z
    Step(120);
    EXPECT_NEAR(AngleTo({1, 0, 0}), 0, 1.0f);
    EXPECT_TRUE(move->rightMove());
}

TEST_F(PlayerMoveControlTest, WithAnyOtherGunTheSoldierSettlesFiftyDegreesOff) {
    Begin(3);
    Stick(StickSide::Right, -1, 0);
    Step(120);
    // The aim lies at yaw -90 and he stops at yaw -40, so the aim is still 50 degrees to his
    // negative side.
    EXPECT_NEAR(AngleTo({-1, 0, 0}), -50, 1.0f);
}

TEST_F(PlayerMoveControlTest, WalkingWithoutAimTurnsTowardTheWalkWithNoOffset) {
    Begin(3);
    // Gun 3 has the 50 degree offset when aiming, so ending at 0 shows that the offset belongs to
    // the aim and not to the gun alone.
    Stick(StickSide::Left, 0, -1);
    Step(150);
    EXPECT_NEAR(std::abs(AngleTo({0, 0, -1})), 0, 1.0f);
    EXPECT_FALSE(move->rightMove());
}

TEST_F(PlayerMoveControlTest, InTheTruckWithoutAimTheSoldierDoesNotTurn) {
    Begin(0);
    CommonData::isInTruck = true;
    Stick(StickSide::Left, 1, 0);
    Step(20);
    EXPECT_EQ(body->angularVelocity(), math::kZero);
    EXPECT_NEAR(AngleTo({0, 0, 1}), 0, 1e-3f);
}

TEST_F(PlayerMoveControlTest, HoldingAimFiresAndReleasingEndsFiringOnce) {
    Begin(0);
    Stick(StickSide::Right, 0, 1);
    Step();
    EXPECT_TRUE(CommonData::TouchPress);
    EXPECT_TRUE(CommonData::isFire);
    EXPECT_EQ(s.fire->bulletsLeft(), 2);
    EXPECT_TRUE(s.light->enabled());
    Release(StickSide::Right);
    Step();
    EXPECT_FALSE(CommonData::isFire);
    EXPECT_FALSE(s.light->enabled());
}

TEST_F(PlayerMoveControlTest, AtLevelEndTheBodyIsHeldAndFiringIsNotEnded) {
    Begin(0);
    Stick(StickSide::Right, 0, 1);
    Stick(StickSide::Left, 1, 0);
    Step(2);
    // Both sticks stay held, so the stop comes from this flag and not from a release.
    CommonData::isGameEnd = true;
    Step();
    EXPECT_NEAR(math::Magnitude(body->velocity()), 0, 1e-3f);
    EXPECT_TRUE(CommonData::isFire) << "FireEnd is not called by the stop";
    EXPECT_TRUE(s.light->enabled());
}

TEST_F(PlayerMoveControlTest, WithoutGravityTheVerticalVelocityIsDrivenToZero) {
    Begin(0);
    body->SetVelocity({0, 3, 0});
    Step();
    EXPECT_NEAR(body->velocity().y, 0, 1e-3f);
}

TEST_F(PlayerMoveControlTest, MoveStickEngagementDrivesTheWalkParameters) {
    Begin(0);
    Stick(StickSide::Left, 0.5f, 0);
    Step();
    EXPECT_EQ(s.animator->GetInteger("MoveType"), 2);
    Release(StickSide::Left);
    Step();
    EXPECT_EQ(s.animator->GetInteger("MoveType"), 0);
}

}  // namespace
}  // namespace playertest

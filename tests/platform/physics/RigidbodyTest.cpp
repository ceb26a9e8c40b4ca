/*
 * Checks how a rigid body answers forces, velocities, constraints, direct moves, sleep and the
 * kinematic switch, by comparing simulated results with values worked out by hand. Each test
 * builds its objects through the fixture helpers, sets the body's state, runs a counted number of
 * fixed steps, then reads the pose back from the transform or the body. Forces and move requests
 * show only after a step, while waking on a new velocity and zeroing on a kinematic switch are
 * checked at once. Tests on FreeBody start without gravity or spin damping, so the expected
 * numbers need no correction.
 */
#include <cmath>

#include "PhysicsTestSupport.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"

namespace physics_test {
namespace {

// Seconds in one fixture step. The expected values rely on Steps advancing by this much: 50 steps
// make one second.
constexpr float kDt = 0.02f;

// A free body in empty space: no gravity, no drag.
struct FreeBody : PhysicsFixture {
    Rigidbody* rb = nullptr;
    GameObject* o = nullptr;
    void SetUp() override {
        o = Make("Body", {0, 10, 0});
        Sphere(o, 0.5f);
        rb = Body(o, false);
        // Damping would slow the spin, and the timed quarter turn below would fall short.
        rb->SetAngularDrag(0);
    }
};

TEST_F(FreeBody, AccelerationForceWithGainTimesStepOfOneReachesTheTargetInOneStep) {
    // The soldier's walking rule: force = (target - v) * 50 in acceleration
    // mode; 50 * 0.02 = 1, so one step lands on the target whatever the mass.
    for (float mass : {1.0f, 70.0f}) {
        rb->SetMass(mass);
        rb->SetVelocity({1, 0, -2});
        Steps(1);
        const Vector3 target{5, 0, 3};
        // With these numbers the acceleration is (4, 0, 5) * 50 = (200, 0, 250); over 0.02 s it
        // adds (4, 0, 5) to (1, 0, -2), which gives (5, 0, 3).
        rb->AddForce((target - rb->velocity()) * 50.0f, ForceMode::Acceleration);
        EXPECT_NE(rb->velocity(), target) << "applied in the step, not at once";
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, target.x, 1e-5f) << "mass " << mass;
        EXPECT_NEAR(rb->velocity().y, target.y, 1e-5f);
        EXPECT_NEAR(rb->velocity().z, target.z, 1e-5f);
    }
}

TEST_F(FreeBody, EachForceModeChangesVelocityByItsOwnRule) {
    rb->SetMass(2);
    // At mass 2 the push of 10 should give 0.1, 0.2, 5 and 10 in turn: only the first two scale
    // with the step, and only Force and Impulse divide by mass.
    struct Case {
        ForceMode mode;
        float expected;  // velocity change along x from a push of 10
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * kDt},
        {ForceMode::Acceleration, 10.0f * kDt},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        // Each case starts from rest, otherwise the speed left by the previous mode would add to
        // its result.
        rb->SetVelocity({0, 0, 0});
        rb->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f) << "mode " << static_cast<int>(c.mode);
        Steps(1);  // a push lasts one step only
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f);
    }
}

TEST_F(FreeBody, PositiveAngularVelocityAboutUpTurnsForwardTowardPlusX) {
    for (float sign : {1.0f, -1.0f}) {
        rb->SetRotation(math::Identity());
        rb->SetAngularVelocity({0, sign * math::kPi / 2, 0});  // a quarter turn a second
        // One second at a quarter turn a second takes forward from +z to +x, or to -x for the
        // negative rate, so f.x equals the sign.
        Steps(50);
        Vector3 f = o->transform().forward();
        EXPECT_NEAR(f.x, sign, 1e-3f) << "rate sign " << sign;
        EXPECT_NEAR(f.z, 0, 1e-3f);
    }
}

TEST_F(FreeBody, FrozenAxesDoNotMove) {
    rb->SetUseGravity(true);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY |
                       RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationZ);
    // The upward speed and gravity both act on the frozen y axis, so a constraint that stopped
    // only one of them would fail here.
    rb->SetVelocity({1, 5, 0});
    rb->SetAngularVelocity({3, 2, 3});
    Steps(10);
    EXPECT_FLOAT_EQ(o->transform().position().y, 10.0f);
    EXPECT_NEAR(o->transform().position().x, 10 * kDt, 1e-4f);
    EXPECT_NEAR(o->transform().up().y, 1.0f, 1e-5f) << "turns about y only";
    // Forward starts at z = 1; 2 rad/s for 0.2 s turns it by 0.4 rad, so the free y axis must show
    // a change.
    EXPECT_NE(o->transform().forward().z, 1.0f);
}

TEST_F(PhysicsFixture, GravitySwitchDecidesWhetherABodyFalls) {
    GameObject* falling = Make("Falling", {0, 100, 0});
    Sphere(falling, 0.5f);
    Rigidbody* a = Body(falling, true);
    GameObject* floating = Make("Floating", {5, 100, 0});
    Sphere(floating, 0.5f);
    Rigidbody* b = Body(floating, false);
    Steps(50);
    // One second of fall gives 9.81 units/s and a drop of about 5 units, well under the 96 checked
    // next.
    EXPECT_NEAR(a->velocity().y, -9.81f, 1e-3f);
    EXPECT_LT(falling->transform().position().y, 96.0f);
    EXPECT_EQ(b->velocity(), Vector3(0.0f));
    EXPECT_FLOAT_EQ(floating->transform().position().y, 100.0f);
    // Switched off in flight it keeps its speed; switched on the other falls.
    a->SetUseGravity(false);
    b->SetUseGravity(true);
    Steps(10);
    EXPECT_NEAR(a->velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(b->velocity().y, -9.81f * 10 * kDt, 1e-3f);
}

TEST_F(PhysicsFixture, KinematicBodiesMoveOnlyByHand) {
    GameObject* k = Make("Kinematic", {0, 5, 0});
    Box(k, {1, 1, 1});
    Rigidbody* rb = Body(k, true, true);
    rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    rb->SetVelocity({0, 0, 5});
    Steps(10);
    EXPECT_EQ(k->transform().position(), Vector3(0, 5, 0)) << "no gravity, forces or velocity";

    // By hand: the transform moves the body (a ray finds it there).
    k->transform().SetPosition({20, 5, 0});
    RaycastHit hit;
    // No step runs between the move and this ray, so the query has to pick up the new transform.
    // The box top is at y = 5.5.
    ASSERT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, 20, LayerMask::kEverything, hit));
    EXPECT_EQ(hit.gameObject, k);

    // MovePosition: there after the step, pushing a dynamic body on the way.
    GameObject* d = Make("Dynamic", {22, 5, 0});
    Box(d, {1, 1, 1});
    Body(d, false);
    // The boxes touch once the kinematic centre reaches 21, halfway through. It ends at 22 with
    // its face at 22.5, so a dynamic centre beyond that has been pushed along.
    for (int i = 1; i <= 20; ++i) {
        rb->MovePosition({20 + 0.1f * static_cast<float>(i), 5, 0});
        Steps(1);
    }
    EXPECT_NEAR(k->transform().position().x, 22.0f, 1e-4f);
    EXPECT_GT(d->transform().position().x, 22.5f) << "pushed out of the way";
}

TEST_F(PhysicsFixture, ExplosionPushesAwayWithLinearFallOffAndNotBeyondTheRadius) {
    const Vector3 centre{0, 0, 0};
    // Expected speeds are 3.2, 1.6 and 0. The fall-off uses the distance to the body's centre:
    // measured to the sphere's surface at 0.75, the first would be 3.4.
    struct Case {
        Vector3 at;
        float expectedSpeed;  // force 200, radius 5, mass 1, one step
    } cases[] = {
        {{1, 0, 0}, 200 * (1 - 1.0f / 5) * kDt},
        {{0, 0, -3}, 200 * (1 - 3.0f / 5) * kDt},
        {{6, 0, 0}, 0},
    };
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) {
        GameObject* o = Make("Zombie", c.at);
        Sphere(o, 0.25f);
        bodies.push_back(Body(o, false));
        bodies.back()->AddExplosionForce(200, centre, 5);
    }
    Steps(1);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Vector3 v = bodies[i]->velocity();
        EXPECT_NEAR(glm::length(v), cases[i].expectedSpeed, 1e-4f) << "case " << i;
        if (cases[i].expectedSpeed > 0) {
            EXPECT_GT(glm::dot(v, cases[i].at - centre), 0) << "away from the centre";
        }
    }
    // An upwards modifier pushes from below: a body level with the centre rises.
    bodies[0]->SetVelocity({0, 0, 0});
    // The centre is one unit to the side at the same height, so without the modifier the push
    // would have no vertical part.
    bodies[0]->AddExplosionForce(200, bodies[0]->position() - Vector3(1, 0, 0), 5, 1.0f);
    Steps(1);
    EXPECT_GT(bodies[0]->velocity().y, 0);
}

TEST_F(PhysicsFixture, MoveAndRotateOfADynamicBodyLandInTheStep) {
    GameObject* o = Make("Zombie", {0, 0, 0});
    o->AddComponent<CapsuleCollider>();
    Rigidbody* rb = Body(o, false);
    Quaternion target = math::Euler(0, 30, 0);
    rb->MovePosition({1, 0, 2});
    rb->MoveRotation(target);
    EXPECT_EQ(rb->position(), Vector3(0, 0, 0)) << "nothing moves before the step";
    Steps(1);
    EXPECT_NEAR(glm::distance(rb->position(), Vector3(1, 0, 2)), 0, 1e-5f);
    EXPECT_NEAR(math::Angle(rb->rotation(), target), 0, 0.05f);
}

TEST_F(PhysicsFixture, HandMovesOfTheTransformCarryTheBodyAndKeepItsVelocity) {
    GameObject* o = Make("Ball", {0, 10, 0});
    Sphere(o, 0.5f);
    Rigidbody* rb = Body(o, true);
    Steps(10);
    // Read before the hand move: about -1.96 after ten steps. The step after the move should add
    // just one step of gravity, about -0.2.
    Vector3 v = rb->velocity();
    o->transform().SetPosition({50, 10, 0});
    Steps(1);
    EXPECT_NEAR(o->transform().position().x, 50.0f, 1e-5f);
    EXPECT_LT(o->transform().position().y, 10.0f) << "falls on from where it was put";
    EXPECT_NEAR(rb->velocity().y, v.y - 9.81f * kDt, 1e-4f);
}

TEST_F(PhysicsFixture, ASleepingBodyStaysUntilWokenOrPushed) {
    GameObject* o = Make("Ball", {0, 10, 0});
    Sphere(o, 0.5f);
    Rigidbody* rb = Body(o, true);
    // The ball hangs in mid-air with gravity on, so an unchanged height shows that a sleeping body
    // is not pulled down.
    rb->Sleep();
    Steps(10);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_FLOAT_EQ(o->transform().position().y, 10.0f);
    rb->WakeUp();
    Steps(1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(o->transform().position().y, 10.0f);
    // Put back to sleep so that the velocity set next is what wakes it.
    rb->Sleep();
    rb->SetVelocity({1, 0, 0});
    EXPECT_FALSE(rb->IsSleeping()) << "a new velocity wakes it";
}

TEST_F(PhysicsFixture, SwitchingKinematicZeroesVelocitiesAndKeepsThePose) {
    GameObject* o = Make("Soldier", {0, 10, 0});
    o->AddComponent<CapsuleCollider>();
    Rigidbody* rb = Body(o, true);
    Steps(5);
    rb->SetKinematic(true);
    Vector3 p = o->transform().position();
    Steps(5);
    EXPECT_EQ(o->transform().position(), p);
    rb->SetKinematic(false);
    // Read before another step, so the switch itself must have cleared the speed of about -0.98
    // gained in the first five steps. Had it survived, the final check would see about -1.18
    // instead of -0.196.
    EXPECT_EQ(rb->velocity(), Vector3(0.0f));
    Steps(1);
    EXPECT_NEAR(rb->velocity().y, -9.81f * kDt, 1e-4f) << "falls again from rest";
}

}  // namespace
}  // namespace physics_test

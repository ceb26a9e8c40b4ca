// The exact contacts for capsules and spheres against boxes and spheres
// against capsules: against hand-worked cases, against brute force, against
// Bullet's general solver on rotated shapes, and in play.
#include "platform/physics/PrimitiveCollision.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"

namespace {

using engine::collide::CapsuleBox;
using engine::collide::Contact;
using engine::collide::SphereCapsule;

// The widest gap still reported as a contact. A capsule 0.005 above the ground gives one, while
// one 0.05 above it gives none.
constexpr float kBreak = 0.02f;

// The capsule is the segment from a to b with radius r, given in the frame of a box centred on the
// origin with half extents `half`. Equal ends make it a sphere. Separation is the gap between the
// surfaces, negative when they overlap. With a count of 0, the separation and normal are not
// looked at.
struct CapsuleBoxCase {
    std::string name;
    btVector3 a, b;
    float r;
    btVector3 half;
    int count;
    float separation;  // the deepest contact's
    btVector3 normal;
    std::vector<btVector3> points;  // on the box, in order; empty: not checked
};

class CapsuleBoxCases : public ::testing::TestWithParam<CapsuleBoxCase> {};

TEST_P(CapsuleBoxCases, MatchTheWorkedAnswer) {
    const CapsuleBoxCase& c = GetParam();
    Contact out[2];
    const int n = CapsuleBox(c.a, c.b, c.r, c.half, kBreak, false, out);
    ASSERT_EQ(n, c.count);
    if (n == 0) return;
    float deepest = out[0].separation;
    for (int i = 0; i < n; ++i) {
        deepest = std::min(deepest, out[i].separation);
        // Both contacts of a pair must share the expected normal, while the separation is compared
        // for the deepest one alone.
        EXPECT_NEAR((out[i].normalOnB - c.normal).length(), 0.0f, 1e-4f) << "contact " << i;
        EXPECT_LE(out[i].separation, kBreak);
    }
    EXPECT_NEAR(deepest, c.separation, 1e-5f);
    // The points are matched by index, so a case must not list more of them than its count, or a
    // slot that was not filled would be read.
    for (std::size_t i = 0; i < c.points.size(); ++i)
        EXPECT_NEAR((out[i].pointOnB - c.points[i]).length(), 0.0f, 1e-4f) << "contact " << i;
    // Only one asked for: the deepest.
    Contact one[2];
    // LyingALittleTilted shows the difference: its ends are 0.9 - 0.5 - 0.4 = 0 and 0.91 - 0.5 -
    // 0.4 = 0.01 from the face, and the single contact must be the one at 0.
    ASSERT_EQ(CapsuleBox(c.a, c.b, c.r, c.half, kBreak, true, one), 1);
    EXPECT_NEAR(one[0].separation, c.separation, 1e-5f);
}

const btVector3 kGround(5, 0.5f, 5);  // top face at y = 0.5
const btVector3 kUp(0, 1, 0);
// Each component of a unit vector halfway between two axes, the normal expected off an edge.
const float kDiag = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Shapes, CapsuleBoxCases,
    ::testing::Values(
        CapsuleBoxCase{"StandingJustAbove",
                       {0, 0.905f, 0},
                       {0, 1.905f, 0},
                       0.4f,
                       kGround,
                       1,
                       0.005f,
                       kUp,
                       {{0, 0.5f, 0}}},
        CapsuleBoxCase{"StandingSunk",
                       {1, 0.8f, 2},
                       {1, 1.8f, 2},
                       0.4f,
                       kGround,
                       1,
                       -0.1f,
                       kUp,
                       {{1, 0.5f, 2}}},
        CapsuleBoxCase{"StandingTooHigh", {0, 0.95f, 0}, {0, 2, 0}, 0.4f, kGround, 0, 0, kUp, {}},
        CapsuleBoxCase{"LyingOnTheFace",
                       {-0.5f, 0.9f, 0},
                       {0.5f, 0.9f, 0},
                       0.4f,
                       kGround,
                       2,
                       0.0f,
                       kUp,
                       {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}}},
        CapsuleBoxCase{"LyingOverTheRim",
                       {4.5f, 0.85f, 1},
                       {5.5f, 0.85f, 1},
                       0.4f,
                       kGround,
                       2,
                       -0.05f,
                       kUp,
                       {{4.5f, 0.5f, 1}, {5, 0.5f, 1}}},
        CapsuleBoxCase{"LyingALittleTilted",
                       {-0.5f, 0.9f, 0},
                       {0.5f, 0.91f, 0},
                       0.4f,
                       kGround,
                       2,
                       0.0f,
                       kUp,
                       {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}}},
        CapsuleBoxCase{"AgainstAWallFace",
                       {5.39f, 0, 1},
                       {5.39f, 0.4f, 1},
                       0.4f,
                       kGround,
                       2,
                       -0.01f,
                       btVector3(1, 0, 0),
                       {{5, 0, 1}, {5, 0.4f, 1}}},
        CapsuleBoxCase{"AgainstAVerticalEdge",
                       {5 + 0.39f * kDiag, -0.2f, 5 + 0.39f * kDiag},
                       {5 + 0.39f * kDiag, 0.2f, 5 + 0.39f * kDiag},
                       0.4f,
                       kGround,
                       1,
                       -0.01f,
                       btVector3(kDiag, 0, kDiag),
                       {}},
        CapsuleBoxCase{"AgainstACorner",
                       {5.2f, 0.7f, 5.2f},
                       {6, 2, 6},
                       0.4f,
                       kGround,
                       1,
                       std::sqrt(0.2f * 0.2f * 3) - 0.4f,
                       btVector3(1, 1, 1).normalized(),
                       {{5, 0.5f, 5}}},
        // The segment inside: out through the nearest face (the top, 0.1 up).
        CapsuleBoxCase{"SegmentInside",
                       {-1, 0.4f, 0},
                       {1, 0.4f, 0},
                       0.4f,
                       kGround,
                       2,
                       -0.5f,
                       kUp,
                       {{-1, 0.5f, 0}, {1, 0.5f, 0}}},
        CapsuleBoxCase{"SegmentThroughASideFace",
                       {4.8f, 0, 0},
                       {7, 0, 0},
                       0.3f,
                       kGround,
                       1,
                       -0.5f,
                       btVector3(1, 0, 0),
                       {{5, 0, 0}}},
        CapsuleBoxCase{
            "SphereAbove", {1, 1.0f, 1}, {1, 1.0f, 1}, 0.5f, kGround, 1, 0.0f, kUp, {{1, 0.5f, 1}}},
        CapsuleBoxCase{"SphereInside",
                       {4.7f, 0.1f, 0},
                       {4.7f, 0.1f, 0},
                       0.2f,
                       kGround,
                       1,
                       -0.5f,
                       btVector3(1, 0, 0),
                       {{5, 0.1f, 0}}},
        CapsuleBoxCase{"SphereOffAnEdge",
                       {5.1f, 0.6f, 0},
                       {5.1f, 0.6f, 0},
                       0.15f,
                       kGround,
                       1,
                       std::sqrt(0.02f) - 0.15f,
                       btVector3(kDiag, kDiag, 0),
                       {{5, 0.5f, 0}}},
        CapsuleBoxCase{"SphereFarOff", {7, 0.5f, 0}, {7, 0.5f, 0}, 0.5f, kGround, 0, 0, kUp, {}}),
    [](const auto& param) { return param.param.name; });

// The distance from a point to the box, and the segment sampled finely.
float BruteGap(const btVector3& a, const btVector3& b, float r, const btVector3& h) {
    float best = 1e9f;
    // The callers' segments are at most about 3.5 long, so samples lie less than 0.0002 apart,
    // well within the 0.002 the comparison allows.
    constexpr int kSamples = 20000;
    for (int i = 0; i <= kSamples; ++i) {
        const btVector3 p = a + (b - a) * (float(i) / kSamples);
        // How far the sample lies beyond the box on each axis, or 0 where it is within the extent.
        // The length is then the distance to the box, and it is 0 anywhere inside, so this measure
        // cannot tell how deep a point is.
        btVector3 excess(std::max(std::abs(p.x()) - h.x(), 0.0f),
                         std::max(std::abs(p.y()) - h.y(), 0.0f),
                         std::max(std::abs(p.z()) - h.z(), 0.0f));
        best = std::min(best, excess.length());
    }
    return best - r;
}

TEST(CapsuleBox, TheClosestGapMatchesBruteForceAnywhereAroundTheBox) {
    // The fixed seed gives the same sequence of draws on each run, so a failing case number can be
    // found again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    int checked = 0;
    for (int i = 0; i < 400; ++i) {
        const btVector3 h(0.2f + std::abs(u(rng)) * 2, 0.2f + std::abs(u(rng)) * 2,
                          0.2f + std::abs(u(rng)) * 2);
        const btVector3 a(u(rng) * 4, u(rng) * 4, u(rng) * 4);
        const btVector3 b = a + btVector3(u(rng), u(rng), u(rng)) * 2;
        const float r = 0.1f + 0.5f * std::abs(u(rng));
        const float brute = BruteGap(a, b, r, h);
        // Adding the radius back gives the distance from the bare segment to the box. Near 0 the
        // brute-force value stops at -r, while CapsuleBox goes on to measure depth, so the two
        // could not be compared.
        if (brute + r < 1e-3f) continue;  // the segment touches the box: no single answer
        Contact out[2];
        // A limit of 100 is far beyond any distance these draws can produce, so each case must
        // give a contact, however far apart the shapes are.
        const int n = CapsuleBox(a, b, r, h, 100.0f, false, out);
        ASSERT_GE(n, 1);
        float gap = out[0].separation;
        for (int k = 0; k < n; ++k) {
            gap = std::min(gap, out[k].separation);
            EXPECT_NEAR(out[k].normalOnB.length(), 1.0f, 1e-4f);
        }
        EXPECT_NEAR(gap, brute, 2e-3f) << "case " << i;
        ++checked;
    }
    // Guards against a test that skips its way to success: at least 301 of the 400 cases must have
    // been compared.
    EXPECT_GT(checked, 300);
}

TEST(CapsuleBox, APoseGoneToNanMakesNoContact) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Contact out[2];
    // Comparisons with NaN are false, so a check that only rejects gaps above the limit would let
    // this pose through and pass NaN on in a contact. Both functions have to turn it away.
    EXPECT_EQ(CapsuleBox({nan, 0, 0}, {0, 1, 0}, 0.4f, kGround, kBreak, false, out), 0);
    Contact c;
    EXPECT_FALSE(
        SphereCapsule({0, nan, 0}, 0.5f, {0, 0, 0}, {0, 1, 0}, 0.4f, {1, 0, 0}, kBreak, c));
}

TEST(SphereCapsule, GapsNormalsAndASphereOnTheAxis) {
    Contact c;
    // Beside the middle of a vertical capsule, 0.1 apart.
    ASSERT_TRUE(SphereCapsule({1, 1, 0}, 0.5f, {0, 0, 0}, {0, 2, 0}, 0.4f, {1, 0, 0}, 0.15f, c));
    // The centre is 1 from the axis, so the gap is 1 - 0.5 - 0.4 = 0.1. The limit of 0.15 lets it
    // through, and the same pose with a limit of 0.05 below gives nothing.
    EXPECT_NEAR(c.separation, 0.1f, 1e-6f);
    EXPECT_NEAR((c.normalOnB - btVector3(1, 0, 0)).length(), 0.0f, 1e-6f);
    EXPECT_NEAR((c.pointOnB - btVector3(0.4f, 1, 0)).length(), 0.0f, 1e-6f);
    EXPECT_FALSE(SphereCapsule({1, 1, 0}, 0.5f, {0, 0, 0}, {0, 2, 0}, 0.4f, {1, 0, 0}, 0.05f, c));
    // Past an end: measured from the cap.
    ASSERT_TRUE(SphereCapsule({0, 3, 0}, 0.7f, {0, 0, 0}, {0, 2, 0}, 0.4f, {1, 0, 0}, kBreak, c));
    // The nearest point of the axis is its end at y = 2, one unit from the centre: 1 - 0.7 - 0.4 =
    // -0.1, with the normal along the axis.
    EXPECT_NEAR(c.separation, -0.1f, 1e-6f);
    EXPECT_NEAR((c.normalOnB - btVector3(0, 1, 0)).length(), 0.0f, 1e-6f);
    // Centred on the axis: pushed out sideways, the whole depth.
    ASSERT_TRUE(SphereCapsule({0, 1, 0}, 0.3f, {0, 0, 0}, {0, 2, 0}, 0.4f, {0, 0, 1}, kBreak, c));
    // With the centre on the axis there is no direction to derive a normal from, so the one passed
    // in, here z, is used. The depth is both radii together: 0 - 0.3 - 0.4 = -0.7.
    EXPECT_NEAR(c.separation, -0.7f, 1e-6f);
    EXPECT_NEAR((c.normalOnB - btVector3(0, 0, 1)).length(), 0.0f, 1e-6f);
}

// Bullet's own general solver as the judge, on turned shapes, in both
// orders, through the dispatcher as a step uses it.
struct Harness {
    // Both dispatchers take the address of this configuration, so it is declared before them.
    // Members are destroyed in reverse order, which lets it and the primitives outlive the
    // dispatchers.
    btDefaultCollisionConfiguration config;
    engine::collide::PrimitiveAlgorithms primitives;
    btCollisionDispatcher ours{&config};
    btCollisionDispatcher bullets{&config};
    btDbvtBroadphase broadphase;

    // The exact algorithms go into one dispatcher alone. The other keeps what the configuration
    // supplies and serves as the reference.
    Harness() { primitives.RegisterWith(ours); }

    // The deepest contact's gap and its normal, from `second` towards
    // `first`, or false if none.
    static bool Deepest(btPersistentManifold& m, const btCollisionObject& second, float& gap,
                        btVector3& normal) {
        if (m.getNumContacts() == 0) return false;
        gap = 1e9f;
        for (int i = 0; i < m.getNumContacts(); ++i) {
            const btManifoldPoint& p = m.getContactPoint(i);
            if (p.getDistance() >= gap) continue;
            gap = p.getDistance();
            // Bullet's normal points from the manifold's second body to its first, and which
            // object is which depends on the order and the algorithm. Flipping it when `second` is
            // not body 1 gives one direction for both orders.
            normal = m.getBody1() == &second ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
        }
        return true;
    }

    // Runs a single narrow-phase test of x against y. `second` names the object the normal is
    // measured from whichever way round x and y are passed. When there is no contact, gap and
    // normal keep their old values.
    bool Collide(btCollisionDispatcher& d, btCollisionObject& x, btCollisionObject& y,
                 const btCollisionObject& second, float& gap, btVector3& normal) {
        btCollisionObjectWrapper wx(nullptr, x.getCollisionShape(), &x, x.getWorldTransform(), -1,
                                    -1);
        btCollisionObjectWrapper wy(nullptr, y.getCollisionShape(), &y, y.getWorldTransform(), -1,
                                    -1);
        // No manifold is handed in, so the algorithm supplies its own, which is fetched after
        // processing. A new algorithm for each call means no contact points carry over from an
        // earlier pose.
        btCollisionAlgorithm* algo =
            d.findAlgorithm(&wx, &wy, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        btManifoldResult result(&wx, &wy);
        btDispatcherInfo info;
        algo->processCollision(&wx, &wy, info, &result);
        btManifoldArray manifolds;
        algo->getAllContactManifolds(manifolds);
        const bool found = manifolds.size() == 1 && Deepest(*manifolds[0], second, gap, normal);
        // The dispatcher provided the memory, so the destructor is called by hand and the block is
        // then given back to it. This must wait until Deepest has read the manifold, which goes
        // away with the algorithm.
        algo->~btCollisionAlgorithm();
        d.freeCollisionAlgorithm(algo);
        return found;
    }
};

btQuaternion RandomTurn(std::mt19937& rng) {
    std::normal_distribution<float> n(0.0f, 1.0f);
    // Four independent normal draws, scaled to unit length, spread evenly over all rotations;
    // uniform draws would favour some.
    btQuaternion q(n(rng), n(rng), n(rng), n(rng));
    return q.normalized();
}

TEST(PrimitiveAlgorithms, AgreeWithBulletsGeneralSolverOnTurnedShapes) {
    Harness h;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    btBoxShape box(btVector3(1.5f, 0.3f, 0.8f));
    box.setMargin(0.0005f);  // the solver rounds a box's corners by its margin
    btCapsuleShape capsule(0.35f, 1.0f);
    btCapsuleShapeX lying(0.3f, 0.8f);
    btSphereShape sphere(0.45f);
    struct Pair {
        btCollisionShape* first;
        btCollisionShape* second;
    };
    // The second capsule lies along x, so the axis of a capsule shape is tested as well as its
    // pose.
    const Pair pairs[] = {{&capsule, &box}, {&lying, &box}, {&sphere, &box}, {&sphere, &capsule}};
    int compared = 0;
    for (const Pair& pair : pairs) {
        for (int i = 0; i < 300; ++i) {
            btCollisionObject first, second;
            first.setCollisionShape(pair.first);
            second.setCollisionShape(pair.second);
            second.setWorldTransform(btTransform(RandomTurn(rng), btVector3(u(rng), u(rng), 0)));
            first.setWorldTransform(btTransform(
                RandomTurn(rng),
                second.getWorldTransform().getOrigin() + btVector3(u(rng), u(rng), u(rng)) * 1.8f));
            float refGap = 0, gap = 0, gapSwapped = 0;
            btVector3 refNormal, normal, normalSwapped;
            // Poses in which the reference finds no contact are not judged.
            if (!h.Collide(h.bullets, first, second, second, refGap, refNormal)) continue;
            if (refGap > kBreak || refGap < -0.1f) continue;  // shallow: one right answer
            ASSERT_TRUE(h.Collide(h.ours, first, second, second, gap, normal)) << i;
            // The objects trade places but `second` stays the same one, so the normal must come
            // out equal, not reversed.
            ASSERT_TRUE(h.Collide(h.ours, second, first, second, gapSwapped, normalSwapped)) << i;
            EXPECT_NEAR(gap, refGap, 2e-3f) << "case " << i;
            // A dot product of 0.99 allows about 8 degrees between the normals; the gap is held to
            // 0.002.
            EXPECT_GT(normal.dot(refNormal), 0.99f) << "case " << i;
            EXPECT_NEAR(gapSwapped, gap, 1e-5f) << "case " << i;
            EXPECT_NEAR((normalSwapped - normal).length(), 0.0f, 1e-5f) << "case " << i;
            ++compared;
        }
    }
    // Many of the 1200 random poses are too far apart or too deep to compare, so this makes sure
    // that enough were left.
    EXPECT_GT(compared, 60);
}

}  // namespace

namespace physics_test {

using Lines = std::vector<std::string>;

// A capsule body as the crowd's are: upright, turning only about y.
struct CapsuleInPlay : PhysicsFixture {
    Rigidbody* Walker(const char* name, const Vector3& at) {
        GameObject* o = Make(name, at);
        auto* c = o->AddComponent<CapsuleCollider>();
        c->SetRadius(0.4f);
        // The height includes the round caps: standing on y = 0, the centre comes to rest at half
        // of 1.8, which is 0.9.
        c->SetHeight(1.8f);
        Rigidbody* rb = Body(o, true);
        rb->SetFreezeRotation(true);
        return rb;
    }
};

TEST_F(CapsuleInPlay, ACapsuleRestsOnABoxAndSlidesAlongAWall) {
    GameObject* ground = Make("Ground", {0, -0.5f, 0});
    Box(ground, {20, 1, 20});
    // One wide and centred at 3.5, so the face towards the walker is at x = 3.
    GameObject* wall = Make("Wall", {3.5f, 1.5f, 0});
    Box(wall, {1, 3, 20});
    Rigidbody* rb = Walker("Walker", {0, 2, 0});
    Record(&rb->gameObject());
    // Two seconds, while the fall from 2 to 0.9 takes about half a second; the rest is time to
    // settle.
    Steps(100);
    // The whole log is compared, so a bounce that broke the contact and made it again would show
    // as a second Hit.
    EXPECT_EQ(Log().lines, (Lines{"Walker: Hit Ground"}));
    EXPECT_NEAR(rb->transform().position().y, 0.9f, 0.02f) << "standing on the ground";
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
    // Walking diagonally into the wall: held off it, sliding along it.
    Log().Clear();
    for (int i = 0; i < 100; ++i) {
        // Set anew before each step because contacts slow the body. The vertical part is kept as
        // it is, so gravity and the ground still act on it.
        rb->SetVelocity({2, rb->velocity().y, 2});
        Steps(1);
    }
    // The ground contact began before the log was cleared. A Hit Ground here would mean it was
    // lost while walking.
    EXPECT_EQ(Log().lines, (Lines{"Walker: Hit Wall"}));
    const Vector3 p = rb->transform().position();
    EXPECT_NEAR(p.x, 3.0f - 0.4f, 0.03f) << "against the wall's face";
    EXPECT_GT(p.z, 1.0f) << "slid along it";
    EXPECT_NEAR(p.y, 0.9f, 0.03f) << "still on the ground";
}

TEST_F(CapsuleInPlay, TheLegsOfABodyOfSeveralPartsStandOnTheBoxTheyTouch) {
    // Two capsules under one body make a compound: each contact must name
    // its own part, with the normal from the ground up.
    GameObject* ground = Make("Ground", {0, -0.5f, 0});
    Box(ground, {20, 1, 20});
    GameObject* body = Make("Table", {0, 2, 0});
    Body(body, true)->SetFreezeRotation(true);
    Record(body);
    // The legs hang 0.6 to either side at the body's own height. Each is 1 high, so the body rests
    // at y = 0.5.
    for (float x : {-0.6f, 0.6f}) {
        GameObject* leg = Make(x < 0 ? "LegL" : "LegR", {x, 0, 0}, &body->transform());
        auto* c = leg->AddComponent<CapsuleCollider>();
        c->SetRadius(0.2f);
        c->SetHeight(1.0f);
    }
    Steps(100);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.02f);
    ASSERT_FALSE(Log().points.empty());
    // The contacts copied when the first Hit was logged.
    for (const ContactPoint& p : Log().points[0]) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);
        // The recorder sits on the body, yet the contact must name the leg that touched.
        const std::string part = p.thisCollider->gameObject().name;
        EXPECT_TRUE(part == "LegL" || part == "LegR") << part;
        // The legs are 1.2 apart, so a point credited to the wrong one would miss by far more than
        // the tolerance.
        EXPECT_NEAR(p.point.x, part == "LegL" ? -0.6f : 0.6f, 0.01f) << part;
    }
}

TEST_F(CapsuleInPlay, TriggerSpheresSeeCapsulesComeAndGo) {
    GameObject* sight = Make("Sight", {0, 1, 0});
    Sphere(sight, 1.0f, true);
    Record(sight);
    // The capsule's segment spans the sphere's height: the gap is x - 1.4.
    Rigidbody* rb = Walker("Walker", {1.45f, 1, 0});
    // Without this the walker would fall, and the gap worked out above would no longer hold.
    rb->SetUseGravity(false);
    Steps(2);
    EXPECT_TRUE(Log().lines.empty()) << "0.05 apart";
    // The gap becomes 1.35 - 1.4 = -0.05, an overlap as small as the earlier space between them.
    rb->SetPosition({1.35f, 1, 0});
    Steps(2);
    // Looked up rather than compared with the whole log, since this recorder also writes Stay
    // lines.
    EXPECT_TRUE(Log().Has("Sight: Enter Walker"));
    rb->SetPosition({1.45f, 1, 0});
    Steps(2);
    EXPECT_TRUE(Log().Has("Sight: Exit Walker"));
}

}  // namespace physics_test

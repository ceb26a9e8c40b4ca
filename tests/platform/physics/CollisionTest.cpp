/*
 * Builds small scenes, steps the engine and compares the logged contacts with what should have
 * happened. Objects passed to Record write their hits to a shared log, which holds text lines,
 * contact points and collision data. Fast objects are driven by HandMover, which sets positions
 * instead of velocities, so the physics layer has to work out the flight between two steps by
 * itself. The log has to be cleared before a second phase that compares whole lines, or hits of
 * the first phase would count again.
 */
#include "PhysicsTestSupport.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics_test {

// Flies along its forward axis by setting its position every step, as the
// game's bullets do.
class HandMover : public Behaviour {
  public:
    float speed = 40;
    void FixedUpdate() override {
        // At speed 40 and 0.02 seconds a step this is a move of 0.8 units, and a negative speed
        // flies backwards. The body is not told a velocity, so the one reported with a hit must
        // come from the move itself.
        transform().SetPosition(transform().position() +
                                transform().forward() * (speed * Time::kFixedDeltaTime));
    }
};
HOLDOUT_COMPONENT(HandMover) {
    t.base<Behaviour>();
}

namespace {

using Lines = std::vector<std::string>;

struct BulletCase {
    const char* target;
    float startZ;  // where the bullet starts; the target's near face is at z 9.6 or 9.95
    bool kinematic;
};

class SweptBullet : public PhysicsFixture, public ::testing::WithParamInterface<BulletCase> {};

TEST_P(SweptBullet, AtFortyUnitsASecondItHitsInsteadOfPassingThrough) {
    const BulletCase& c = GetParam();
    GameObject* target = Make(c.target, {0, 1, 10});
    float nearFace;
    if (std::string(c.target) == "Zombie") {
        auto* capsule = target->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(2.0f);
        Body(target, false, true);
        // The centre at z 10 less the radius of 0.4.
        nearFace = 9.6f;
    } else {
        Box(target, {4, 4, 0.1f});  // a 0.1-unit wall
        // The centre at z 10 less half the thickness. The wall gets no body, so it also covers a
        // static target.
        nearFace = 9.95f;
    }
    Record(target);
    GameObject* bullet = Make("Bullet", {0, 1, c.startZ});
    Sphere(bullet, 0.05f);
    Body(bullet, false, c.kinematic);
    bullet->AddComponent<HandMover>();
    Record(bullet);
    Steps(30);  // 0.8 units a step: well past the target

    // An exact count, so that a missed hit and a repeated one both fail.
    EXPECT_EQ(Log().Count(std::string("Bullet: Hit ") + c.target), 1);
    EXPECT_EQ(Log().Count(std::string(c.target) + ": Hit Bullet"), 1);
    ASSERT_FALSE(Log().points.empty());
    // Both objects are recorded, so the list holds the bullet's view and the target's view of the
    // hit. The entries of points and collisions with the same index belong to one event.
    for (std::size_t i = 0; i < Log().points.size(); ++i) {
        const ContactPoint& p = Log().points[i].front();
        bool bulletView = p.thisCollider->gameObject().name == "Bullet";
        // The tolerance is just above the bullet's radius of 0.05.
        EXPECT_NEAR(p.point.z, nearFace, 0.06f) << "contact on the near face";
        EXPECT_NEAR(p.point.x, 0.0f, 0.06f);
        // Normals point from the other side towards the receiver.
        EXPECT_NEAR(p.normal.z, bulletView ? -1.0f : 1.0f, 0.05f);
        if (bulletView) {
            EXPECT_NEAR(Log().collisions[i].relativeVelocity.z, 40.0f, 0.5f)
                << "the hand move's speed";
        }
    }
}

// The offsets shift where the steps land. From 0.13 the bullet stands at z 9.73 and then 10.53, on
// both sides of a wall from 9.95 to 10.05, so a plain overlap test at the end of a step would miss
// it.
INSTANTIATE_TEST_SUITE_P(
    Offsets, SweptBullet,
    ::testing::Values(BulletCase{"Zombie", 0.0f, true}, BulletCase{"Zombie", 0.37f, true},
                      BulletCase{"Zombie", 0.61f, false}, BulletCase{"Wall", 0.0f, true},
                      BulletCase{"Wall", 0.13f, true}, BulletCase{"Wall", 0.55f, false}));

TEST_F(PhysicsFixture, AFallingBoxHitsTheGroundOnceAndComesToRest) {
    GameObject* ground = Make("Ground", {0, -0.5f, 0});
    Box(ground, {20, 1, 20});
    GameObject* crate = Make("Crate", {0, 3, 0});
    Box(crate, {1, 1, 1});
    Body(crate, true);
    Record(crate);
    // 150 steps are three seconds, enough to fall 2.5 units and settle.
    Steps(150);
    // Compares the whole log, so a small bounce that sent a second enter would fail.
    EXPECT_EQ(Log().lines, (Lines{"Crate: Hit Ground"}));
    ASSERT_EQ(Log().points.size(), 1u);
    for (const ContactPoint& p : Log().points[0]) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "from the ground up to the crate";
        EXPECT_NEAR(p.point.y, 0.0f, 0.15f) << "within one step's fall of the surface";
    }
    EXPECT_LT(Log().collisions[0].relativeVelocity.y, -5.0f) << "falling onto it";
    EXPECT_EQ(Log().collisions[0].rigidbody, nullptr) << "the ground is static";
    // The ground's top is at y 0, so a resting unit crate has its centre at half its height.
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsFixture, TheLayerMatrixDecidesWhichLayersMeet) {
    // The game's matrix: bullets pass their own shooter.
    const PhysicsSettings& s = engine.Subsystem<PhysicsWorld>().settings();
    // The pair must collide to begin with, or the ignore below would prove nothing. The check
    // after it names the layers the other way round, as the matrix is symmetric.
    ASSERT_TRUE(s.Collides(10, 8));
    Physics::IgnoreLayerCollision(10, 8);
    ASSERT_TRUE(Physics::GetIgnoreLayerCollision(8, 10));

    GameObject* soldier = Make("Soldier", {0, 1, 5});
    soldier->SetLayer(8);
    soldier->AddComponent<CapsuleCollider>();
    Body(soldier, false, true);
    Record(soldier);
    GameObject* zombie = Make("Zombie", {0, 1, 10});
    zombie->SetLayer(9);
    zombie->AddComponent<CapsuleCollider>();
    Body(zombie, false, true);
    Record(zombie);
    GameObject* bullet = Make("Bullet", {0, 1, 0});
    bullet->SetLayer(10);
    Sphere(bullet, 0.05f);
    Body(bullet, false, true);
    bullet->AddComponent<HandMover>();
    // 20 steps carry the bullet 16 units, through the soldier at 5 and on past the zombie at 10.
    Steps(20);
    EXPECT_EQ(Log().lines, (Lines{"Zombie: Hit Bullet"}));

    // Turned back on: a second bullet stops at the soldier.
    Physics::IgnoreLayerCollision(10, 8, false);
    Log().Clear();
    bullet->GetComponent<Rigidbody>()->SetPosition({0, 1, 0});
    // 8 units of flight reach the soldier but not the zombie's centre.
    Steps(10);
    EXPECT_TRUE(Log().Has("Soldier: Hit Bullet"));
}

TEST_F(PhysicsFixture, APooledBulletPutBackInPlayIsNotSweptFromWhereItWasStored) {
    GameObject* zombie = Make("Zombie", {0, 1, 5});
    zombie->AddComponent<CapsuleCollider>();
    Body(zombie, false, true);
    GameObject* bullet = Make("Bullet", {0, 1, 20});
    Sphere(bullet, 0.05f);
    Body(bullet, false, true);
    Record(bullet);
    // Lets the physics layer see the bullet at its storage place, z 20, so there is an old
    // position that a wrong sweep could start from.
    Steps(2);
    // Stored, taken out, then placed by the pool on the far side of the
    // zombie, in both orders a pool may use.
    for (bool placeFirst : {false, true}) {
        bullet->SetActive(false);
        Steps(1);
        if (placeFirst) bullet->transform().SetPosition({0, 1, -2});
        bullet->SetActive(true);
        // Here the bullet is active at z 20 for a moment before it is moved, so switching it on
        // must not fix the start of a sweep.
        if (!placeFirst) bullet->transform().SetPosition({0, 1, -2});
        Steps(2);
        // The way back is a jump past the zombie as well, made while the bullet is active, and
        // must not hit either.
        bullet->transform().SetPosition({0, 1, 20});
        Steps(1);
    }
    EXPECT_TRUE(Log().lines.empty()) << "a jump across the yard is not a flight";
    // A flight through it is.
    bullet->AddComponent<HandMover>()->speed = -40;
    Steps(25);
    EXPECT_EQ(Log().lines, (Lines{"Bullet: Hit Zombie"}));
}

TEST_F(PhysicsFixture, ChangingLayersOrPartsOfABodyFindsItsPairsAgain) {
    Physics::IgnoreLayerCollision(10, 8);
    GameObject* soldier = Make("Soldier", {0, 0, 0});
    soldier->SetLayer(8);
    soldier->AddComponent<CapsuleCollider>();
    Body(soldier, false, true);
    // Overlaps the soldier from the start, so the ignored layers alone keep the pair silent.
    GameObject* shell = Make("Shell", {0.2f, 0, 0});
    shell->SetLayer(10);
    Box(shell, {0.2f, 0.2f, 0.2f});
    Body(shell, false, true);
    Record(shell)->logStay = false;
    Steps(2);
    EXPECT_TRUE(Log().lines.empty()) << "layers 10 and 8 ignore each other";
    // Nothing moves here, so the enter must come from the layer change making the physics layer
    // look at the pair again.
    shell->SetLayer(0);
    Steps(1);
    EXPECT_EQ(Log().lines, (Lines{"Shell: Hit Soldier"}));

    // A second part and its removal switch the body between a compound and
    // a lone shape; the contact goes on without a second enter.
    Log().Clear();
    // Three units up, so the new part touches nothing itself and any line in the log would come
    // from the old contact.
    GameObject* extra = Make("Extra", {0, 3, 0}, &shell->transform());
    auto* part = Sphere(extra, 0.2f);
    Steps(2);
    part->SetEnabled(false);
    Steps(2);
    EXPECT_TRUE(Log().lines.empty());
    RaycastHit hit;
    // The mask lets through layer 0, to which the shell was moved, and leaves out the soldier on
    // layer 8.
    ASSERT_TRUE(Physics::Raycast({0.2f, 5, 0}, {0, -1, 0}, 10, 1 << 0, hit));
    EXPECT_EQ(hit.gameObject, shell) << "the lone part is found by queries";
}

}  // namespace
}  // namespace physics_test

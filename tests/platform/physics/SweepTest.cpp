// Bullet sweeps fast bodies against the world so that they do not pass
// through thin things; each sweep walks only the broadphase trees its body
// may meet something in.
#include "PhysicsTestSupport.h"
#include "platform/physics/Physics.h"

namespace physics_test {
namespace {

constexpr int kShot = 10, kCrowd = 9, kSight = 14, kWall = 13;

// Thin slabs across the path on a layer the shot ignores, sight spheres
// beside it on a layer it meets only as triggers, and a thin wall at z = 9
// it must not cross.
struct SweepFixture : PhysicsFixture {
    GameObject* shot = nullptr;
    void SetUp() override {
        Physics::IgnoreLayerCollision(kShot, kCrowd);
        for (int i = 0; i < 6; ++i) {
            GameObject* slab = Make("Slab", {0, 0, 2.0f + 0.7f * float(i)});
            slab->SetLayer(kCrowd);
            Box(slab, {3, 3, 0.05f});
            GameObject* sight = Make("Sight", {1.5f, 0, 2.0f + 0.7f * float(i)});
            sight->SetLayer(kSight);
            Sphere(sight, 1.0f, true);
        }
        GameObject* wall = Make("Wall", {0, 0, 9});
        wall->SetLayer(kWall);
        Box(wall, {3, 3, 0.05f});
    }
    Rigidbody* Shot(float radius, bool kinematic) {
        shot = Make("Shot", {0, 0, 0});
        shot->SetLayer(kShot);
        Sphere(shot, radius);
        Record(shot)->logStay = false;
        return Body(shot, false, kinematic);
    }
};

TEST_F(SweepFixture, AFastBodyPassesWhatItsLayerIgnoresAndStopsAtAThinWall) {
    Shot(0.05f, false)->SetVelocity({0, 0, 65});  // 1.3 units a step: no step ends on the wall
    Steps(12);
    EXPECT_FALSE(Log().Has("Shot: Hit Slab"));
    EXPECT_EQ(Log().Count("Shot: Hit Wall"), 1);
    EXPECT_LT(shot->transform().position().z, 9.0f) << "stopped on the near side";
    EXPECT_GT(shot->transform().position().z, 8.0f) << "went through every slab";
}

TEST_F(SweepFixture, ABodyMovedByHandPastWhatItsLayerIgnoresMeetsTheWallBeyond) {
    Shot(0.2f, true);
    Steps(2);
    shot->transform().SetPosition({0, 0, 9.5f});  // one move through slabs and wall
    Steps(1);
    EXPECT_FALSE(Log().Has("Shot: Hit Slab"));
    EXPECT_EQ(Log().Count("Shot: Hit Wall"), 1);
}

}  // namespace
}  // namespace physics_test

// Pairs are looked for only among layers that can touch, and objects that
// leave the world and come back (pools) reuse what they had: neither may
// change which contacts are reported, or in what order.
#include <algorithm>

#include "PhysicsTestSupport.h"
#include "platform/physics/Physics.h"

namespace physics_test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kPlayer = 8, kEnemy = 9, kWall = 13, kTrigger = 14;

// The lines the named object received, in order.
Lines LinesOf(const std::string& name) {
    Lines out;
    for (const std::string& l : Log().lines)
        if (l.rfind(name + ": ", 0) == 0) out.push_back(l);
    return out;
}

struct LayerFixture : PhysicsFixture {
    void SetUp() override {
        Physics::IgnoreLayerCollision(kTrigger, kEnemy);
        Physics::IgnoreLayerCollision(kTrigger, kTrigger);
    }
    GameObject* Walker(const char* name, const Vector3& pos, int layer) {
        GameObject* o = Make(name, pos);
        o->SetLayer(layer);
        o->AddComponent<CapsuleCollider>();
        Body(o, false, true);
        return o;
    }
    GameObject* Sight(const char* name, const Vector3& pos, float radius) {
        GameObject* o = Make(name, pos);
        o->SetLayer(kTrigger);
        Sphere(o, radius, true);
        Record(o)->logStay = false;
        return o;
    }
};

TEST_F(LayerFixture, ATriggerInACrowdReportsOnlyTheLayersItsLayerTouches) {
    GameObject* sight = Sight("Sight", {0, 0, 0}, 6);
    // A crowd of walkers and other sight spheres around it, all ignored.
    for (int i = 0; i < 12; ++i) {
        float x = -5.0f + float(i);
        Walker("Zombie", {x, 0, 1}, kEnemy);
        Sight("OtherSight", {x, 0, -1}, 6);
    }
    Walker("Soldier", {2, 0, 2}, kPlayer);
    GameObject* wall = Make("Wall", {-3, 0, 3});
    wall->SetLayer(kWall);
    Box(wall, {1, 2, 1});
    // A body whose parts sit on two layers: only the touching one counts.
    GameObject* mixed = Walker("Mixed", {0, 0, -3}, kEnemy);
    GameObject* arm = Make("Arm", {0.8f, 0, 0}, &mixed->transform());
    arm->SetLayer(kPlayer);
    Box(arm, {0.3f, 0.3f, 0.3f});

    Steps(2);
    Lines seen = LinesOf("Sight");
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (Lines{"Sight: Enter Arm", "Sight: Enter Soldier", "Sight: Enter Wall"}));
    for (const std::string& l : Log().lines) {
        const std::string other = l.substr(l.rfind(' ') + 1);
        if (l.rfind("Sight: ", 0) == 0 || l.rfind("OtherSight: ", 0) == 0) {
            EXPECT_TRUE(other == "Arm" || other == "Soldier" || other == "Wall") << l;
        }
    }

    // Moved by hand far away and back: exits, then enters, of those alone.
    Log().Clear();
    sight->transform().SetPosition({0, 0, 40});
    Steps(1);
    sight->transform().SetPosition({0, 0, 0});
    Steps(1);
    seen = LinesOf("Sight");
    ASSERT_EQ(seen.size(), 6u);
    std::sort(seen.begin(), seen.begin() + 3);
    std::sort(seen.begin() + 3, seen.end());
    EXPECT_EQ(seen, (Lines{"Sight: Exit Arm", "Sight: Exit Soldier", "Sight: Exit Wall",
                           "Sight: Enter Arm", "Sight: Enter Soldier", "Sight: Enter Wall"}));
}

TEST_F(LayerFixture, ALayerOrMatrixChangeWhileInsideFindsThePairs) {
    Sight("Sight", {0, 0, 0}, 4);
    GameObject* zombie = Walker("Zombie", {1, 0, 0}, kEnemy);
    Steps(2);
    EXPECT_TRUE(LinesOf("Sight").empty());

    zombie->SetLayer(kPlayer);
    Steps(1);
    EXPECT_EQ(LinesOf("Sight"), (Lines{"Sight: Enter Zombie"}));
    zombie->SetLayer(kEnemy);
    Steps(1);
    EXPECT_EQ(LinesOf("Sight"), (Lines{"Sight: Enter Zombie", "Sight: Exit Zombie"}));

    Log().Clear();
    Physics::IgnoreLayerCollision(kTrigger, kEnemy, false);
    Steps(1);
    EXPECT_EQ(LinesOf("Sight"), (Lines{"Sight: Enter Zombie"}));
}

// A pooled walker: a body with a solid part and a sight trigger below it.
struct ReturnFixture : PhysicsFixture {
    GameObject* area = nullptr;
    void SetUp() override {
        area = Make("Area", {0, 0, 0});
        Box(area, {2, 2, 2}, true);
        Record(area)->logStay = false;
    }
    GameObject* Walker(const char* name, const Vector3& pos) {
        GameObject* o = Make(name, pos);
        Sphere(o, 0.5f);
        Body(o, false);
        Record(o)->logStay = false;
        GameObject* sense = Make("Sense", {0, 0, 0}, &o->transform());
        Sphere(sense, 1.0f, true);
        Record(sense)->logStay = false;
        return o;
    }
};

TEST_F(ReturnFixture, EveryReturnReportsWhatTheFirstEntryDidInTheSameOrder) {
    GameObject* walker = Walker("Walker", {0, 0, 0});
    Steps(2);
    const Lines first = Log().lines;
    ASSERT_FALSE(first.empty());
    Log().Clear();
    walker->SetActive(false);
    Steps(1);
    const Lines leaving = Log().lines;
    ASSERT_FALSE(leaving.empty());

    for (int round = 0; round < 4; ++round) {
        // Stored elsewhere while out, then put back where it first was.
        walker->transform().SetPosition({30, 0, 0});
        Steps(1);
        Log().Clear();
        walker->transform().SetPosition({0, 0, 0});
        walker->SetActive(true);
        Steps(2);
        EXPECT_EQ(Log().lines, first) << "round " << round;
        Log().Clear();
        walker->SetActive(false);
        Steps(1);
        EXPECT_EQ(Log().lines, leaving) << "round " << round;
    }
}

TEST_F(ReturnFixture, AReturningObjectTakesTheShapeItHasNowAndMovesAsANewOneWould) {
    GameObject* ground = Make("Ground", {0, -10, 0});
    Box(ground, {100, 1, 100});
    // Used, pushed about and put away mid-fall...
    GameObject* old = Walker("Old", {-20, 0, 0});
    old->GetComponent<Rigidbody>()->SetUseGravity(true);
    Steps(20);
    old->GetComponent<Rigidbody>()->SetVelocity({3, 1, 0});
    Steps(3);
    old->SetActive(false);
    Steps(1);
    // ...and grown while away: it comes back with its new size.
    old->GetComponent<SphereCollider>()->SetRadius(0.9f);
    old->transform().SetPosition({10, 0, -10});
    old->transform().SetRotation(math::Identity());
    old->SetActive(true);
    GameObject* fresh = Walker("Fresh", {10, 0, 10});
    fresh->GetComponent<Rigidbody>()->SetUseGravity(true);
    fresh->GetComponent<SphereCollider>()->SetRadius(0.9f);
    // (Rounding differs a little between two places in the world.)
    for (int i = 0; i < 120; ++i) {
        Steps(1);
        Vector3 a = old->transform().position(), b = fresh->transform().position();
        ASSERT_LT(glm::length(a + Vector3(0, 0, 20) - b), 1e-4f) << "step " << i;
    }
    EXPECT_NEAR(old->transform().position().y, -9.5f + 0.9f, 0.05f) << "rests on its new radius";
}

// A copy builds its Bullet side when it is made and keeps it out of the
// world until it wakes: what it does then is what a new object does.
TEST_F(ReturnFixture, ACopyEntersTheWorldAsTheObjectItWasCopiedFrom) {
    GameObject* walker = Walker("Walker", {0, 0, 0});
    Steps(2);
    const Lines first = Log().lines;
    ASSERT_FALSE(first.empty());
    walker->SetActive(false);
    Steps(1);
    Log().Clear();
    GameObject* copy = Instantiate(*walker);  // inactive, as its original
    std::vector<ContactRecorder*> recorders;
    copy->GetComponentsInChildren(recorders, true);
    for (ContactRecorder* r : recorders) r->logStay = false;
    Steps(1);
    EXPECT_TRUE(Log().lines.empty()) << "a copy not yet awake is nowhere";
    copy->SetActive(true);
    Steps(2);
    EXPECT_EQ(Log().lines, first);
}

TEST_F(ReturnFixture, ACopyChangedBeforeItWakesTakesTheShapeItHasThen) {
    GameObject* ground = Make("Ground", {0, -10, 0});
    Box(ground, {100, 1, 100});
    GameObject* original = Walker("Original", {-20, 0, 0});
    original->SetActive(false);
    GameObject* copy = Instantiate(*original);
    copy->GetComponent<SphereCollider>()->SetRadius(0.9f);
    copy->GetComponent<Rigidbody>()->SetUseGravity(true);
    copy->transform().SetPosition({10, 0, -10});
    copy->SetActive(true);
    GameObject* fresh = Walker("Fresh", {10, 0, 10});
    fresh->GetComponent<Rigidbody>()->SetUseGravity(true);
    fresh->GetComponent<SphereCollider>()->SetRadius(0.9f);
    for (int i = 0; i < 120; ++i) {
        Steps(1);
        Vector3 a = copy->transform().position(), b = fresh->transform().position();
        ASSERT_LT(glm::length(a + Vector3(0, 0, 20) - b), 1e-4f) << "step " << i;
    }
    EXPECT_NEAR(copy->transform().position().y, -9.5f + 0.9f, 0.05f) << "rests on its new radius";
}

}  // namespace
}  // namespace physics_test

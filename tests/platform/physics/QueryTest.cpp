#include <algorithm>
#include <cstdio>

#include "PhysicsTestSupport.h"
#include "platform/physics/Physics.h"

namespace physics_test {
namespace {

// Along +x from the origin: a wall (layer 13) at 2, a zombie (9) at 4, a
// target (11) at 6, a trigger (14) at 1 and a player body with two parts.
struct QueryFixture : PhysicsFixture {
    GameObject *wall, *zombie, *target, *area, *player, *head;
    void SetUp() override {
        wall = Make("Wall", {2, 0, 0});
        wall->SetLayer(13);
        Box(wall, {0.2f, 4, 4});
        zombie = Make("Zombie", {4, 0, 0});
        zombie->SetLayer(9);
        zombie->AddComponent<CapsuleCollider>()->SetRadius(0.4f);
        Body(zombie, false, true);
        target = Make("Target", {6, 0, 0});
        target->SetLayer(11);
        Box(target, {1, 1, 1});
        area = Make("Area", {1, 0, 0});
        area->SetLayer(14);
        Box(area, {0.5f, 0.5f, 0.5f}, true);
        player = Make("Player", {0, 0, 10});
        player->SetLayer(8);
        Body(player, false);
        Box(player, {1, 1, 1});
        head = Make("Head", {0, 2, 0}, &player->transform());
        head->SetLayer(8);
        Sphere(head, 0.5f);
    }
};

TEST_F(QueryFixture, RayCastsHonourDistanceAndLayerMask) {
    struct Case {
        Vector3 origin;
        float maxDistance;
        int mask;
        const char* expected;  // nullptr: no hit
        float distance;
    } cases[] = {
        {{0, 0, 0}, 100, LayerMask::kDefaultRaycastLayers, "Wall", 1.9f},
        {{0, 0, 0}, 100, 3840, "Zombie", 3.6f},  // layers 8 to 11 only: past the wall
        {{0, 0, 0}, 3.5f, 3840, nullptr, 0},     // the zombie is beyond reach
        {{0, 0, 0}, 100, 1 << 11, "Target", 5.5f},
        {{0, 0, 0}, 1.8f, LayerMask::kEverything, nullptr, 0},  // the trigger is skipped
        {{4, 0, 0}, 100, 3840, "Target", 1.5f},                 // starting inside the zombie
        {{0, 0, 0}, 100, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, {1, 0, 0}, c.maxDistance, c.mask, hit);
        if (!c.expected) {
            EXPECT_FALSE(got) << "mask " << c.mask << " reach " << c.maxDistance;
            continue;
        }
        ASSERT_TRUE(got) << c.expected;
        EXPECT_EQ(hit.gameObject->name, c.expected);
        EXPECT_EQ(hit.collider->gameObject().name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.expected;
        EXPECT_NEAR(hit.point.x, c.origin.x + c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    }
}

TEST_F(QueryFixture, RayCastsReportTheHitPartAndItsBody) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 2, 5}, {0, 0, 1}, 100, 1 << 8, hit));
    EXPECT_EQ(hit.gameObject, head);
    EXPECT_EQ(hit.rigidbody, player->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.transform, &head->transform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    // Triggers only when asked.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, 1 << 14, hit, true));
    EXPECT_EQ(hit.gameObject, area);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, 1 << 14, hit));

    // Everything along the ray, nearest first.
    std::vector<RaycastHit> all;
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, LayerMask::kEverything, all, true), 4);
    std::vector<std::string> names;
    for (auto& h : all) names.push_back(h.gameObject->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Area", "Wall", "Zombie", "Target"}));
}

TEST_F(QueryFixture, QueriesSeeTransformsMovedByHandBeforeTheNextStep) {
    Steps(1);
    target->transform().SetPosition({0, 0, -3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, 1 << 11, hit));
    EXPECT_EQ(hit.gameObject, target);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, 1 << 11));
    // Sizes changed by hand too.
    target->GetComponent<BoxCollider>()->SetSize({1, 1, 4});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, 1 << 11, hit));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
}

// Queries in a row skip bringing the world up to date when nothing changed
// in between; each kind of change made between two queries must still show.
TEST_F(QueryFixture, QueriesInARowSeeEveryChangeMadeBetweenThem) {
    GameObject* post = Make("Post", {0, 0, -3});
    GameObject* sign = Make("Sign", {0, 1, 0}, &post->transform());
    sign->SetLayer(11);
    SphereCollider* face = Sphere(sign, 0.5f);
    auto distanceUp = [](const Vector3& from, int mask) {
        RaycastHit hit;
        return Physics::Raycast(from, {0, 1, 0}, 100, mask, hit) ? hit.distance : -1.0f;
    };
    ASSERT_NEAR(distanceUp({0, -5, -3}, 1 << 11), 5.5f, 1e-3f);
    // The child follows its parent, itself moved below another parent.
    GameObject* yard = Make("Yard", {0, 0, 0});
    post->transform().SetParent(&yard->transform());
    yard->transform().SetPosition({0, 2, 0});
    EXPECT_NEAR(distanceUp({0, -5, -3}, 1 << 11), 7.5f, 1e-3f);
    face->SetRadius(1.5f);
    EXPECT_NEAR(distanceUp({0, -5, -3}, 1 << 11), 6.5f, 1e-3f);
    sign->SetLayer(12);
    EXPECT_LT(distanceUp({0, -5, -3}, 1 << 11), 0.0f) << "left the layer asked for";
    EXPECT_NEAR(distanceUp({0, -5, -3}, 1 << 12), 6.5f, 1e-3f);
    face->SetTrigger(true);
    EXPECT_LT(distanceUp({0, -5, -3}, 1 << 12), 0.0f) << "triggers only when asked";
    sign->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, -5, -3}, {0, 1, 0}, 100, 1 << 12, true));
}

// A query walks only the broadphase trees of the layers it asks for, and a
// body whose parts sit on several layers is filed in a tree of its own: a
// part's new layer must move the body, and the next query must see it.
TEST_F(QueryFixture, APartThatChangesLayerIsFoundUnderItsNewLayerOnly) {
    auto hits = [](int mask) {
        RaycastHit hit;
        return Physics::Raycast({0, 2, 5}, {0, 0, 1}, 100, mask, hit) ? hit.gameObject : nullptr;
    };
    ASSERT_EQ(hits(1 << 8), head);
    head->SetLayer(12);
    EXPECT_EQ(hits(1 << 8), nullptr);
    EXPECT_EQ(hits(1 << 12), head);
    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere({0, 2, 10}, 0.2f, 1 << 12, found), 1);
    EXPECT_EQ(Physics::OverlapSphere({0, 2, 10}, 0.2f, 1 << 8, found), 0);
    Steps(1);
    EXPECT_EQ(hits(1 << 12), head);
    head->SetLayer(8);
    EXPECT_EQ(hits(1 << 12), nullptr);
    EXPECT_EQ(hits(1 << 8), head);
    // The zombie's lone part, and its whole body, change tree too.
    zombie->SetLayer(12);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {1, 0, 0}, 100, 1 << 12, hit));
    EXPECT_EQ(hit.gameObject, zombie);
    EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {1, 0, 0}, 2, 1 << 9));
}

// A query brings the world up to date, so the step after it may find
// nothing left to look at; a layer change the query took in must still
// start and end the step's contacts.
TEST_F(PhysicsFixture, ALayerChangeTakenInByAQueryStillReachesTheNextStep) {
    Physics::IgnoreLayerCollision(14, 9);
    GameObject* sight = Make("Sight", {0, 0, 0});
    sight->SetLayer(14);
    Sphere(sight, 3, true);
    Record(sight)->logStay = false;
    GameObject* zombie = Make("Zombie", {1, 0, 0});
    zombie->SetLayer(9);
    zombie->AddComponent<CapsuleCollider>();
    Body(zombie, false, true);
    Steps(2);
    ASSERT_TRUE(Log().lines.empty());
    zombie->SetLayer(8);
    EXPECT_FALSE(Physics::Raycast({10, 10, 10}, {1, 0, 0}, 1));
    Steps(1);
    EXPECT_EQ(Log().lines, (std::vector<std::string>{"Sight: Enter Zombie"}));
    zombie->SetLayer(9);
    EXPECT_FALSE(Physics::Raycast({10, 10, 10}, {1, 0, 0}, 1));
    Steps(1);
    EXPECT_EQ(Log().lines, (std::vector<std::string>{"Sight: Enter Zombie", "Sight: Exit Zombie"}));
}

// Queries between steps sync the world early; whatever they sync, the steps
// must report the same events in the same order and move bodies the same.
std::vector<std::string> ScenarioWithQueries(bool queries) {
    Log().Clear();
    Engine engine;
    auto make = [&](const char* name, const Vector3& pos, int layer) {
        GameObject* o = engine.CreateGameObject(name, nullptr);
        o->transform().SetPosition(pos);
        o->SetLayer(layer);
        o->AddComponent<ContactRecorder>();
        return o;
    };
    Physics::IgnoreLayerCollision(14, 13);
    GameObject* area = make("Area", {0, 0, 0}, 14);
    auto* volume = area->AddComponent<BoxCollider>();
    volume->SetSize({4, 4, 4});
    volume->SetTrigger(true);
    GameObject* ground = make("Ground", {0, -3, 0}, 0);
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    GameObject* runner = make("Runner", {-6, 0, 0}, 9);
    runner->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* runnerBody = runner->AddComponent<Rigidbody>();
    runnerBody->SetVelocity({8, 0, 0});
    GameObject* slider = make("Slider", {0, 0, -6}, 8);
    slider->AddComponent<CapsuleCollider>();
    slider->AddComponent<Rigidbody>()->SetKinematic(true);
    GameObject* post = make("Post", {1, 0, 1}, 13);
    post->AddComponent<BoxCollider>()->SetSize({0.5f, 3, 0.5f});
    std::vector<Collider*> found;
    std::vector<RaycastHit> all;
    for (int frame = 0; frame < 90; ++frame) {
        slider->transform().SetPosition({0, 0, -6.0f + 0.15f * float(frame)});
        if (frame == 20) post->SetLayer(12);
        if (frame == 50) post->SetLayer(13);
        if (frame == 35) volume->SetSize({3, 4, 3});
        if (queries) {
            Physics::Raycast({-10, 0, 0.2f}, {1, 0, 0}, 30, 1 << 13);
            Physics::OverlapSphere({0, 0, 0}, 2, 1 << 9, found, true);
            Physics::RaycastAll({0, 5, 0}, {0, -1, 0}, 10, LayerMask::kEverything, all, true);
        }
        // Moved after the queries: only the step's own sync sees it.
        post->transform().SetPosition({1, 0.01f * float(frame % 3), 1});
        engine.Tick(PhysicsFixture::kStep);
    }
    std::vector<std::string> out = Log().lines;
    for (GameObject* o : {runner, slider}) {
        const Vector3 p = o->transform().position();
        char line[96];
        std::snprintf(line, sizeof line, "%s at %a %a %a", o->name.c_str(), double(p.x),
                      double(p.y), double(p.z));
        out.emplace_back(line);
    }
    return out;
}

TEST(QueriesBetweenSteps, ChangeNothingTheStepsReport) {
    const std::vector<std::string> quiet = ScenarioWithQueries(false);
    const std::vector<std::string> asked = ScenarioWithQueries(true);
    EXPECT_EQ(quiet, asked);
    // The run saw each kind of event it is meant to exercise.
    auto has = [&](const std::string& line) {
        return std::find(quiet.begin(), quiet.end(), line) != quiet.end();
    };
    for (const char* line : {"Area: Enter Runner", "Area: Exit Runner", "Area: Stay Slider",
                             "Area: Enter Post", "Area: Exit Post", "Runner: Hit Ground"})
        EXPECT_TRUE(has(line)) << line;
}

TEST_F(PhysicsFixture, FieldsSetToWhatTheyWereLeaveASleepingBodyAlone) {
    GameObject* o = Make("Crate", {0, 10, 0});
    BoxCollider* box = Box(o, {1, 1, 1});
    Rigidbody* rb = Body(o, true);
    rb->Sleep();
    Steps(2);
    ASSERT_TRUE(rb->IsSleeping());
    // Rebuilding the part would wake the body.
    box->SetSize({1, 1, 1});
    box->SetCenter({0, 0, 0});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10));
    Steps(2);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_FLOAT_EQ(o->transform().position().y, 10.0f);
    box->SetSize({1, 2, 1});
    Steps(1);
    EXPECT_FALSE(rb->IsSleeping()) << "a new size is a new part";
}

// A part rebuilt step after step (a shrinking pickup) is rebuilt in the
// memory of its last shape while its kind stays, and made anew when the kind
// changes (a capsule turned to another axis): each time it has the new shape.
TEST_F(PhysicsFixture, APartRebuiltEveryStepHasItsLatestShape) {
    GameObject* o = Make("Pickup", {0, 0, 0});
    o->SetLayer(11);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4.0f);
    Body(o, false, true);
    auto reach = [](const Vector3& from, const Vector3& dir) {
        RaycastHit hit;
        return Physics::Raycast(from, dir, 100, 1 << 11, hit) ? hit.distance : -1.0f;
    };
    for (float scale : {1.0f, 0.8f, 0.6f, 0.4f}) {
        o->transform().SetLocalScale(Vector3(scale));
        Steps(1);
        EXPECT_NEAR(reach({0, -10, 0}, {0, 1, 0}), 10.0f - 2.0f * scale, 5e-3f) << scale;
        EXPECT_NEAR(reach({-10, 0, 0}, {1, 0, 0}), 10.0f - 0.5f * scale, 5e-3f) << scale;
    }
    capsule->SetDirection(CapsuleCollider::kXAxis);
    Steps(1);
    EXPECT_NEAR(reach({-10, 0, 0}, {1, 0, 0}), 10.0f - 0.8f, 5e-3f) << "along x now";
    EXPECT_NEAR(reach({0, -10, 0}, {0, 1, 0}), 10.0f - 0.2f, 5e-3f);
}

TEST_F(QueryFixture, OverlapSphereReturnsTheCollidersItTouches) {
    std::vector<Collider*> found;
    auto names = [&] {
        std::vector<std::string> n;
        for (Collider* c : found) n.push_back(c->gameObject().name);
        std::sort(n.begin(), n.end());
        return n;
    };
    using Names = std::vector<std::string>;
    // Reaches the wall (far face at 2.1) and the zombie (surface at 3.6).
    EXPECT_EQ(Physics::OverlapSphere({2.8f, 0, 0}, 0.85f, LayerMask::kEverything, found), 2);
    EXPECT_EQ(names(), (Names{"Wall", "Zombie"}));
    EXPECT_EQ(Physics::OverlapSphere({2.8f, 0, 0}, 0.85f, 1 << 9, found), 1);
    EXPECT_EQ(names(), (Names{"Zombie"}));
    EXPECT_EQ(Physics::OverlapSphere({2.8f, 0, 0}, 0.65f, LayerMask::kEverything, found), 0)
        << "short of both";
    // Triggers only when asked.
    EXPECT_EQ(Physics::OverlapSphere({1, 0, 0}, 0.5f, LayerMask::kEverything, found), 0);
    EXPECT_EQ(Physics::OverlapSphere({1, 0, 0}, 0.5f, LayerMask::kEverything, found, true), 1);
    // Each part of a body on its own; its attached body is found from it.
    EXPECT_EQ(Physics::OverlapSphere({0, 2.2f, 10}, 0.5f, LayerMask::kEverything, found), 1);
    ASSERT_EQ(names(), (Names{"Head"}));
    EXPECT_EQ(found[0]->attachedRigidbody(), player->GetComponent<Rigidbody>());
    EXPECT_TRUE(Physics::CheckSphere({6, 0.9f, 0}, 0.5f));
}

TEST_F(QueryFixture, BoundsFollowTheShapeAndTheObjectsScale) {
    target->transform().SetLocalScale({2, 1, 1});
    Bounds b = target->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(b.min.x, 5.0f, 0.05f);
    EXPECT_NEAR(b.max.x, 7.0f, 0.05f);
    EXPECT_NEAR(b.size().y, 1.0f, 0.05f);
}

}  // namespace
}  // namespace physics_test

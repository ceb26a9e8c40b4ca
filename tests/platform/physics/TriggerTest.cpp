#include <functional>

#include "PhysicsTestSupport.h"
#include "platform/physics/Physics.h"

namespace physics_test {
namespace {

using Lines = std::vector<std::string>;

// A static trigger volume at the origin and a recorder on it.
struct TriggerFixture : PhysicsFixture {
    GameObject* area = nullptr;
    BoxCollider* volume = nullptr;
    void SetUp() override {
        area = Make("Area", {0, 0, 0});
        volume = Box(area, {2, 2, 2}, true);
        Record(area)->logStay = false;
    }
    // A body that floats (no gravity) at `pos` with a recorder.
    GameObject* Floater(const char* name, const Vector3& pos) {
        GameObject* o = Make(name, pos);
        Sphere(o, 0.5f);
        Body(o, false);
        Record(o)->logStay = false;
        return o;
    }
};

TEST_F(TriggerFixture, ABodyPassingThroughReportsEnterStayEveryStepAndExitToBothSides) {
    GameObject* ball = Floater("Ball", {-3, 0, 0});
    area->GetComponent<ContactRecorder>()->logStay = true;
    ball->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});  // 0.1 a step
    int stays = 0, stepsInside = 0;
    for (int i = 0; i < 80; ++i) {
        Log().Clear();
        Steps(1);
        float x = ball->transform().position().x;
        stays += Log().Count("Area: Stay Ball");
        if (x > -1.5f && x < 1.5f) ++stepsInside;
        EXPECT_EQ(Log().Has("Area: Enter Ball"), Log().Has("Ball: Enter Area"));
        EXPECT_EQ(Log().Has("Area: Exit Ball"), Log().Has("Ball: Exit Area"));
    }
    // Overlap lasts while |x| < 1.5 (half box plus radius): about 30 steps,
    // the first of them the enter.
    EXPECT_NEAR(stays, stepsInside - 1, 2);
    EXPECT_GT(stays, 20);
}

TEST_F(TriggerFixture, EnterAndExitComeOncePerVisitInOrder) {
    GameObject* ball = Floater("Ball", {-3, 0, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetVelocity({5, 0, 0});
    Steps(60);
    rb->SetVelocity({-5, 0, 0});
    Steps(60);
    EXPECT_EQ(Log().lines, (Lines{"Area: Enter Ball", "Ball: Enter Area", "Area: Exit Ball",
                                  "Ball: Exit Area", "Area: Enter Ball", "Ball: Enter Area",
                                  "Area: Exit Ball", "Ball: Exit Area"}));
}

TEST_F(TriggerFixture, ATriggerThatAppearsOverABodyReportsEnterAtTheNextStep) {
    GameObject* ball = Floater("Ball", {0, 0, 0});
    struct Case {
        const char* how;
        std::function<void()> hide, show;
    } cases[] = {
        {"activated", [&] { area->SetActive(false); }, [&] { area->SetActive(true); }},
        {"enabled", [&] { volume->SetEnabled(false); }, [&] { volume->SetEnabled(true); }},
        {"the body activated", [&] { ball->SetActive(false); }, [&] { ball->SetActive(true); }},
    };
    Steps(2);
    for (const Case& c : cases) {
        c.hide();
        Steps(2);
        Log().Clear();
        c.show();
        EXPECT_TRUE(Log().lines.empty()) << c.how << ": nothing before the step";
        Steps(1);
        EXPECT_EQ(Log().lines, (Lines{"Area: Enter Ball", "Ball: Enter Area"})) << c.how;
    }
    // Created on the spot.
    Log().Clear();
    GameObject* fresh = Make("Fresh", {0, 0, 0});
    Box(fresh, {1, 1, 1}, true);
    Record(fresh)->logStay = false;
    Steps(1);
    EXPECT_TRUE(Log().Has("Fresh: Enter Ball"));
    EXPECT_TRUE(Log().Has("Ball: Enter Fresh"));
}

TEST_F(TriggerFixture, AColliderThatLeavesWhileInsideEndsItsContactsForTheSideThatStays) {
    GameObject* ball = Floater("Ball", {0, 0, 0});
    Steps(2);
    struct Case {
        const char* how;
        std::function<void()> leave, back;
    } cases[] = {
        {"deactivated", [&] { ball->SetActive(false); }, [&] { ball->SetActive(true); }},
        {"switched off", [&] { ball->GetComponent<SphereCollider>()->SetEnabled(false); },
         [&] { ball->GetComponent<SphereCollider>()->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        Log().Clear();
        c.leave();
        Steps(1);
        EXPECT_EQ(Log().lines, (Lines{"Area: Exit Ball"})) << c.how;
        c.back();
        Steps(1);
    }
    // Destroyed: the exit comes while it still exists, at the end of the frame.
    Log().Clear();
    Destroy(ball);
    engine.Tick(0.001);  // a frame with no physics step
    EXPECT_EQ(Log().lines, (Lines{"Area: Exit Ball"}));
    Log().Clear();
    Steps(3);
    EXPECT_TRUE(Log().lines.empty());
}

TEST_F(TriggerFixture, ReparentingATriggerMovesItsContactsAndItsReceivers) {
    GameObject* near = Floater("Near", {0, 0, 0});
    GameObject* far = Floater("Far", {10, 0, 0});
    (void)near;
    (void)far;
    GameObject* carrier = Make("Carrier", {10, 0, 0});
    Body(carrier, false);
    Record(carrier)->logStay = false;
    Steps(1);
    EXPECT_TRUE(Log().Has("Area: Enter Near"));

    // Keeping its world pose: still over Near, no exit, no enter.
    Log().Clear();
    area->transform().SetParent(&carrier->transform(), true);
    Steps(2);
    EXPECT_TRUE(Log().lines.empty());

    // Taking its local pose under the carrier: it jumps to x = 10 + 10.
    area->transform().SetParent(nullptr, true);
    area->transform().SetParent(&carrier->transform(), false);
    area->transform().SetLocalPosition({0, 0, 0});  // now over Far
    Log().Clear();
    Steps(1);
    EXPECT_TRUE(Log().Has("Area: Exit Near"));
    EXPECT_TRUE(Log().Has("Area: Enter Far"));
    // Under the carrier's body the trigger's contacts reach the carrier too.
    EXPECT_TRUE(Log().Has("Carrier: Enter Far"));
    EXPECT_TRUE(Log().Has("Carrier: Exit Near"));
    EXPECT_TRUE(Log().Has("Far: Enter Area"));
}

TEST_F(PhysicsFixture, AChildColliderReportsToItsObjectAndToItsBodysObjectEvenWhenSwitchedOff) {
    GameObject* soldier = Make("Soldier", {0, 5, 0});
    Body(soldier, true);
    GameObject* feet = Make("Feet", {0, -0.5f, 0}, &soldier->transform());
    Sphere(feet, 0.5f);
    Record(soldier)->SetEnabled(false);
    Record(feet)->logStay = false;
    soldier->GetComponent<ContactRecorder>()->logStay = false;
    GameObject* ground = Make("Ground", {0, -0.5f, 0});
    Box(ground, {20, 1, 20});
    Record(ground);
    GameObject* coin = Make("Coin", {0, 2, 0});
    Sphere(coin, 0.3f, true);
    Steps(100);
    EXPECT_TRUE(Log().Has("Feet: Enter Coin"));
    EXPECT_TRUE(Log().Has("Soldier: Enter Coin"));
    EXPECT_TRUE(Log().Has("Soldier: Exit Coin"));
    EXPECT_EQ(Log().Count("Feet: Hit Ground"), 1);
    EXPECT_EQ(Log().Count("Soldier: Hit Ground"), 1);
    EXPECT_EQ(Log().Count("Ground: Hit Feet"), 1);
    EXPECT_NEAR(soldier->transform().position().y, 1.0f, 0.05f) << "rests on its child's sphere";
}

TEST_F(PhysicsFixture, TriggersMovedByHandMeetStaticsAndBodies) {
    GameObject* wall = Make("Wall", {5, 0, 0});
    Box(wall, {1, 4, 4});
    GameObject* sleeper = Make("Sleeper", {10, 0, 0});
    Sphere(sleeper, 0.5f);
    Body(sleeper, false)->Sleep();
    GameObject* probe = Make("Probe", {0, 0, 0});
    Sphere(probe, 0.5f, true);
    Record(probe)->logStay = false;
    for (int i = 0; i < 60; ++i) {
        probe->transform().Translate({0.25f, 0, 0}, Space::World);
        Steps(1);
    }
    EXPECT_EQ(Log().lines, (Lines{"Probe: Enter Wall", "Probe: Exit Wall", "Probe: Enter Sleeper",
                                  "Probe: Exit Sleeper"}));
}

// Neither side has a body: while both stand still their contact is kept
// from step to step, and a move of either, whether the step or a query
// between steps takes it in first, is seen at the next step.
TEST_F(PhysicsFixture, AStillTriggerOverAStillStaticStaysUntilEitherMoves) {
    struct Case {
        const char* who;
        bool moveTrigger, queryFirst;
    } cases[] = {
        {"trigger moved", true, false},
        {"trigger moved, a query between", true, true},
        {"static moved", false, false},
        {"static moved, a query between", false, true},
    };
    for (const Case& c : cases) {
        GameObject* crate = Make("Crate", {0, 0.4f, 0});
        Box(crate, {1, 1, 1}, true);
        Record(crate);
        GameObject* ground = Make("Ground", {0, 0, 0});
        Box(ground, {10, 0.2f, 10});
        Steps(10);
        EXPECT_EQ(Log().Count("Crate: Enter Ground"), 1) << c.who;
        EXPECT_EQ(Log().Count("Crate: Stay Ground"), 9) << c.who << ": a stay every later step";
        Log().Clear();
        // Apart by 0.05: close enough for the broadphase to keep the pair.
        const float lift = c.moveTrigger ? 0.25f : -0.25f;
        (c.moveTrigger ? crate : ground)->transform().Translate({0, lift, 0}, Space::World);
        if (c.queryFirst) Physics::CheckSphere({20, 0, 0}, 1.0f);
        Steps(2);
        EXPECT_EQ(Log().lines, (Lines{"Crate: Exit Ground"})) << c.who;
        Destroy(crate);
        Destroy(ground);
        Steps(1);
        Log().Clear();
    }
}

TEST_F(PhysicsFixture, TwoStaticSolidsAreSilentUntilOneBecomesATrigger) {
    GameObject* a = Make("A", {0, 0, 0});
    Box(a, {2, 2, 2});
    Record(a);
    GameObject* b = Make("B", {0.5f, 0, 0});
    Box(b, {2, 2, 2});
    Record(b);
    Steps(3);
    EXPECT_TRUE(Log().lines.empty()) << "two static solids";

    // A collider turned into a trigger starts reporting.
    b->GetComponent<BoxCollider>()->SetTrigger(true);
    Steps(1);
    EXPECT_EQ(Log().lines, (Lines{"A: Enter B", "B: Enter A"}));
}

// Takes exits only; its subclass overrides nothing itself.
struct ExitNoter : Behaviour {
    void OnTriggerExit(Collider& other) override {
        Log().lines.push_back(gameObject().name + ": noted exit of " + other.gameObject().name);
    }
};
struct InheritedExitNoter : ExitNoter {};

TEST_F(PhysicsFixture, EventsReachTheHandlersAComponentHasInheritedOrGainedLater) {
    GameObject* area = Make("Area", {0, 0, 0});
    Box(area, {2, 2, 2}, true);
    area->AddComponent<InheritedExitNoter>();
    GameObject* ball = Make("Ball", {-3, 0, 0});
    Sphere(ball, 0.5f);
    Body(ball, false)->SetVelocity({5, 0, 0});
    Steps(30);  // inside, with nothing on the ball listening
    EXPECT_TRUE(Log().lines.empty());
    Record(ball);  // starts listening while the contact goes on
    Steps(1);
    EXPECT_EQ(Log().lines, (Lines{"Ball: Stay Area"}));
    Steps(40);
    EXPECT_EQ(Log().Count("Area: noted exit of Ball"), 1);
    EXPECT_EQ(Log().Count("Ball: Exit Area"), 1);
    EXPECT_FALSE(Log().Has("Ball: Enter Area"));
}

}  // namespace
}  // namespace physics_test

#include "player/PlayerFireOnCar.h"

#include "game/player/PlayerFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerFireOnCarFour.h"
#include "player/PlayerMoveControl.h"

namespace playertest {
namespace {

struct VehicleHandlerTest : PlayerFixture {
    Soldier s;
    Rigidbody* body = nullptr;

    Rigidbody* MakeBody(GameObject* o) {
        o->AddComponent<CapsuleCollider>();
        auto* b = o->AddComponent<Rigidbody>();
        b->SetUseGravity(false);
        b->SetAngularDrag(0);
        b->SetConstraints(RigidbodyConstraints::FreezeRotationX |
                          RigidbodyConstraints::FreezeRotationZ);
        return b;
    }
    float AngleTo(const Transform& t, const Vector3& dir) const {
        return PlayerMoveControl::AngleAroundAxis(t.forward(), dir, math::kUp);
    }
};

TEST_F(VehicleHandlerTest, OnTheTruckTheSoldierTurnsOnlyWithTheAimAndSettlesFiftyDegreesOff) {
    s = MakeSoldier({}, 5);
    body = MakeBody(s.object);
    auto* ride = s.object->AddComponent<PlayerFireOnCar>();
    ride->playerRigidbody = body;
    ride->FireSet = s.fire;
    s.object->SetActive(true);
    Stick(StickSide::Left, 1, 0);  // the move stick is not read here
    Step(20);
    EXPECT_EQ(body->angularVelocity(), math::kZero);
    EXPECT_FALSE(s.light->enabled());

    Stick(StickSide::Right, 1, 0);
    Step(120);
    EXPECT_NEAR(AngleTo(s.object->transform(), {1, 0, 0}), -50, 1.0f);
    EXPECT_TRUE(CommonData::isFire);

    // The level's end stops neither the turning nor the stick record.
    CommonData::isGameEnd = true;
    Stick(StickSide::Right, -1, 0);
    Step(120);
    EXPECT_TRUE(CommonData::TouchPress);
    EXPECT_NEAR(AngleTo(s.object->transform(), {-1, 0, 0}), -50, 1.0f);

    // Without the aim, FireEnd runs every step: the light stays off.
    CommonData::isGameEnd = false;
    Release(StickSide::Right);
    s.light->SetEnabled(true);
    Step();
    EXPECT_FALSE(s.light->enabled());
    s.light->SetEnabled(true);
    Step();
    EXPECT_FALSE(s.light->enabled());
    EXPECT_FALSE(CommonData::isFire);
}

// On the level-7 truck the rider is kinematic and carried by the truck, so
// an angular velocity alone would never turn him; he must turn step for step
// as a free body under the same rate would.
TEST_F(VehicleHandlerTest, AKinematicRiderOnAMovingTruckTurnsLikeAFreeBody) {
    struct Case {
        const char* name;
        bool riding;
    };
    for (const Case c : {Case{"free body", false}, Case{"kinematic rider on a truck", true}}) {
        SCOPED_TRACE(c.name);
        GameObject* truck = engine.CreateGameObject("Truck");
        truck->transform().SetPosition({c.riding ? 20.0f : -20.0f, 0, 0});
        s = MakeSoldier({}, 5);
        if (c.riding) s.object->transform().SetParent(&truck->transform(), false);
        body = MakeBody(s.object);
        if (c.riding) {
            body->SetKinematic(true);
            s.object->GetComponent<Collider>()->SetTrigger(true);
        }
        auto* ride = s.object->AddComponent<PlayerFireOnCar>();
        ride->playerRigidbody = body;
        ride->FireSet = s.fire;
        s.object->SetActive(true);
        Step();

        // Facing +z, aiming +x: 90 degrees plus the 50 offset, at the 0.3 gain,
        // applied as radians per second over one 0.02 s step.
        Stick(StickSide::Right, 1, 0);
        Step();
        const float turned = 90.0f - AngleTo(s.object->transform(), {1, 0, 0});
        EXPECT_NEAR(turned, 140.0f * 0.3f * 0.02f * math::kRad2Deg, 0.5f);

        for (int i = 0; i < 120; ++i) {
            truck->transform().Translate({0, 0, 0.05f});
            Step();
        }
        EXPECT_NEAR(AngleTo(s.object->transform(), {1, 0, 0}), -50, 1.0f);
        if (c.riding) {
            EXPECT_NEAR(s.object->transform().position().z, 6.0f, 1e-3f) << "carried along";
        }
        Release(StickSide::Right);
        Step();
        Destroy(s.object);
        Destroy(truck);
        Step();
    }
}

TEST_F(VehicleHandlerTest, TheCarTakesTheVehicleWeaponOnceFacesTheAimAndStopsAtLevelEnd) {
    s = MakeSoldier({}, 0);
    s.object->SetActive(true);
    Step();
    GameObject* car = engine.CreateGameObject("Car");
    car->SetActive(false);
    body = MakeBody(car);
    auto* drive = car->AddComponent<PlayerFireOnCarFour>();
    drive->playerRigidbody = body;
    drive->FireSet = s.fire;
    car->SetActive(true);
    Step();
    EXPECT_EQ(s.fire->currentWeapon, 5);
    EXPECT_EQ(CommonData::CurrentWeapon, 5);

    // The move stick drives at the car's own speed; the aim wins the turn.
    Stick(StickSide::Left, 0, 1);
    Step();
    EXPECT_NEAR(body->velocity().z, 6, 1e-3f);
    Stick(StickSide::Right, -1, 0);
    Step(150);
    EXPECT_NEAR(AngleTo(car->transform(), {-1, 0, 0}), 0, 1.0f) << "no offset in the car";
    EXPECT_EQ(s.fire->currentWeapon, 5) << "selected once, at the start";

    CommonData::isGameEnd = true;
    Step();
    EXPECT_NEAR(math::Magnitude(body->velocity()), 0, 1e-3f);
    EXPECT_EQ(body->angularVelocity(), math::kZero);
}

}  // namespace
}  // namespace playertest

/*
 * Plays the escort level in small, from emptying the truck's hold to the walk ashore after the
 * boat trip. Damage to TruckHealthFollow brings the soldier on board, TruckMove then drives the
 * route with a stop at the barrier, and at its end hands the soldier over to the boat. Control of
 * the soldier changes hands along the way: his walking, his aim on the truck, the right stick and
 * the input system are switched off and on by stage. Tests advance by fixed times, each a little
 * longer than the stage it covers.
 */
#include "enemies/EnemyHealth.h"
#include "enemies/GridsInitControl.h"
#include "game/objectives/ObjectiveFixture.h"
#include "objectives/TruckHealthFollow.h"
#include "objectives/TruckMove.h"
#include "objectives/WinDestroyBlocks.h"
#include "platform/input/TouchStick.h"
#include "platform/tween/TweenPath.h"
#include "platform/ui/UISprite.h"
#include "player/PlayerFireOnCar.h"
#include "player/PlayerMoveControl.h"

namespace objectivetest {
namespace {

// The escort level in small: a truck at the origin with a route of ten
// points two units apart along +x (the barrier stop, waypoint 7, is at
// x = 14), the soldier 8 units behind it, a boat further on.
struct TruckTest : ObjectiveFixture {
    static constexpr int kBlood = 100;

    GameController* gc = nullptr;
    Soldier soldier;
    Rigidbody* body = nullptr;
    Collider* collider = nullptr;
    GameObject* truckObject = nullptr;
    TruckHealthFollow* health = nullptr;
    TruckMove* move = nullptr;
    Animator* wheels = nullptr;
    UIProgressBar* bar = nullptr;
    UISprite* fill = nullptr;
    // Held by a reference because the object is destroyed when the hold breaks, and a test asks
    // for it afterwards.
    Ref<GameObject> truckEnemy;
    Transform* seat = nullptr;
    TouchStick* right = nullptr;
    GameObject* boat = nullptr;

    void SetUp() override {
        ObjectiveFixture::SetUp();
        CommonData::current_level = 7;
        gc = MakeController(7);

        soldier = MakeSoldier();
        soldier.object->transform().SetPosition({0, 0, -8});
        collider = soldier.object->AddComponent<SphereCollider>();
        body = soldier.object->AddComponent<Rigidbody>();
        // There is no ground in this scene, so gravity would pull the soldier off his positions.
        body->SetUseGravity(false);
        auto* walk = soldier.object->AddComponent<PlayerMoveControl>();
        walk->FireSet = soldier.fire;
        auto* aim = soldier.object->AddComponent<PlayerFireOnCar>();
        aim->FireSet = soldier.fire;
        // The aim on the truck and the right stick start disabled; boarding has to enable them.
        aim->SetEnabled(false);
        soldier.object->SetActive(true);

        right = engine.CreateGameObject("RightStick")->AddComponent<TouchStick>();
        right->side = StickSide::Right;
        right->SetEnabled(false);

        auto wheelController = std::make_shared<AnimatorController>();
        wheelController->name = "Wheels";
        wheelController->parameters.push_back({"StartMove", AnimatorParameterType::Bool, {}});
        wheelController->states.push_back({});
        wheelController->states.back().name = "Idle";

        GameObject* route = MakeInactive("Route");
        auto* path1 = route->AddComponent<TweenPath>();
        // None of the paths plays by itself, so truck and boat move only when the scripts start
        // them.
        path1->autoPlay = false;
        for (int i = 1; i <= 10; ++i) path1->waypoints.push_back({2.0f * i, 0, 0});
        route->SetActive(true);

        truckObject = MakeInactive("Truck");
        truckObject->SetTag("Truck");
        // The seat is a child of the truck, so a soldier parented to it is carried along.
        seat = &engine.CreateGameObject("Seat", &truckObject->transform())->transform();
        seat->SetLocalPosition({0, 1, 0});
        wheels =
            engine.CreateGameObject("Wheels", &truckObject->transform())->AddComponent<Animator>();
        wheels->controller = wheelController;
        truckEnemy = engine.CreateGameObject("TruckEnemy", &truckObject->transform());

        bar = MakeBar("TruckBar");
        fill = engine.CreateGameObject("Fill", &bar->transform())->AddComponent<UISprite>();
        fill->SetSpriteName("Red");
        GameObject* movePoint = engine.CreateGameObject("MovePoint");
        // The soldier starts at z = -8 and walks to this point at z = -3, which makes the 5 units
        // of the boarding walk.
        movePoint->transform().SetPosition({0, 0, -3});

        health = truckObject->AddComponent<TruckHealthFollow>();
        health->bloodMax = kBlood;
        health->sliderSet = bar;
        health->sliderSprite = fill;
        health->greenSprite = "Green";
        health->player = &soldier.object->transform();
        health->truckEnemy = truckEnemy;
        health->control = gc;
        health->PlayerMovePoint = &movePoint->transform();
        health->PlayerPath = {{0, 1.5f, -1.5f}, {0, 1, 0}};
        health->PlayerParent = seat;
        health->rightControl = right;
        health->weapon = soldier.fire;

        boat = MakeInactive("Boat");
        boat->transform().SetPosition({24, 0, 4});
        move = truckObject->AddComponent<TruckMove>();
        move->path1 = path1;
        move->Player = &soldier.object->transform();
        move->weapon = soldier.fire;
        move->playerAni = soldier.ani;
        // The three legs after the drive: a jump off the truck at x = 20 to (21, 0, 2), a walk to
        // the boat's side, and the walk ashore to (40, 0, 4).
        move->playerPath0 = {{21, 0, 2}};
        move->playerPath1 = {{24, 0, 3}};
        move->playerPath2 = {{40, 0, 4}};
        move->Boat = boat;
        move->TruckWhell = wheels;
        move->rightControl = right;
        move->GridsSet = engine.CreateGameObject("Grids")->AddComponent<GridsInitControl>();
        auto* boatPath = boat->AddComponent<TweenPath>();
        boatPath->autoPlay = false;
        // The boat sails 10 units, from x = 24 to x = 34, in 2 s.
        boatPath->waypoints = {{34, 0, 4}};
        boatPath->duration = 2;
        // The landing is reported by method name to TruckMove, so this string has to match the
        // name the script answers to.
        boatPath->onComplete = TweenCallback(*move, "onBoatComplete");
        move->boatPath = boatPath;
        boat->SetActive(true);

        // The truck is activated last, when both of its scripts have their fields, and one step
        // lets them start.
        truckObject->SetActive(true);
        Step();
    }

    float TruckX() const { return truckObject->transform().position().x; }

    // Empties the hold and runs the boarding through to the start of the drive.
    void Board() {
        // One hit of the full 100 empties the hold. Boarding then takes 0.5 s pause, 2 s walk, 0.5
        // s pause, 0.2 s jump and 2 s until the drive, 5.2 s in all, so the truck has been moving
        // for about 0.1 s on return. A failed ASSERT here leaves only this helper, not the calling
        // test.
        health->takeDamege(kBlood, {});
        Run(5.3f);
        ASSERT_TRUE(CommonData::isInTruck);
        ASSERT_TRUE(wheels->GetBool("StartMove"));
    }
    // What the menu's continue does around a revival.
    void Continue() {
        // The clock and the end flag come first: with the level still marked as ended the truck
        // would take no damage, and with time stopped nothing would move.
        Time::SetTimeScale(1);
        CommonData::isGameEnd = false;
        health->Revival();
    }
};

TEST_F(TruckTest, BreakingTheHoldWalksTheSoldierOnBoardAndTheTruckDrivesOff) {
    CommonData::isGameEnd = true;
    health->takeDamege(50, {});
    EXPECT_EQ(health->current, kBlood) << "no damage before the level plays";
    CommonData::isGameEnd = false;

    // 100 - 60 leaves 40, so the bar shows 0.4 and the hold's enemy object is still there.
    health->takeDamege(60, {});
    EXPECT_FLOAT_EQ(bar->value(), 0.4f);
    EXPECT_TRUE(truckEnemy->activeSelf());
    health->takeDamege(60, {});
    EXPECT_EQ(health->current, 0);
    // The end of the hold is not a loss: the flag for this first stage is cleared and the same bar
    // is handed over to the truck.
    EXPECT_FALSE(health->first);
    EXPECT_EQ(bar->gameObject().GetComponent<BloodSlideFollow>()->unit.get(),
              &truckObject->transform());
    EXPECT_FALSE(InputSystem::Get().controlsEnabled());
    EXPECT_FALSE(soldier.object->GetComponent<PlayerMoveControl>()->enabled());
    // As a trigger with a kinematic body the soldier can be moved along a path without being
    // pushed by collisions.
    EXPECT_TRUE(collider->isTrigger());
    EXPECT_TRUE(body->isKinematic());
    Step();
    EXPECT_FALSE(truckEnemy) << "the hold's enemy object is gone";

    // Hits while the soldier is on his way change nothing.
    health->takeDamege(60, {});
    EXPECT_EQ(health->current, 0);
    EXPECT_EQ(Count("lose"), 0);

    Run(1.0f);
    EXPECT_TRUE(CommonData::isGuide) << "walking to the truck";
    Run(1.6f);  // 0.5 s pause + 5 units at 2.5 u/s, and a little
    EXPECT_FALSE(CommonData::isGuide);
    EXPECT_LT(glm::distance(soldier.object->transform().position(), Vector3(0, 0, -3)), 0.05f);

    Run(0.8f);  // 0.5 s pause, 0.2 s jump
    EXPECT_EQ(soldier.object->transform().parent(), seat);
    EXPECT_LT(glm::distance(soldier.object->transform().position(), seat->position()), 0.05f);
    EXPECT_TRUE(soldier.object->GetComponent<PlayerFireOnCar>()->enabled());
    EXPECT_EQ(soldier.fire->currentWeapon, 5);
    EXPECT_TRUE(right->enabled());
    // The truck starts its own stage with full health and a green bar; the hold's empty value is
    // not carried over.
    EXPECT_EQ(health->current, kBlood);
    EXPECT_EQ(fill->spriteName(), "Green");
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    EXPECT_TRUE(health->canMove);
    EXPECT_TRUE(CommonData::isInTruck);
    EXPECT_FALSE(wheels->GetBool("StartMove")) << "the drive starts 2 s later";

    Run(2.1f);
    EXPECT_TRUE(wheels->GetBool("StartMove"));
    Run(0.5f);
    // Half a second at 5 u/s is about 2.5 units, so 1 is passed with room to spare.
    EXPECT_GT(TruckX(), 1.0f);
    EXPECT_EQ(Count("lose"), 0);
}

TEST_F(TruckTest, ALostTruckStopsAndARevivalDrivesItOn) {
    Board();
    // About 5.5 units along, well before the barrier at 14, so the stop below comes from the loss
    // alone.
    Run(1.0f);
    health->takeDamege(kBlood, {});
    EXPECT_EQ(Count("lose"), 1);
    EXPECT_FALSE(health->canMove);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    EXPECT_FALSE(bar->gameObject().GetComponent<BloodSlideFollow>()->unitExist);
    // With the truck already lost, another full hit must not report a second loss.
    health->takeDamege(kBlood, {});
    EXPECT_EQ(Count("lose"), 1) << "a lost truck is lost once";

    Time::SetTimeScale(1);  // the lose panel's freeze is not what holds the truck
    const float stoppedAt = TruckX();
    Run(1.0f);
    EXPECT_FLOAT_EQ(TruckX(), stoppedAt);

    Continue();
    EXPECT_TRUE(bar->gameObject().activeSelf());
    EXPECT_TRUE(bar->gameObject().GetComponent<BloodSlideFollow>()->unitExist);
    EXPECT_EQ(health->current, kBlood);
    Run(0.5f);
    // The drive goes on from where it stopped, about 2.5 units in this half second, and does not
    // begin again at the start of the route.
    EXPECT_GT(TruckX(), stoppedAt + 1.0f);
}

TEST_F(TruckTest, TheTruckWaitsAtTheBarrierThroughARevivalUntilBlockZeroBreaks) {
    Board();
    // 14 units take 2.8 s, so after 4 s the truck has been standing at the barrier for a while.
    Run(4.0f);  // 14 units at 5 u/s
    // This is TruckMove's own flag, separate from the canMove of the health script. A revival
    // restores the latter, so it cannot release a truck held at the barrier.
    EXPECT_FALSE(move->canMove);
    EXPECT_FALSE(wheels->GetBool("StartMove"));
    EXPECT_NEAR(TruckX(), 14.0f, 0.05f);

    // Lost and revived while held: still held.
    health->takeDamege(kBlood, {});
    EXPECT_EQ(Count("lose"), 1);
    Continue();
    Run(1.0f);
    EXPECT_NEAR(TruckX(), 14.0f, 0.05f);

    // Builds a level 7 barrier block with 10 health, which a single hit of 10 breaks. The number
    // goes into DestroyTime, and moveSet is the truck script the block can release.
    auto makeBarrier = [&](int number) {
        GameObject* o = MakeInactive("Barrier" + std::to_string(number));
        auto* block = o->AddComponent<WinDestroyBlocks>();
        block->bloodMax = 10;
        block->currentLevel = 7;
        block->DestroyTime = number;
        block->moveSet = move;
        block->sliderSet = MakeBar();
        o->SetActive(true);
        return block;
    };
    WinDestroyBlocks* other = makeBarrier(1);
    WinDestroyBlocks* zero = makeBarrier(0);
    Step();
    // Block 1 breaks first; the truck staying at 14 shows that the number matters and not just any
    // broken block.
    other->Damage(10, {});
    Run(0.5f);
    EXPECT_NEAR(TruckX(), 14.0f, 0.05f) << "only barrier block 0 lets the truck on";
    zero->Damage(10, {});
    EXPECT_TRUE(move->canMove);
    EXPECT_TRUE(wheels->GetBool("StartMove"));
    Run(0.5f);
    // Half a second at 5 u/s takes the truck from 14 to about 16.5.
    EXPECT_GT(TruckX(), 15.0f);
}

TEST_F(TruckTest, ABarrierBrokenBeforeTheTruckGetsThereDoesNotHoldItLater) {
    Board();
    Run(1.0f);  // 5 units along, short of the barrier stop at 14
    // Called directly, in place of breaking a block. It comes before the stop is reached, so the
    // script has to remember that the way is already free.
    move->NextPoint();
    EXPECT_TRUE(move->canMove);
    Run(2.5f);  // past the barrier stop
    EXPECT_TRUE(move->canMove);
    EXPECT_TRUE(wheels->GetBool("StartMove"));
    // About 3.6 s of driving at 5 u/s is 18 units, beyond the stop at 14 and short of the end at
    // 20.
    EXPECT_GT(TruckX(), 16.0f);
    Run(1.0f);
    EXPECT_NEAR(TruckX(), 20.0f, 0.05f) << "the route's end";
    EXPECT_FALSE(wheels->GetBool("StartMove")) << "the hand-over has begun";
}

TEST_F(TruckTest, AtTheRouteEndZombiesDieAndTheSoldierCrossesByBoatToGetHisControlsBack) {
    std::vector<Ref<EnemyHealth>> zombies;
    for (int i = 0; i < 2; ++i) {
        GameObject* z = MakeInactive("Zombie" + std::to_string(i));
        z->SetTag("Enemy");
        z->transform().SetPosition({-20.0f - 2 * i, 0, 0});
        zombies.emplace_back(z->AddComponent<EnemyHealth>());
        z->SetActive(true);
    }
    // One less than the number of zombies, so the second death would take the count to -1 if it
    // were not held at 0.
    CommonData::CurrentEnemyNumber = 1;
    Board();
    // The stop at 14 is reached 2.8 s into the drive, so the truck is already waiting when
    // NextPoint is called.
    Run(3.0f);  // held at waypoint 7
    move->NextPoint();
    // The last 6 units take 1.2 s, which leaves the truck at the end for about 0.2 s of the 2 s
    // before the soldier gets off.
    Run(1.4f);  // the last 6 units at 5 u/s
    EXPECT_FALSE(right->enabled());
    EXPECT_FALSE(soldier.object->GetComponent<PlayerFireOnCar>()->enabled());
    EXPECT_FALSE(wheels->GetBool("StartMove"));
    // A zombie that has already been removed counts as dead.
    for (const auto& z : zombies) EXPECT_TRUE(!z || z->IsDead) << "200 damage each";
    EXPECT_EQ(CommonData::CurrentEnemyNumber, 0) << "lowered once per zombie, not below 0";
    EXPECT_TRUE(CommonData::isInTruck) << "the soldier leaves 2 s later";

    Run(2.1f);
    EXPECT_FALSE(CommonData::isInTruck);
    EXPECT_TRUE(CommonData::isGuide);
    EXPECT_EQ(soldier.object->transform().parent(), nullptr);
    // The truck's weapon 5 is exchanged for weapon 3 when he leaves.
    EXPECT_EQ(soldier.fire->currentWeapon, 3);

    // 0.5 s jump, then about 3.2 units at 3 u/s to the boat.
    Run(1.4f);
    EXPECT_EQ(soldier.object->transform().parent(), &boat->transform());
    Run(1.0f);
    // The boat has been sailing for a little over a second of its 2 s; the soldier, now its child,
    // has to have moved with it.
    EXPECT_GT(boat->transform().position().x, 26.0f) << "the boat sails";
    EXPECT_GT(soldier.object->transform().position().x, 26.0f) << "riding the boat";

    Run(1.2f);  // the boat lands after 2 s
    // Landing detaches the soldier, but he is still being guided, so the controls stay off until
    // the walk ashore is over.
    EXPECT_EQ(soldier.object->transform().parent(), nullptr);
    EXPECT_TRUE(CommonData::isGuide);
    EXPECT_FALSE(InputSystem::Get().controlsEnabled());

    Run(5.1f);  // the 5 s walk ashore
    EXPECT_LT(glm::distance(soldier.object->transform().position(), Vector3(40, 0, 4)), 0.05f);
    EXPECT_TRUE(InputSystem::Get().controlsEnabled());
    EXPECT_TRUE(right->enabled());
    EXPECT_FALSE(CommonData::isGuide);
    EXPECT_FALSE(CommonData::isInTruck);
    // Body, collider and walking go back to their state before boarding, so the soldier again
    // takes part in collisions and follows the player.
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(collider->isTrigger());
    EXPECT_TRUE(soldier.object->GetComponent<PlayerMoveControl>()->enabled());
}

}  // namespace
}  // namespace objectivetest

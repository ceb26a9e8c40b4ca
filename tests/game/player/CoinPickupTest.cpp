/*
 * Drives a soldier and then a car over coins and checks which are collected. The left stick moves
 * the body through trigger balls laid along z. A collected coin returns to the pool, shows a
 * sparkle and adds to the coin text in the menu. Play must have begun, so SetUp dismisses the
 * title before a test uses the stick.
 */
#include "game/player/PlayerFixture.h"
#include "objectives/CoinManager.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/PlayerFireOnCarFour.h"
#include "player/PlayerMoveControl.h"

namespace playertest {
namespace {

// Coins lying ahead of a body that the move stick drives into them.
struct CoinPickupTest : PlayerFixture {
    GameController* gc = nullptr;
    GameObject* sparkle = nullptr;

    void SetUp() override {
        PlayerFixture::SetUp();
        gc = MakeController(1, true);
        sparkle = engine.CreateGameObject("Sparkle");
        sparkle->SetActive(false);
        gc->GetCoinEffect = sparkle;
        // The level waits for its title; dismissing it starts play.
        Step();
        menu->HideTitle();
    }
    // A trigger ball at `at`, tagged `tag`, with or without the coin's own
    // component; pooled like the coins that zombies drop.
    GameObject* MakeCoin(const Vector3& at, const char* tag, bool managed) {
        // Each call builds its own inactive template and returns a pooled copy, so IsSpawned can
        // later tell whether that one coin was given back.
        GameObject* t = engine.CreateGameObject("Coin");
        t->SetActive(false);
        t->SetTag(tag);
        auto* ball = t->AddComponent<SphereCollider>();
        ball->SetRadius(0.3f);
        ball->SetTrigger(true);
        if (managed) t->AddComponent<CoinManager>();
        return pool->Spawn(*t, at, math::Identity());
    }
    Rigidbody* MakeBody(GameObject* o) {
        o->AddComponent<CapsuleCollider>();
        auto* b = o->AddComponent<Rigidbody>();
        // Without gravity the body stays at the height of the coins, and the frozen rotation keeps
        // it upright as it drives.
        b->SetUseGravity(false);
        b->SetConstraints(RigidbodyConstraints::FreezeRotation);
        return b;
    }
    // Drives forward (+z) through everything lying on the first 3 units.
    void DriveThrough() {
        Stick(StickSide::Left, 0, 1);
        // 40 steps are 0.8 s of full stick. The release and the last step stop the input from
        // carrying over.
        Step(40);
        Release(StickSide::Left);
        Step();
    }
};

TEST_F(CoinPickupTest, TheSoldierCollectsOnlyManagedCoinsTaggedAsCoins) {
    Soldier s = MakeSoldier();
    MakeBody(s.object);
    s.object->AddComponent<PlayerMoveControl>()->FireSet = s.fire;
    s.object->SetActive(true);
    Step();
    GameObject* coin = MakeCoin({0, 0, 1.5f}, "GameCoin", true);
    GameObject* bare = MakeCoin({0, 0, 2.0f}, "GameCoin", false);
    GameObject* untagged = MakeCoin({0, 0, 2.5f}, "Untagged", true);
    DriveThrough();
    // Having passed z = 3, the soldier has crossed all three coins. Those left over were refused,
    // not merely out of reach.
    EXPECT_GT(s.object->transform().position().z, 3.0f);
    EXPECT_FALSE(pool->IsSpawned(*coin)) << "collected and given back";
    EXPECT_EQ(pool->SpawnedCount(*sparkle), 1);
    // One coin is worth 5 here, so this also shows that the other two added nothing.
    EXPECT_EQ(menu->GameCoinsText->text(), "5");
    EXPECT_TRUE(pool->IsSpawned(*bare));
    EXPECT_TRUE(pool->IsSpawned(*untagged));
    EXPECT_FALSE(untagged->GetComponent<CoinManager>()->getNow);
}

TEST_F(CoinPickupTest, TheCarCollectsCoinsWithItsOwnVolume) {
    // The soldier gets no body or move control here and only supplies the fire component, so the
    // pickup has to come from the car.
    Soldier s = MakeSoldier();
    s.object->SetActive(true);
    GameObject* car = engine.CreateGameObject("Car");
    car->SetActive(false);
    auto* drive = car->AddComponent<PlayerFireOnCarFour>();
    // The rigidbody and fire component are wired while the car is inactive, so both are set when
    // it wakes.
    drive->playerRigidbody = MakeBody(car);
    drive->FireSet = s.fire;
    car->SetActive(true);
    Step();
    GameObject* coin = MakeCoin({0, 0, 2}, "GameCoin", true);
    DriveThrough();
    EXPECT_FALSE(pool->IsSpawned(*coin));
    EXPECT_EQ(menu->GameCoinsText->text(), "5");
}

}  // namespace
}  // namespace playertest

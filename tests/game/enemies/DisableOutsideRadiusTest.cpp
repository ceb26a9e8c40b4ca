/*
 * Covers a zombie that stays inactive until the player enters its trigger sphere, wakes about a
 * second later and goes back to sleep when the player leaves. The two objects swap places in the
 * hierarchy: asleep, the zombie hangs under the sphere, and awake, the sphere hangs under the
 * zombie. The radius grows from 5 to 5.5 on entry and returns to 5 on leaving.
 */
#include "enemies/DisableOutsideRadius.h"

#include "EnemyTestScene.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

struct DisableOutsideRadiusTest : enemytest::EnemyScene {
    GameObject* zombie = nullptr;
    GameObject* sphereObject = nullptr;
    SphereCollider* sphere = nullptr;
    game::DisableOutsideRadius* sleeper = nullptr;

    void SetUp() override {
        EnemyScene::SetUp();
        zombie = MakeZombie({0, 0, 0});
        sphereObject = engine.CreateGameObject("Sleep", &zombie->transform());
        sphere = sphereObject->AddComponent<SphereCollider>();
        sphere->SetTrigger(true);
        sphere->SetRadius(5);
        sleeper = sphereObject->AddComponent<game::DisableOutsideRadius>();
        StartLevel();
        engine.Tick(0.02);  // Start: the zombie goes to sleep under its sphere
    }

    void PlayerTo(const Vector3& p) {
        player->transform().SetPosition(p);
        engine.Tick(0.02);
        engine.Tick(0.02);
    }
};

TEST_F(DisableOutsideRadiusTest, ZombieSleepsUnderItsSphereUntilThePlayerComes) {
    EXPECT_FALSE(zombie->activeSelf());
    EXPECT_EQ(zombie->transform().parent(), &sphereObject->transform());
    // The sphere must be out from under the zombie, since a child of an inactive object is
    // inactive too and could not notice the player.
    EXPECT_EQ(sphereObject->transform().parent(), nullptr);
    EXPECT_TRUE(sphereObject->activeInHierarchy());

    PlayerTo({0, 0, 3});
    // PlayerTo has already used 0.04 s of the delay: 0.94 s is still too early, and the further
    // 0.2 s brings it to 1.14 s, past the second.
    Run(0.9);
    EXPECT_FALSE(zombie->activeSelf());
    EXPECT_FLOAT_EQ(sphere->radius(), 5.5f);
    Run(0.2);
    EXPECT_TRUE(zombie->activeSelf());
    // Awake, the sphere travels with the zombie.
    EXPECT_EQ(sphereObject->transform().parent(), &zombie->transform());
    Run(0.5);
    EXPECT_TRUE(zombie->activeSelf());

    // Leaving puts it back to sleep at its normal radius.
    PlayerTo({0, 0, 50});
    EXPECT_FALSE(zombie->activeSelf());
    EXPECT_FLOAT_EQ(sphere->radius(), 5.0f);
    EXPECT_EQ(zombie->transform().parent(), &sphereObject->transform());
}

TEST_F(DisableOutsideRadiusTest, LeavingWithinTheSecondCancelsTheWaking) {
    PlayerTo({0, 0, 3});
    Run(0.5);
    PlayerTo({0, 0, 50});
    // Long enough for the waking to have come through if leaving had not cancelled it.
    Run(1.5);
    EXPECT_FALSE(zombie->activeSelf());
    EXPECT_EQ(zombie->transform().parent(), &sphereObject->transform());
}

TEST_F(DisableOutsideRadiusTest, DeadZombieNoLongerChangesState) {
    PlayerTo({0, 0, 3});
    Run(1.2);
    ASSERT_TRUE(zombie->activeSelf());
    // The same move sends a living zombie to sleep; once IsDead is set it must stay active.
    zombie->GetComponent<game::EnemyHealth>()->IsDead = true;
    PlayerTo({0, 0, 50});
    EXPECT_TRUE(zombie->activeSelf());
}

}  // namespace

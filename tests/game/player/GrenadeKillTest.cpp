/*
 * Runs a grenade, a bullet and a level win against zombies that consist of a capsule, a rigid body
 * and EnemyHealth, with a level 2 controller watching. Each test builds its objects, advances the
 * engine in fixed steps, and then reads health, body flags and the controller's enemy count. The
 * bullet test also needs the pool that MakeController stores in the fixture during SetUp.
 */
#include "enemies/EnemyHealth.h"
#include "game/player/PlayerFixture.h"
#include "platform/nav/NavUnit.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/BulletMove.h"
#include "player/PlayerGrenade.h"

namespace playertest {
namespace {

// Zombies built from their health alone: enough for hits, blasts and deaths.
struct ZombieKillTest : PlayerFixture {
    GameController* gc = nullptr;
    void SetUp() override {
        PlayerFixture::SetUp();
        gc = MakeController(2);
    }
    EnemyHealth* MakeZombie(const Vector3& at) {
        GameObject* z = engine.CreateGameObject("Zombie");
        z->SetTag("Enemy");
        z->SetActive(false);
        z->transform().SetPosition(at);
        z->AddComponent<CapsuleCollider>();
        auto* body = z->AddComponent<Rigidbody>();
        // Gravity off and rotation frozen are the opposite of what the grenade test expects after
        // a death, so those checks can only pass if dying flips both.
        body->SetUseGravity(false);
        body->SetFreezeRotation(true);
        auto* h = z->AddComponent<EnemyHealth>();
        z->SetActive(true);
        return h;
    }
};

TEST_F(ZombieKillTest, AGrenadeKillsTheZombiesInItsRadiusWithTheDeathASecondLater) {
    // The zombies stand 1, 2 and 8 units from the origin. The grenade is given no position and a
    // Size of 3, so the first two fall inside the blast and the third outside.
    EnemyHealth* nearA = MakeZombie({1, 0, 0});
    EnemyHealth* nearB = MakeZombie({0, 0, -2});
    EnemyHealth* far = MakeZombie({8, 0, 0});
    auto* unitA = nearA->gameObject().AddComponent<NavUnit>();
    auto* unitFar = far->gameObject().AddComponent<NavUnit>();
    Step();
    GameObject* g = engine.CreateGameObject("Grenade");
    g->SetActive(false);
    auto* grenade = g->AddComponent<PlayerGrenade>();
    grenade->Size = 3;
    g->SetActive(true);
    Step(101);  // the 2 s fuse
    EXPECT_TRUE(nearA->IsDead);
    EXPECT_TRUE(nearB->IsDead);
    EXPECT_FALSE(far->IsDead);
    EXPECT_EQ(nearA->currentHealth, 0);
    auto* body = nearA->GetComponent<Rigidbody>();
    EXPECT_TRUE(body->useGravity());
    EXPECT_FALSE(body->freezeRotation());
    EXPECT_FALSE(unitA->enabled()) << "no more steering";
    EXPECT_TRUE(unitFar->enabled());
    EXPECT_EQ(gc->sceneEnemyNumber(), 0) << "the deaths follow a second later";
    // 52 more steps are 1.04 s, just past the one-second delay before the controller counts the
    // two deaths.
    Step(52);
    EXPECT_EQ(gc->sceneEnemyNumber(), 2);
    EXPECT_EQ(far->currentHealth, far->startingHealth);
}

TEST_F(ZombieKillTest, ABulletDamagesTheZombieItHitsAndPushesItOnlyIfItsGunDoes) {
    GameObject* bullet = engine.CreateGameObject("Bullet");
    bullet->SetActive(false);
    bullet->AddComponent<SphereCollider>()->SetRadius(0.05f);
    auto* body = bullet->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetKinematic(true);
    bullet->AddComponent<BulletMove>();
    for (bool push : {false, true}) {
        SCOPED_TRACE(push);
        // The second case sits at x = 4, because the zombie of the first case survives its hit and
        // still stands at x = 0.
        EnemyHealth* zombie = MakeZombie({push ? 4.0f : 0.0f, 1, 3});
        Step();
        GameObject* copy = pool->Spawn(*bullet, {push ? 4.0f : 0.0f, 1, 0}, math::Identity());
        auto* move = copy->GetComponent<BulletMove>();
        // Damage and push are set on the spawned copy, not on the template, so each pass gets its
        // own values.
        move->CurrentDamage = 30;
        move->addForce = push;
        Step(6);
        EXPECT_EQ(zombie->currentHealth, zombie->startingHealth - 30);
        EXPECT_EQ(zombie->IsInvoking("moveComplete"), push) << "a push ends half a second later";
        EXPECT_FALSE(pool->IsSpawned(*copy));
    }
}

TEST_F(ZombieKillTest, TheLevelTwoWinKillsEveryZombieWithoutWinningAgain) {
    CommonData::current_level = 2;
    for (int i = 0; i < 3; ++i) MakeZombie({2.0f * static_cast<float>(i), 0, 5});
    Step();
    // These 80 reports bring the win without any zombie dying. The three live zombies then add
    // their own deaths, 80 + 3 = 83, which must not raise a second win event.
    for (int i = 0; i < 80; ++i) gc->SetEnemyDeadNumber();
    Step(5);
    EXPECT_EQ(Count("win"), 1);
    EXPECT_EQ(gc->sceneEnemyNumber(), 83);
}

}  // namespace
}  // namespace playertest

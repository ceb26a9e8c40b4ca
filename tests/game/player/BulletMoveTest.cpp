/*
 * Fires pooled bullets and checks when they go back to the pool, what they hurt and whether an
 * impact is shown, then does the same for the blast of a thrown grenade. A bullet ends by range,
 * by lifetime or by a hit, and only the hit leaves an impact. Bullet and impact are inactive
 * templates which the pool copies. A fixed step lasts 0.02 s, and the step counts are chosen to
 * fall just before and just after each limit.
 */
#include "player/BulletMove.h"

#include "enemies/EnemyManagerCreater.h"
#include "game/player/DamageReceivers.h"
#include "game/player/PlayerFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/PlayerGrenade.h"

namespace playertest {
namespace {

struct BulletMoveTest : PlayerFixture {
    GameObject* bulletTemplate = nullptr;
    GameObject* effectTemplate = nullptr;

    void SetUp() override {
        PlayerFixture::SetUp();
        MakeController(1);
        effectTemplate = engine.CreateGameObject("Impact");
        effectTemplate->SetActive(false);
        bulletTemplate = engine.CreateGameObject("Bullet");
        bulletTemplate->SetActive(false);
        bulletTemplate->AddComponent<SphereCollider>()->SetRadius(0.05f);
        auto* body = bulletTemplate->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetKinematic(true);
        bulletTemplate->AddComponent<BulletMove>()->Effect = effectTemplate;
    }
    // Speed and range are written after the spawn and before the next step, so the bullet's first
    // move already uses them.
    BulletMove* Fire(const Vector3& at, float speed, float range) {
        GameObject* b = pool->Spawn(*bulletTemplate, at, math::Identity());
        auto* move = b->GetComponent<BulletMove>();
        move->Speed = speed;
        move->dist = range;
        return move;
    }
    // Counts active scene objects whose name starts with the prefix, leaving out both templates.
    // The rfind call with position 0 is a starts-with test.
    int ActiveCopies(const char* prefix) const {
        int n = 0;
        for (auto& o : bulletTemplate->scene()->objects())
            if (o.get() != effectTemplate && o.get() != bulletTemplate &&
                o->name.rfind(prefix, 0) == 0 && o->activeInHierarchy())
                ++n;
        return n;
    }
};

TEST_F(BulletMoveTest, ABulletOfSpeedFortyAndRangeTwentyIsReturnedAfterTwentyFiveSteps) {
    BulletMove* b = Fire({0, 1, 0}, 40, 20);
    // Each step covers 40 × 0.02 = 0.8 units, so 25 steps use up exactly 20. The bullet goes back
    // only when the remaining range is negative, which takes one step more.
    Step(25);
    EXPECT_TRUE(pool->IsSpawned(b->gameObject())) << "range 0 left is not yet below 0";
    EXPECT_NEAR(b->transform().position().z, 20, 1e-3f);
    Step();
    EXPECT_FALSE(pool->IsSpawned(b->gameObject()));
    EXPECT_TRUE(b->spent());
    EXPECT_EQ(ActiveCopies("Impact"), 0) << "running out of range shows no impact";
}

TEST_F(BulletMoveTest, ASlowBulletIsReturnedByItsLifetime) {
    // At this speed it covers about half a unit in the whole test, so the range of 20 cannot be
    // what ends it. The lifetime must lie between 5.4 s and 5.7 s.
    BulletMove* b = Fire({0, 1, 0}, 0.1f, 20);
    Step(270);  // 5.4 s
    EXPECT_TRUE(pool->IsSpawned(b->gameObject()));
    Step(15);
    EXPECT_FALSE(pool->IsSpawned(b->gameObject()));
}

TEST_F(BulletMoveTest, AHitSpendsTheBulletAndShowsTheImpactWhateverWasHit) {
    GameObject* zombie = engine.CreateGameObject("Zombie");
    zombie->SetTag("Enemy");  // no EnemyHealth: no damage, still a hit
    zombie->transform().SetPosition({0, 1, 3});
    zombie->AddComponent<BoxCollider>();
    BulletMove* b = Fire({0, 1, 0}, 40, 20);
    // Six steps carry a bullet up to 4.8 units, past the target at z = 3 but well short of its
    // range, so only the hit can have spent it.
    Step(6);
    EXPECT_FALSE(pool->IsSpawned(b->gameObject()));
    EXPECT_EQ(pool->SpawnedCount(*effectTemplate), 1);
}

TEST_F(BulletMoveTest, ABulletHittingANestDamagesIt) {
    GameObject* nestObject = engine.CreateGameObject("Nest");
    nestObject->SetTag("Creater");
    nestObject->transform().SetPosition({0, 1, 3});
    nestObject->AddComponent<BoxCollider>();
    auto* nest = nestObject->AddComponent<EnemyManagerCreater>();
    nest->bloodMax = 50;
    Step();  // the nest's Start fills it
    BulletMove* b = Fire({0, 1, 0}, 40, 20);
    b->CurrentDamage = 7;
    Step(6);
    // 50 - 7 = 43: the damage is taken once, although the bullet has several steps to fly.
    EXPECT_EQ(nest->current, 43);
    EXPECT_FALSE(pool->IsSpawned(b->gameObject()));
}

TEST_F(BulletMoveTest, AHitReachesTheFirstReceiverItsTagNames) {
    struct Case {
        const char* tag;
        unsigned has;
        const char* hurt;
    };
    // The tag decides which receivers are asked, and under "Target" the first one present takes
    // the shot alone. The last row shows that a tag outside the list hurts nobody, even with
    // receivers attached.
    const Case cases[] = {
        {"Target", kAim | kBlocks, "aim"},  // the aim comes first
        {"Target", kBlocks | kRobber, "blocks"},
        {"Target", kRobber, "robber"},
        {"Target", kTruck, ""},  // a truck's receiver answers only to its own tag
        {"Truck", kTruck | kAim, "truck"},
        {"Player", kAim | kTruck, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " -> " + c.hurt);
        Receivers r = MakeReceivers(engine, c.tag, c.has, {0, 1, 3});
        Step();  // their Start fills them
        BulletMove* b = Fire({0, 1, 0}, 40, 20);
        b->CurrentDamage = 7;
        Step(6);
        EXPECT_FALSE(pool->IsSpawned(b->gameObject())) << "every hit spends the bullet";
        EXPECT_EQ(r.Hurt(), c.hurt);
        // The sum over all receivers has to match as well, which rules out a second hit on the
        // same one.
        EXPECT_EQ(r.Lost(), *c.hurt ? 7 : 0);
        // The next case puts its box in the same place, so this one must be gone before another
        // bullet is fired.
        Destroy(r.object);
        Step();
    }
}

TEST_F(BulletMoveTest, WithoutALevelPoolTheImpactIsMadeAndDestroyedHalfASecondLater) {
    GameController::Instance.reset();
    GameObject* bullet = engine.CreateGameObject("Loose");
    bullet->AddComponent<BulletMove>()->Effect = effectTemplate;
    effectTemplate->SetActive(true);  // a live copy of an active object is active
    bullet->GetComponent<BulletMove>()->Active();
    // Only the template is switched off again. The copy already made keeps its own active state
    // and is still counted.
    effectTemplate->SetActive(false);
    EXPECT_EQ(ActiveCopies("Impact"), 1);
    // 24 steps are 0.48 s and two more make 0.52 s, on either side of the half second.
    Step(24);
    EXPECT_EQ(ActiveCopies("Impact"), 1);
    Step(2);
    EXPECT_EQ(ActiveCopies("Impact"), 0);
}

TEST_F(BulletMoveTest, AGrenadeWithNobodyInRangeOnlyShowsItsBlastAndGoes) {
    GameObject* blast = engine.CreateGameObject("Blast");
    GameObject* g = engine.CreateGameObject("Grenade");
    g->SetActive(false);
    auto* grenade = g->AddComponent<PlayerGrenade>();
    grenade->Size = 3;
    grenade->particleSet = blast;
    g->SetActive(true);
    // A Ref can still be asked after the grenade has destroyed itself, which a raw pointer could
    // not.
    Ref<GameObject> live(g);
    auto blasts = [&] {
        int n = 0;
        for (auto& o : blast->scene()->objects())
            if (o.get() != blast && o->name.rfind("Blast", 0) == 0 && !o->destroying()) ++n;
        return n;
    };
    // 99 steps are 1.98 s, just short of the fuse, and two more reach 2.02 s.
    Step(99);
    EXPECT_EQ(blasts(), 0);
    EXPECT_TRUE(live);
    Step(2);  // 2 s fuse
    EXPECT_EQ(blasts(), 1);
    Step(2);
    EXPECT_FALSE(live);
    // 130 steps are 2.6 s, a little more than the life of the blast.
    Step(130);  // the blast lasts 2.5 s
    EXPECT_EQ(blasts(), 0);
}

}  // namespace
}  // namespace playertest

/*
 * Checks what hits, grenades and death do to a zombie's EnemyHealth: its pooled bar, skin flash,
 * kill count, death effect, coin drop and the end of level six. The fixture extends EnemyScene
 * with one zombie of 100 health at (3, 0, 4) and starts the level, so a test can strike at once.
 * The bar and the counters can be read as soon as TakeDamage returns, while flashes, delays and
 * destruction need engine ticks. A second fixture hands out pooled zombies, which go back to the
 * pool on death.
 */
#include "enemies/EnemyHealth.h"

#include <algorithm>
#include <vector>

#include "EnemyTestScene.h"
#include "platform/nav/NavUnit.h"

using namespace engine;
using game::CommonData;
using game::EnemyHealth;
using game::ZombieMove;

namespace {

struct EnemyHealthTest : enemytest::EnemyScene {
    GameObject* zombie = nullptr;
    EnemyHealth* health = nullptr;
    // The template for health->deadParticle is itself a live object with the same tag as its
    // copies, so DeathEffects has to take it out of its result.
    GameObject* deathFx = nullptr;

    void SetUp() override {
        EnemyScene::SetUp();
        deathFx = engine.CreateGameObject("DeathFx");
        deathFx->SetTag("DeathFx");
        deathFx->transform().SetPosition({0, -100, 0});
        zombie = MakeZombie({3, 0, 4});
        health = zombie->GetComponent<EnemyHealth>();
        health->deadParticle = deathFx;
        StartLevel();
    }

    // Bars on screen over a unit.
    std::vector<game::BloodSlideFollow*> ShownBars() {
        std::vector<game::BloodSlideFollow*> shown;
        for (const auto& object : engine.activeScene().objects())
            if (auto* bar = object->GetComponent<game::BloodSlideFollow>())
                if (object->activeInHierarchy() && bar->unit) shown.push_back(bar);
        return shown;
    }
    int BarsShown() { return static_cast<int>(ShownBars().size()); }

    std::vector<GameObject*> DeathEffects() const {
        std::vector<GameObject*> found;
        GameObject::FindGameObjectsWithTag("DeathFx", found);
        std::erase(found, deathFx);
        return found;
    }
};

TEST_F(EnemyHealthTest, FirstLethalHitShowsNoBarAndNoFlash) {
    auto* skin = zombie->GetComponentInChildren<SkinnedMeshRenderer>();
    // 150 exceeds the full 100, so the first hit kills. No own material and no stored renderer
    // show that the flash was not begun.
    health->TakeDamage(150, {1, 1, 1});
    EXPECT_EQ(BarsShown(), 0);
    EXPECT_TRUE(bars->ListBlood.empty());
    EXPECT_FALSE(skin->hasOwnMaterial());
    EXPECT_FALSE(health->render);
}

TEST_F(EnemyHealthTest, BarFollowsHitsAndGoesThreeSecondsAfterTheLastOne) {
    health->TakeDamage(30, {3, 1, 4});
    ASSERT_EQ(BarsShown(), 1);
    game::BloodSlideFollow* shown = ShownBars().front();
    EXPECT_EQ(shown->unit.get(), &zombie->transform());
    EXPECT_FLOAT_EQ(shown->sliderSet->value(), 0.7f);

    Run(2.0);
    health->TakeDamage(30, {3, 1, 4});
    EXPECT_EQ(BarsShown(), 1);  // the same bar, refilled
    EXPECT_FLOAT_EQ(shown->sliderSet->value(), 0.4f);

    // The second hit restarts the three seconds: 2.9 s after it the bar is still up, although 4.9
    // s have passed since the first hit, and 0.2 s more takes it past the limit.
    Run(2.9);
    EXPECT_EQ(BarsShown(), 1);
    Run(0.2);
    EXPECT_EQ(BarsShown(), 0);
    // Given back reset: inactive, not following, full, in the free list.
    EXPECT_FALSE(shown->gameObject().activeSelf());
    EXPECT_FALSE(shown->unitExist);
    EXPECT_FALSE(shown->unit);
    EXPECT_FLOAT_EQ(shown->sliderSet->value(), 1.0f);
    ASSERT_EQ(bars->ListBlood.size(), 1u);
    EXPECT_EQ(bars->ListBlood.front().get(), &shown->gameObject());

    // A later hit takes that bar out of the pool again.
    Run(1.0);
    health->TakeDamage(10, {3, 1, 4});
    EXPECT_TRUE(bars->ListBlood.empty());
    EXPECT_TRUE(shown->gameObject().activeSelf());
    EXPECT_EQ(shown->unit.get(), &zombie->transform());
}

TEST_F(EnemyHealthTest, SkinFlashesRedThenWhite) {
    health->TakeDamage(10, {3, 1, 4});
    auto* skin = zombie->GetComponentInChildren<SkinnedMeshRenderer>();
    EXPECT_EQ(health->render.get(), skin);
    // Green starts at its full value and the loop keeps the lowest one seen. Ten steps of 0.02 s
    // cover 0.2 s, so the peak near 0.1 s falls inside. Run would hide the steps in between.
    float leastGreen = 1;
    for (int step = 0; step < 10; ++step) {
        engine.Tick(0.02);
        leastGreen = std::min(leastGreen, skin->color().g);
        EXPECT_NEAR(skin->color().r, 1.0f, 1e-4f);
    }
    EXPECT_LT(leastGreen, 0.05f) << "red at 0.1 s";
    Run(0.5);
    EXPECT_NEAR(skin->color().g, 1.0f, 1e-4f);
    EXPECT_NEAR(skin->color().b, 1.0f, 1e-4f);
}

TEST_F(EnemyHealthTest, SweepKillsAndPlacesTheHitEffectAtTheOrigin) {
    Ref<GameObject> body = zombie;
    health->TakeDamage(200, {0, 0, 0});
    auto* hit = zombie->GetComponentInChildren<ParticleSystem>();
    // The zombie stands at (3, 0, 4), so a world position of zero shows that the effect was moved
    // to the given hit point.
    EXPECT_EQ(hit->transform().position(), (Vector3{0, 0, 0}));
    EXPECT_TRUE(hit->isEmitting());
    EXPECT_EQ(controller->sceneEnemyNumber(), 1);
    engine.Tick(0.02);
    EXPECT_FALSE(body);  // destroyed at the end of the frame
}

TEST_F(EnemyHealthTest, DeathCountsSoundsClampsAndLeavesAnEffect) {
    // MakeZombie does not add to this counter, so without a lower bound the kill below would take
    // it from 0 to -1.
    CommonData::CurrentEnemyNumber = 0;
    Ref<GameObject> body = zombie;
    auto* capsule = zombie->GetComponent<CapsuleCollider>();
    health->TakeDamage(100, {3, 1, 4});
    EXPECT_TRUE(health->IsDead);
    EXPECT_EQ(controller->sceneEnemyNumber(), 1);
    EXPECT_EQ(CommonData::CurrentEnemyNumber, 0);  // never below 0
    EXPECT_FALSE(zombie->GetComponent<ZombieMove>()->enabled());
    EXPECT_TRUE(capsule->isTrigger());
    auto effects = DeathEffects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->transform().position(), (Vector3{3, 0, 4}));

    // Later hits on the dying body do nothing.
    health->TakeDamage(100, {3, 1, 4});
    EXPECT_EQ(controller->sceneEnemyNumber(), 1);
    engine.Tick(0.02);
    EXPECT_FALSE(body);
}

TEST_F(EnemyHealthTest, LevelSixIsWonOnlyWhenNothingIsLeftAndNoMoreMayCome) {
    // `max` and `alive` are set before the kill, which takes one from `alive`. On level 6 with max
    // 0, 1 alive becomes 0 and wins, 0 stays 0 and wins too, while 2 leaves 1 and does not. A max
    // of 3 means more may come.
    struct Case {
        int level, max, alive;
        bool wins;
    };
    for (Case c : {Case{6, 0, 1, true}, Case{6, 0, 0, true}, Case{6, 3, 1, false},
                   Case{6, 0, 2, false}, Case{5, 0, 1, false}}) {
        CommonData::isGameEnd = false;
        CommonData::current_level = c.level;
        CommonData::MaxEnemyNumber = c.max;
        CommonData::CurrentEnemyNumber = c.alive;
        GameObject* z = MakeZombie({0, 0, 0});
        z->GetComponent<EnemyHealth>()->TakeDamage(100, {0, 0, 0});
        EXPECT_EQ(CommonData::isGameEnd, c.wins)
            << "level " << c.level << " max " << c.max << " alive " << c.alive;
        engine.Tick(0.02);
    }
}

TEST_F(EnemyHealthTest, ACoinDropsAboutOneTimeInTwo) {
    GameObject* coin = engine.CreateGameObject("Coin");
    coin->SetActive(false);
    controller->prefabCoin = coin;
    // Even odds give about 100 coins with a standard deviation near 7, so the limits of 70 and 130
    // lie some four deviations out. No tick runs before the count, so nothing timed can take a
    // coin back.
    const int deaths = 200;
    for (int n = 0; n < deaths; ++n)
        MakeZombie({0, 0, 0})->GetComponent<EnemyHealth>()->TakeDamage(100, {0, 0, 0});
    const int coins = pool->SpawnedCount(*coin);
    EXPECT_GT(coins, 70);
    EXPECT_LT(coins, 130);
}

TEST_F(EnemyHealthTest, GrenadeVictimShowsZeroAtOnceAndDiesOneSecondLater) {
    health->TakeDamage(10, {3, 1, 4});  // a bar to take away
    health->TakeDamgeByGrenade();
    health->IsDead = true;  // as the grenade does
    EXPECT_EQ(health->currentHealth, 0);
    EXPECT_EQ(BarsShown(), 0);
    Run(0.9);
    EXPECT_EQ(controller->sceneEnemyNumber(), 0);
    // This hit at 0.9 s must neither bring the death forward nor add another: at 1.1 s there is
    // one kill and one effect.
    health->TakeDamage(500, {0, 0, 0});  // dying bodies ignore hits
    Run(0.2);
    EXPECT_EQ(controller->sceneEnemyNumber(), 1);
    EXPECT_EQ(DeathEffects().size(), 1u);
}

struct PooledZombieTest : EnemyHealthTest {
    GameObject* zombieTemplate = nullptr;

    void SetUp() override {
        EnemyHealthTest::SetUp();
        zombieTemplate = MakeZombie({0, 0, 0}, false);
        zombieTemplate->GetComponent<EnemyHealth>()->IsClone = true;
    }

    // Wakes the copy after spawning it. A copy sent back by a death is asleep, so both switches
    // are set on each hand-out, not just the first.
    GameObject* HandOut() {
        GameObject* copy = pool->Spawn(*zombieTemplate, {5, 0, 5}, math::Identity());
        auto* move = copy->GetComponent<ZombieMove>();
        move->SetEnabled(true);
        move->IsSleep = false;
        return copy;
    }
};

TEST_F(PooledZombieTest, CloneGoesBackToThePoolDormant) {
    GameObject* copy = HandOut();
    auto* copyHealth = copy->GetComponent<EnemyHealth>();
    auto* move = copy->GetComponent<ZombieMove>();
    move->target = true;
    move->targetPosition = &player->transform();
    copyHealth->TakeDamage(120, {5, 1, 5});

    // A clone is made ready for its next use within the fatal hit itself, which is why it already
    // reads as alive with full health here.
    EXPECT_FALSE(copyHealth->IsDead);
    EXPECT_EQ(copyHealth->currentHealth, 100);
    EXPECT_TRUE(move->IsSleep);
    EXPECT_FALSE(move->target);
    EXPECT_FALSE(move->targetPosition);
    EXPECT_FALSE(pool->IsSpawned(*copy));
    EXPECT_FALSE(copy->activeSelf());
    engine.Tick(0.02);
    EXPECT_TRUE(Ref<GameObject>(copy));  // kept, not destroyed

    // Dormant copies ignore hits.
    copyHealth->TakeDamage(500, {0, 0, 0});
    EXPECT_EQ(controller->sceneEnemyNumber(), 1);
}

TEST_F(PooledZombieTest, GrenadeVictimIsHandedOutAgainUprightAndWithoutGravity) {
    GameObject* copy = HandOut();
    auto* body = copy->GetComponent<Rigidbody>();
    // What the blast does to its victims.
    GetUnit(*copy).SetEnabled(false);
    body->SetUseGravity(true);
    body->SetFreezeRotation(false);
    auto* copyHealth = copy->GetComponent<EnemyHealth>();
    copyHealth->TakeDamgeByGrenade();
    copyHealth->IsDead = true;
    Run(1.1);
    ASSERT_FALSE(pool->IsSpawned(*copy));

    GameObject* again = HandOut();
    // The checks below need this: `body` was fetched before the blast and belongs to the new
    // hand-out just because the pool returned the same object.
    ASSERT_EQ(again, copy);
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->freezeRotation());
    EXPECT_TRUE(GetUnit(*again).isActiveAndEnabled()) << "it can walk again";
}

}  // namespace

#include "EnemyTestScene.h"
#include "enemies/DesPawnSelf.h"
#include "enemies/DestroySelf.h"

using namespace engine;

namespace {

using SelfRemovingEffectsTest = enemytest::EnemyScene;

TEST_F(SelfRemovingEffectsTest, PooledEffectGoesBackUnderThePoolAfterItsTimeEachHandOut) {
    GameObject* effect = engine.CreateGameObject("Spark");
    effect->SetActive(false);
    effect->AddComponent<game::DesPawnSelf>();
    for (int round = 0; round < 2; ++round) {
        GameObject* copy = pool->Spawn(*effect, {1, 2, 3}, math::Identity());
        Run(0.4);
        EXPECT_TRUE(pool->IsSpawned(*copy)) << round;
        Run(0.2);
        EXPECT_FALSE(pool->IsSpawned(*copy)) << round;
        EXPECT_EQ(copy->transform().parent(), &pool->transform());
    }
}

TEST_F(SelfRemovingEffectsTest, InstantiatedEffectIsDestroyedAfterItsTime) {
    GameObject* effect = engine.CreateGameObject("Smoke");
    effect->AddComponent<game::DestroySelf>()->destroyTime = 1.0f;
    Ref<GameObject> alive = effect;
    Run(0.9);
    EXPECT_TRUE(alive);
    Run(0.2);
    EXPECT_FALSE(alive);
}

}  // namespace

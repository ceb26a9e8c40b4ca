/*
 * Checks how timed effects leave the scene by themselves. A DesPawnSelf copy goes back to its
 * SpawnPool, a DestroySelf object is destroyed, and EffectRecycler parks its copies of DestroySelf
 * effects when their time is up, then hands them out again. The recycler tests copy an effect that
 * sits under an inactive parent, and one of them runs a plain Instantiate copy alongside as the
 * measure of correct timing.
 */
#include "EnemyTestScene.h"
#include "enemies/DesPawnSelf.h"
#include "enemies/DestroySelf.h"

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

using SelfRemovingEffectsTest = enemytest::EnemyScene;

TEST_F(SelfRemovingEffectsTest, PooledEffectGoesBackUnderThePoolAfterItsTimeEachHandOut) {
    GameObject* effect = engine.CreateGameObject("Spark");
    effect->SetActive(false);
    effect->AddComponent<game::DesPawnSelf>();
    // The copy is still out at 0.4 s and back at 0.6 s. The second round shows that the timer
    // starts afresh on a new hand-out.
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

// A death effect as a prefab asset is one: active itself, in a hierarchy
// that is not (the template scene), with its timer on its root.
struct RecycledEffectsTest : enemytest::EnemyScene {
    GameObject* effect = nullptr;
    void SetUp() override {
        EnemyScene::SetUp();
        // The inactive parent keeps the template's own timer and particles from running, while its
        // own switch stays on, so a copy made outside this parent is active at once.
        GameObject* templates = engine.CreateGameObject("Templates");
        templates->SetActive(false);
        effect = engine.CreateGameObject("Blood", &templates->transform());
        effect->transform().SetLocalPosition({0, 0.5f, 0});
        effect->AddComponent<ParticleSystem>()->playOnAwake = true;
        effect->AddComponent<game::DestroySelf>()->destroyTime = 1.0f;
    }
    game::EffectRecycler& recycler() { return game::EffectRecycler::Get(); }
};

TEST_F(RecycledEffectsTest, ReusedCopyComesAndGoesInTheFramesAMadeAndDestroyedOneDoes) {
    GameObject* first = nullptr;
    for (int round = 0; round < 3; ++round) {
        GameObject* copy = recycler().Instantiate(*effect);
        ASSERT_NE(copy, nullptr);
        // Made in the same frame as the recycled copy, this one sets the pace: the loop below
        // wants the copy visible as long as `plain` lives and gone in the frame that destroys it.
        // The limit of 200 frames, against about 60 expected, ends the loop if `plain` stays.
        Ref<GameObject> plain = engine::Instantiate(*effect);
        if (round == 0) first = copy;
        // One copy serves every round, and each hand-out starts as new.
        EXPECT_EQ(copy, first) << round;
        EXPECT_TRUE(copy->activeInHierarchy()) << round;
        EXPECT_EQ(copy->transform().position(), (Vector3{0, 0.5f, 0})) << round;
        EXPECT_TRUE(copy->GetComponent<ParticleSystem>()->isPlaying()) << round;
        copy->transform().SetPosition({4, 0, 4});  // as the caller places it
        int frames = 0;
        while (plain && frames < 200) {
            EXPECT_TRUE(copy->activeInHierarchy()) << round << " frame " << frames;
            engine.Tick(1.0 / 60);
            ++frames;
        }
        EXPECT_FALSE(plain) << round;
        EXPECT_FALSE(copy->activeInHierarchy()) << round << " frame " << frames;
        EXPECT_EQ(recycler().parkedCount(), 1) << round;
    }
}

TEST_F(RecycledEffectsTest, CopiesOutAtOnceAreAllMadeAndThenAllReused) {
    std::vector<GameObject*> out;
    for (int i = 0; i < 3; ++i) out.push_back(recycler().Instantiate(*effect));
    EXPECT_NE(out[0], out[1]);
    EXPECT_NE(out[1], out[2]);
    Run(1.1);
    EXPECT_EQ(recycler().parkedCount(), 3);
    std::vector<GameObject*> again;
    for (int i = 0; i < 3; ++i) again.push_back(recycler().Instantiate(*effect));
    // The order in which parked copies come back does not matter, so both lists are sorted and
    // compared as sets.
    std::sort(out.begin(), out.end());
    std::sort(again.begin(), again.end());
    EXPECT_EQ(out, again);
    EXPECT_EQ(recycler().parkedCount(), 0);
}

TEST_F(RecycledEffectsTest, ParkedCopyDestroyedByOthersIsReplacedAndUntimedEffectsAreNotKept) {
    Ref<GameObject> copy = recycler().Instantiate(*effect);
    Run(1.1);
    ASSERT_EQ(recycler().parkedCount(), 1);
    engine::Destroy(copy.get());
    engine.Tick(1.0 / 60);
    EXPECT_EQ(recycler().parkedCount(), 0);
    GameObject* fresh = recycler().Instantiate(*effect);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeInHierarchy());

    // Nothing ends an effect without a timer: it is a plain copy, left alone.
    GameObject* untimed = engine.CreateGameObject("Smoke", effect->transform().parent());
    Ref<GameObject> smoke = recycler().Instantiate(*untimed);
    // Three seconds also outlast the one second timer of `fresh`, which is the single parked copy
    // counted below; the untimed smoke adds none.
    Run(3);
    EXPECT_TRUE(smoke && smoke->activeInHierarchy());
    EXPECT_EQ(recycler().parkedCount(), 1);
}

}  // namespace

// The stress scene's horde: it fills to its count from the level's pool,
// and replaces each dead zombie with one of the same kind, so a long fight
// needs no more copies than the first fill made.
#include "LevelSession.h"
#include "app/StressHorde.h"
#include "core/CommonData.h"
#include "core/GameController.h"
#include "enemies/EnemyHealth.h"
#include "menus/GameMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/pool/SpawnPool.h"

namespace {

using StressHordeTest = e2e::LevelSession;

TEST_F(StressHordeTest, DeadZombiesAreReplacedByTheirOwnKindWithoutNewCopies) {
    game::CommonData::ResetForTests();
    OpenSession("Stress", "horde");
    engine::GameObject* hordeObject = engine::GameObject::Find("StressHorde");
    ASSERT_NE(hordeObject, nullptr);
    auto* horde = hordeObject->GetComponent<app::StressHorde>();
    ASSERT_NE(horde, nullptr);
    ASSERT_EQ(horde->enemy.size(), 2u);
    horde->count = 20;
    Tick(kFrame);
    game::GameController* controller = game::GameController::Instance.get();
    ASSERT_NE(controller, nullptr);
    controller->gameObject().GetComponent<game::GameMenu>()->HideTitle();
    Tick(1.0);
    engine::SpawnPool& pool = *controller->prefabPool;
    engine::GameObject& walker = horde->enemy[0]->gameObject();
    engine::GameObject& runner = horde->enemy[1]->gameObject();
    ASSERT_EQ(horde->Alive(), 20);
    EXPECT_EQ(pool.SpawnedCount(walker), 10);
    EXPECT_EQ(pool.SpawnedCount(runner), 10);
    const int made = pool.madeCount();

    // Only walkers die, a few at a time.
    for (int round = 0; round < 4; ++round) {
        std::vector<engine::GameObject*> zombies;
        engine::GameObject::FindGameObjectsWithTag("Enemy", zombies);
        int killed = 0;
        for (engine::GameObject* z : zombies) {
            if (killed == 3 || z->name != walker.name) continue;
            auto* health = z->GetComponent<game::EnemyHealth>();
            if (!health || health->IsDead) continue;
            health->TakeDamage(100000, z->transform().position());
            ++killed;
        }
        ASSERT_EQ(killed, 3) << round;
        Tick(0.5);
        EXPECT_EQ(horde->Alive(), 20) << round;
        EXPECT_EQ(pool.SpawnedCount(walker), 10) << round;
        EXPECT_EQ(pool.SpawnedCount(runner), 10) << round;
    }
    EXPECT_EQ(horde->SpawnedTotal(), 20 + 12);
    EXPECT_EQ(pool.madeCount(), made);
}

}  // namespace

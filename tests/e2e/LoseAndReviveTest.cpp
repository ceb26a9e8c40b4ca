// Losing a level and paying to go on, in the arena of level 2, where the
// zombies make straight for the soldier from every side: a player who
// starts the level and then does nothing is bitten to death within
// seconds. The level is driven in-process, through its own buttons, so
// that the soldier, the zombies and the stored balance can be looked at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelSession.h"
#include "app/InputBridge.h"
#include "core/CommonData.h"
#include "core/GameController.h"
#include "core/GameDataManager.h"
#include "enemies/EnemyHealth.h"
#include "menus/GameMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/ui/UIButton.h"
#include "player/PlayerHealth.h"

namespace {

using engine::GameObject;

// Game seconds from the start of the run in which an idle soldier is lost
// (about 25 with the title dismissed at 2.5).
constexpr double kIdleLossBudget = 45;
constexpr int kRevivalCost = 200;

struct LoseAndRevive : e2e::LevelSession {
    game::GameMenu* menu = nullptr;
    game::PlayerHealth* soldier = nullptr;

    void SetUp() override {
        // Whatever an earlier test left in the shared state, a level starts as after launch.
        game::CommonData::ResetForTests();
        OpenSession("Level2", "lose");
        if (HasFatalFailure()) return;
        menu = game::GameController::Instance->gameObject().GetComponent<game::GameMenu>();
        soldier = GameObject::FindWithTag("Player")->GetComponent<game::PlayerHealth>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(soldier, nullptr);
    }

    // The button on `panel` bound to the menu's `method`: what a player taps.
    static GameObject* ButtonFor(GameObject& panel, const std::string& method) {
        std::vector<engine::UIButton*> buttons;
        panel.GetComponentsInChildren(buttons);
        for (engine::UIButton* b : buttons)
            for (const auto& binding : b->onClick)
                if (binding.method == method) return &b->gameObject();
        return nullptr;
    }

    bool LosePanelShown() const { return menu->losePanel && menu->losePanel->activeInHierarchy(); }

    // Taps the title's start button once it shows, then touches nothing
    // until the lose panel opens or the budget is spent; the game time at
    // the loss, or a negative number.
    double StartAndIdleUntilLost() {
        while (!(menu->Title && menu->Title->activeInHierarchy()) && engine::Time::time() < 5)
            Tick(kFrame);
        GameObject* start = menu->Title ? ButtonFor(*menu->Title, "HideTitle") : nullptr;
        if (!start) {
            ADD_FAILURE() << "the title has no start button";
            return -1;
        }
        app::InputBridge::Click(*start);
        while (!LosePanelShown() && engine::Time::time() < kIdleLossBudget) Tick(kFrame);
        return LosePanelShown() ? engine::Time::time() : -1;
    }
};

TEST_F(LoseAndRevive, ASoldierLeftIdleIsKilledAndTheLevelLost) {
    const double lostAt = StartAndIdleUntilLost();
    ASSERT_GT(lostAt, 0) << "still standing after " << kIdleLossBudget << " s";
    EXPECT_EQ(Count("lose"), 1);
    EXPECT_EQ(Count("win"), 0);
    EXPECT_TRUE(soldier->dead());
    EXPECT_EQ(soldier->currentHealth, 0);
    EXPECT_TRUE(game::CommonData::isGameEnd);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "a lost level freezes";
    // Frozen, it stays lost and shows nothing else.
    Tick(1);
    EXPECT_EQ(Count("lose"), 1);
    EXPECT_TRUE(LosePanelShown());
    EXPECT_FALSE(menu->noCoinPanel->activeInHierarchy());
}

TEST_F(LoseAndRevive, PayingOnTheLosePanelBringsTheSoldierBackAmongDeadZombiesFor200Coins) {
    game::GameDataManager::AddCoin(450);
    ASSERT_GT(StartAndIdleUntilLost(), 0);
    const int before = game::GameDataManager::GetCoin();
    ASSERT_EQ(before, 450);

    // The zombies that got him, still standing round him on the frozen panel.
    const engine::Vector3 here = soldier->transform().position();
    std::vector<GameObject*> found;
    GameObject::FindGameObjectsWithTag("Enemy", found);
    std::vector<engine::Ref<game::EnemyHealth>> around;
    for (GameObject* z : found) {
        auto* health = z->GetComponent<game::EnemyHealth>();
        const engine::Vector3 d = z->transform().position() - here;
        if (health && !health->IsDead && health->currentHealth > 0 && d.x * d.x + d.z * d.z < 6 * 6)
            around.emplace_back(health);
    }
    ASSERT_FALSE(around.empty()) << "no zombie near the dead soldier";

    GameObject* pay = ButtonFor(*menu->losePanel, "ContinueWhenLose");
    ASSERT_NE(pay, nullptr) << "the lose panel offers no paid revival";
    app::InputBridge::Click(*pay);

    EXPECT_EQ(game::GameDataManager::GetCoin(), before - kRevivalCost);
    EXPECT_FALSE(soldier->dead());
    EXPECT_EQ(soldier->currentHealth, soldier->startingHealth);
    for (const auto& zombie : around)
        // Dead, or already back in the level's pool.
        EXPECT_TRUE(!zombie || !zombie->gameObject().activeInHierarchy() || zombie->IsDead ||
                    zombie->currentHealth <= 0)
            << "a zombie next to him survived the revival";
    EXPECT_FALSE(LosePanelShown());
    EXPECT_FALSE(menu->noCoinPanel->activeInHierarchy());
    EXPECT_FALSE(game::CommonData::isGameEnd);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // Play goes on: the soldier stands, and nothing more is charged.
    Tick(1);
    EXPECT_FALSE(soldier->dead());
    EXPECT_EQ(Count("lose"), 1);
    EXPECT_EQ(game::GameDataManager::GetCoin(), before - kRevivalCost);
}

}  // namespace

#include "core/GameController.h"

#include "game/player/PlayerFixture.h"

namespace playertest {
namespace {

using GameControllerTest = PlayerFixture;

TEST_F(GameControllerTest, ItCopiesTheLevelSettingsAndResetsTheCounters) {
    CommonData::isGuide = true;
    CommonData::CurrentEnemyNumber = 7;
    GameObject* soldier = engine.CreateGameObject("Soldier");
    soldier->SetTag("Player");
    GameObject* o = engine.CreateGameObject("GameController");
    o->SetActive(false);
    auto* gc = o->AddComponent<GameController>();
    gc->current_level = 6;
    gc->isTarget = true;
    gc->MaxenemyNumber = 25;
    o->SetActive(true);
    EXPECT_EQ(GameController::Instance.get(), gc);
    EXPECT_EQ(CommonData::current_level, 6);
    EXPECT_EQ(gc->player.get(), &soldier->transform());
    Step();
    EXPECT_TRUE(CommonData::isTarget);
    EXPECT_FALSE(CommonData::isGuide);
    EXPECT_EQ(CommonData::CurrentEnemyNumber, 0);
    EXPECT_EQ(CommonData::MaxEnemyNumber, 25);
    EXPECT_FALSE(CommonData::isGameStart);
}

TEST_F(GameControllerTest, LevelTwoIsWonAtExactlyTheEightiethKillAndOnlyOnce) {
    CommonData::current_level = 2;
    GameController* gc = MakeController(2);
    for (int i = 0; i < 79; ++i) gc->SetEnemyDeadNumber();
    EXPECT_EQ(Count("win"), 0);
    EXPECT_FALSE(CommonData::isGameEnd);
    gc->SetEnemyDeadNumber();
    EXPECT_EQ(Count("win"), 1);
    EXPECT_TRUE(CommonData::isGameEnd);
    // Kills after the win (those the win itself causes) do not win again.
    for (int i = 0; i < 5; ++i) gc->SetEnemyDeadNumber();
    EXPECT_EQ(gc->sceneEnemyNumber(), 85);
    EXPECT_EQ(Count("win"), 1);
    EXPECT_EQ(Count("kill"), 85);
    EXPECT_EQ(Time::timeScale(), 1) << "a win does not freeze the game";
}

TEST_F(GameControllerTest, OtherLevelsOnlyCountKills) {
    GameController* gc = MakeController(3);
    for (int i = 0; i < 80; ++i) gc->SetEnemyDeadNumber();
    EXPECT_EQ(gc->sceneEnemyNumber(), 80);
    EXPECT_EQ(Count("win"), 0);
}

TEST_F(GameControllerTest, GameLoseFreezesTime) {
    GameController* gc = MakeController(1);
    gc->GameLose();
    EXPECT_TRUE(CommonData::isGameEnd);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(Count("lose"), 1);
    const float before = Time::time();
    Step(10);
    EXPECT_EQ(Time::time(), before);
}

TEST_F(GameControllerTest, LevelManagerSixWinsOrLoses) {
    GameController* gc = MakeController(6);
    gc->LevelManagerSix(true);
    EXPECT_EQ(Count("win"), 1);
    gc->LevelManagerSix(false);
    EXPECT_EQ(Count("lose"), 1);
}

TEST_F(GameControllerTest, GameStartRaisesGameStateToEverySubscriber) {
    GameController* gc = MakeController(1);
    gc->GameStart();  // nobody listens: only the flag
    EXPECT_TRUE(CommonData::isGameStart);

    int a = 0, b = 0, late = 0;
    int ownerA = 0, ownerB = 0, ownerLate = 0;
    // A leaves during the raise, B is removed by A before its turn, and a
    // subscriber added during the raise waits for the next one.
    GameController::GameState.Subscribe(&ownerA, [&] {
        ++a;
        GameController::GameState.Unsubscribe(&ownerA);
        GameController::GameState.Unsubscribe(&ownerB);
        GameController::GameState.Subscribe(&ownerLate, [&] { ++late; });
    });
    GameController::GameState.Subscribe(&ownerB, [&] { ++b; });
    gc->GameStart();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(GameController::GameState.count(), 1);
    gc->GameStart();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(GameControllerTest, ACoinDropsOneUnitAboveTheDeathFromThePool) {
    GameController* gc = MakeController(1);
    GameObject* coin = engine.CreateGameObject("Coin");
    coin->SetActive(false);
    gc->prefabCoin = coin;
    gc->ShowCoin({3, 0, 4});
    ASSERT_EQ(pool->SpawnedCount(*coin), 1);
    std::vector<GameObject*> all;
    engine.CreateGameObject("probe");
    int found = 0;
    for (auto& obj : coin->scene()->objects())
        if (obj.get() != coin && obj->name.rfind("Coin", 0) == 0 && obj->activeSelf()) {
            EXPECT_EQ(obj->transform().position(), Vector3(3, 1, 4));
            ++found;
        }
    EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace playertest

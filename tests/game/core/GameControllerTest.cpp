/*
 * Drives a GameController inside the PlayerFixture world: kills, coins, wins and losses go in as
 * method calls, and the results are read back from the CommonData statics, the Count tallies, the
 * menu texts and the audio sources. Most tests get their controller from MakeController, while the
 * first one builds it by hand to pin down what happens at activation and what happens a step
 * later. Work done at Start, such as writing the menu's goal, shows up after a Step, so a test has
 * to take one before it looks. CommonData and the GameState event are static and therefore shared
 * by whatever runs in the same process.
 */
#include "core/GameController.h"

#include <unistd.h>

#include <filesystem>

#include "core/GameDataManager.h"
#include "game/player/PlayerFixture.h"
#include "objectives/GiftControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/SettingsStore.h"

namespace playertest {
namespace {

using GameControllerTest = PlayerFixture;

TEST_F(GameControllerTest, ItCopiesTheLevelSettingsAndResetsTheCounters) {
    // Stale values on purpose: the checks for false and 0 further down then prove a reset, not a
    // lucky starting value.
    CommonData::isGuide = true;
    CommonData::CurrentEnemyNumber = 7;
    GameObject* soldier = engine.CreateGameObject("Soldier");
    soldier->SetTag("Player");
    GameObject* o = engine.CreateGameObject("GameController");
    // The fields are filled in while the object is inactive, because activation already reads
    // them. Instance, the level and the player are checked before any Step, so SetActive(true)
    // alone must have set them.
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
    // 79 kills stay one short of the goal; the single call after the checks is the 80th.
    for (int i = 0; i < 79; ++i) gc->SetEnemyDeadNumber();
    EXPECT_EQ(Count("win"), 0);
    EXPECT_FALSE(CommonData::isGameEnd);
    gc->SetEnemyDeadNumber();
    EXPECT_EQ(Count("win"), 1);
    EXPECT_TRUE(CommonData::isGameEnd);
    // Kills after the win (those the win itself causes) do not win again.
    for (int i = 0; i < 5; ++i) gc->SetEnemyDeadNumber();
    // 79 + 1 + 5 = 85: kills go on being counted and reported after the win, while the win stays
    // at one.
    EXPECT_EQ(gc->sceneEnemyNumber(), 85);
    EXPECT_EQ(Count("win"), 1);
    EXPECT_EQ(Count("kill"), 85);
    EXPECT_EQ(Time::timeScale(), 1) << "a win does not freeze the game";
}

TEST_F(GameControllerTest, OtherLevelsOnlyCountKills) {
    GameController* gc = MakeController(3);
    // 80 is the number that wins level 2, so reaching it here shows that the level matters and not
    // the count alone.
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
    // The steps still run at a time scale of 0, but game time must stand still, so an exact
    // comparison of the two floats is right here.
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
    // The addresses of these ints are the subscriber keys; their values are not used.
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
    // A and B are gone and the late subscriber has joined, which leaves one. The next raise
    // therefore leaves a at 1 and brings late from 0 to 1.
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
    // The template is ruled out by address and anything inactive by its flag, so what remains is
    // the spawned copy. A death at (3, 0, 4) puts it at (3, 0 + 1, 4).
    for (auto& obj : coin->scene()->objects())
        if (obj.get() != coin && obj->name.rfind("Coin", 0) == 0 && obj->activeSelf()) {
            EXPECT_EQ(obj->transform().position(), Vector3(3, 1, 4));
            ++found;
        }
    EXPECT_EQ(found, 1);
}

TEST_F(GameControllerTest, OnlyLevelTwoShowsItsKillsOfEightyOnTheMenu) {
    struct Case {
        int level;
        const char* goal;
        const char* shown;
    };
    // Level 3's menu leaves the counter as the scene set it.
    const Case cases[] = {{2, "80", "79"}, {3, "-", "-"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        CommonData::current_level = c.level;
        GameController* gc = MakeController(c.level, true);
        // The placeholders go in after the controller is made and before Start runs, so a dash
        // that survives proves that the controller did not write that text.
        menu->EnemyNumber->SetText("-");
        menu->EnemyNumberMax->SetText("-");
        Step();  // Start
        EXPECT_EQ(menu->EnemyNumberMax->text(), c.goal);
        // One kill short of 80, so level 2 shows its counter without the win setting in.
        for (int i = 0; i < 79; ++i) gc->SetEnemyDeadNumber();
        EXPECT_EQ(menu->EnemyNumber->text(), c.shown);
        EXPECT_EQ(Count("win"), 0);
    }
}

TEST_F(GameControllerTest, CoinsAndGiftRequestsGoToTheMenuAndTheDispenser) {
    GameController* gc = MakeController(1, true);
    GameObject* gifts = engine.CreateGameObject("Gifts");
    auto* dispenser = gifts->AddComponent<GiftControl>();
    gc->giftCon = dispenser;
    Step();
    // Two calls with 5 must show 10: the amount is added to the total, not put in its place, and
    // the coin tally goes up once per call.
    gc->SetGameCoins(5);
    gc->SetGameCoins(5);
    EXPECT_EQ(menu->GameCoinsText->text(), "10");
    EXPECT_EQ(Count("coins"), 2);

    dispenser->CancelInvoke();  // drop the level's first gift
    // With the earlier delayed call cancelled, a pending GiveGift can come from this request
    // alone.
    gc->CloneGift();
    EXPECT_TRUE(dispenser->IsInvoking("GiveGift"));
}

TEST_F(GameControllerTest, TheDeathAndCoinSoundsFollowTheSoundSwitch) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's settings, and
    // the removal that follows clears what an earlier run with the same id may have left.
    const fs::path dir =
        fs::temp_directory_path() / ("holdout-g6-controller-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::vector<std::string> warnings;
    engine.SetSettings(SettingsStore::Open(dir, warnings));
    GameController* gc = MakeController(1);
    gc->ZombieDeadAudio = engine.CreateGameObject("ZombieDead")->AddComponent<AudioSource>();
    gc->GetCoinAudio = engine.CreateGameObject("Coin")->AddComponent<AudioSource>();
    for (AudioSource* a : {gc->ZombieDeadAudio.get(), gc->GetCoinAudio.get()}) {
        a->playOnAwake = false;
        a->clip = AudioClip::Make("Sounds/Effect", 1.0f);
    }
    // 1 is the silent setting and 0 the audible one. The silent case has to come first: the clips
    // last 1 s and no time passes between the passes, so sources started under 0 would still be
    // playing when silence is checked.
    for (int sound : {1, 0}) {
        SCOPED_TRACE(sound);
        GameDataManager::SetSound(sound);
        gc->ZombieAudioPlay();
        gc->CoinAudioPlay();
        EXPECT_EQ(gc->ZombieDeadAudio->isPlaying(), sound == 0);
        EXPECT_EQ(gc->GetCoinAudio->isPlaying(), sound == 0);
    }
    // The engine lets go of the store before the directory under it is deleted.
    engine.SetSettings(nullptr);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace playertest

/*
 * Runs the in-level menu in a small built scene and checks panels, labels, sounds, stored progress
 * and the next scene. A test first stores settings and creates the ads it needs, then calls
 * MakeLevel, and then presses the menu's buttons by calling its methods. Much of the state is
 * global and outlives a scene: CommonData, the stored game data, the time scale and the static ad
 * and game events. Time passes in frames of a sixtieth of a second, so delays are checked just
 * before and just after they are due.
 */
#include <string>
#include <vector>

#include "ads/MobileAdsManager.h"
#include "core/GameController.h"
#include "core/GameDataManager.h"
#include "enemies/EnemyHealth.h"
#include "game/menus/MenuTestSupport.h"
#include "menus/GameMenu.h"
#include "objectives/LevelFourCarMove.h"
#include "objectives/TruckHealthFollow.h"
#include "objectives/WinSaveAirplane.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchStick.h"
#include "platform/services/ads/AdSimulator.h"
#include "platform/ui/UILabel.h"
#include "player/CameraFollow.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerFire.h"
#include "player/PlayerHealth.h"
#include "player/WeaponControl.h"

using namespace engine;
using game::CommonData;
using game::GameController;
using game::GameDataManager;
using game::GameMenu;
using game::MobileAdsManager;
using game::PlayerAnimator;
using game::PlayerHealth;

namespace {

struct GameMenuTest : menutest::MenuTest {
    GameObject *pause = nullptr, *win = nullptr, *lose = nullptr, *noCoin = nullptr,
               *title = nullptr, *musicOff = nullptr, *soundOff = nullptr, *killGroup = nullptr;
    UILabel *coins = nullptr, *kills = nullptr, *killsMax = nullptr;
    AudioSource* music = nullptr;
    TouchStick* left = nullptr;
    PlayerHealth* health = nullptr;
    GameController* controller = nullptr;
    GameMenu* menu = nullptr;

    // These events are static, so a subscriber left by one test would still be called in the next,
    // after the objects or locals it refers to have gone.
    void TearDown() override {
        MobileAdsManager::InterstitialClosed.Clear();
        MobileAdsManager::RewardAdClosed.Clear();
        GameController::GameState.Clear();
        menutest::MenuTest::TearDown();
    }

    // Starts hidden, so that a visible panel in a test means the menu has shown it.
    GameObject* Panel(const std::string& name, GameObject* ui) {
        GameObject* o = Make(name, ui);
        o->SetActive(false);
        return o;
    }
    // A level scene: the soldier, the level object with the controller and
    // the menu, and the menu's panels, labels, sources and move stick.
    void MakeLevel(int level) {
        GameObject* player = Make("Player");
        player->SetTag("Player");
        health = player->AddComponent<PlayerHealth>();
        GameObject* levelObject = Make("Level");
        controller = levelObject->AddComponent<GameController>();
        GameObject* ui = Make("LevelUI");
        pause = Panel("PausePanel", ui);
        win = Panel("WinPanel", ui);
        lose = Panel("LosePanel", ui);
        noCoin = Panel("NoCoinPanel", ui);
        title = Panel("Title", ui);
        musicOff = Panel("MusicOff", ui);
        soundOff = Panel("SoundOff", ui);
        coins = Make("Coins", ui)->AddComponent<UILabel>();
        killGroup = Make("Kills", ui);
        kills = Make("Number", killGroup)->AddComponent<UILabel>();
        killsMax = Make("Max", killGroup)->AddComponent<UILabel>();
        music = Make("Music", ui)->AddComponent<AudioSource>();
        // Keeps the source silent until the menu plays it, as the tests compare the complete list
        // of clips played.
        music->playOnAwake = false;
        music->loop = true;
        auto* click = Make("Click", ui)->AddComponent<AudioSource>();
        click->playOnAwake = false;
        click->clip = AudioClip::Make("Click", 0.1f);
        left = Make("LeftStick", ui)->AddComponent<TouchStick>();

        menu = levelObject->AddComponent<GameMenu>();
        menu->pausePanel = pause;
        menu->winPanel = win;
        menu->losePanel = lose;
        menu->noCoinPanel = noCoin;
        menu->Title = title;
        menu->MusicSprite = musicOff;
        menu->SoundSprite = soundOff;
        menu->GameCoinsText = coins;
        menu->EnemyNumber = kills;
        menu->EnemyNumberMax = killsMax;
        menu->AudioSet = music;
        menu->AudioSound = click;
        menu->leftControl = left;
        // Must be set before the frame below, in which the menu starts and picks its title, music
        // and kill counter by level.
        CommonData::current_level = level;
        Frames(1);
    }
    // The added half rounds to the nearest frame. Without it 1.4 s, which is 84 frames, could come
    // out as 83 through float error.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // Settings override single values of the ad simulator, and an empty text keeps its defaults.
    // The simulator is configured before the manager exists, so that the first loads already
    // follow them.
    MobileAdsManager* MakeAds(std::string_view settings = "") {
        ads::AdSimSettings sim;
        EXPECT_TRUE(sim.Apply(settings));
        ads::AdSimulator::Get().Configure(sim);
        auto* ads = Make("Ads")->AddComponent<MobileAdsManager>();
        Frames(90);  // every network and ad ready
        return ads;
    }
    // Puts the level in the state of a defeat before the lose panel opens: no health, game ended,
    // time stopped. Revival ads still run to their end in Seconds, although the time scale is 0.
    void Lose() {
        health->currentHealth = 0;
        CommonData::isGameEnd = true;
        Time::SetTimeScale(0);
        menu->GameLose();
    }
    int Count(const std::string& clip) const {
        int n = 0;
        for (const auto& c : ClipsPlayed()) n += c == clip;
        return n;
    }
};

TEST_F(GameMenuTest, ALevelShowsItsTitleAfterASecondAndAHalfAndPlayStartsWhenItGoes) {
    MakeLevel(3);
    // Play is held back while the title is due, and HideTitle releases it.
    EXPECT_TRUE(CommonData::isGameEnd);
    EXPECT_EQ(coins->text(), "0");
    EXPECT_FALSE(killGroup->activeSelf());  // the kill counter is level 2's
    EXPECT_EQ(ClipsPlayed(), std::vector<std::string>{"BackGroundAudio/Level3"});
    // The checks at 1.4 s and 1.6 s bracket the delay of 1.5 s.
    Seconds(1.4f);
    EXPECT_FALSE(title->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(title->activeSelf());
    int started = 0;
    // The callback refers to a local variable. TearDown clears the event before another test could
    // raise it.
    GameController::GameState.Subscribe(&started, [&] { ++started; });
    menu->HideTitle();
    EXPECT_FALSE(title->activeSelf());
    EXPECT_FALSE(CommonData::isGameEnd);
    EXPECT_TRUE(CommonData::isGameStart);
    EXPECT_EQ(started, 1);
}

TEST_F(GameMenuTest, TheTutorialHasNoTitleNorMusicAndItsEarlyPauseSwitchesOnlyTheMoveStick) {
    MakeLevel(0);
    // With no title to wait for, the tutorial is in play from its first frame.
    EXPECT_FALSE(CommonData::isGameEnd);
    EXPECT_TRUE(ClipsPlayed().empty());
    Seconds(2);
    EXPECT_FALSE(title->activeSelf());

    // At tutorial step 3 a pause turns off the move stick and leaves the input system as a whole
    // on. From the step set below, 4, it turns off all controls.
    GameDataManager::SetTutoral(3);
    menu->PausePanel();
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FALSE(left->enabled());
    EXPECT_TRUE(InputSystem::Get().controlsEnabled());
    menu->ContinueWhenPause();
    EXPECT_TRUE(left->enabled());

    GameDataManager::SetTutoral(4);
    menu->PausePanel();
    EXPECT_FALSE(left->enabled()) << "switching all off switches each stick off";
    EXPECT_FALSE(InputSystem::Get().controlsEnabled());
    menu->ContinueWhenPause();
    EXPECT_TRUE(left->enabled());
}

TEST_F(GameMenuTest, LevelFiveBorrowsLevelTwosMusicAtStart) {
    MakeLevel(5);
    EXPECT_EQ(ClipsPlayed(), std::vector<std::string>{"BackGroundAudio/Level2"});
}

TEST_F(GameMenuTest, MusicSwitchedOnLateInLevelFiveAsksForItsOwnNumber) {
    // A stored 1 means the music is off and 0 means it is on, as the check after the click shows.
    GameDataManager::SetMusic(1);
    MakeLevel(5);
    EXPECT_TRUE(ClipsPlayed().empty());
    // Puts the level into play at once, as HideTitle would, without waiting for the title.
    CommonData::isGameEnd = false;
    menu->PausePanel();
    EXPECT_TRUE(musicOff->activeSelf());
    menu->MusicBtnClick();
    // The start swaps in level 2's clip for level 5, while the switch builds the name from the
    // level number as it stands.
    EXPECT_EQ(Count("BackGroundAudio/Level5"), 1);
    EXPECT_EQ(GameDataManager::GetMusic(), 0);
    EXPECT_FALSE(musicOff->activeSelf());
    EXPECT_EQ(menu->StartMusic, 1);
}

TEST_F(GameMenuTest, PauseFreezesAndContinueResumesTheMusicWhereItWas) {
    MakeLevel(1);
    CommonData::isGameEnd = false;
    menu->PausePanel();
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_TRUE(CommonData::isGamePause);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(InputSystem::Get().controlsEnabled());
    menu->ContinueWhenPause();
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FALSE(CommonData::isGamePause);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(Count("BackGroundAudio/Level1"), 1);  // unpaused, not restarted
    // One click for the pause and one for the continue.
    EXPECT_EQ(Count("Click"), 2);
}

TEST_F(GameMenuTest, NoPauseAfterAWinOrOnTheLosePanel) {
    MakeLevel(1);
    CommonData::isGameEnd = false;
    // The win ends the game and so blocks the pause, though its panel is not up yet. The defeat
    // that follows blocks it as well.
    menu->GameWin();
    menu->PausePanel();
    EXPECT_FALSE(pause->activeSelf());
    Lose();
    menu->PausePanel();
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FALSE(CommonData::isGamePause);
}

TEST_F(GameMenuTest, TheFirstPauseWaitsForTheInterstitialAndTheSecondOpensAtOnce) {
    MobileAdsManager* ads = MakeAds("a.interstitial.length=0.5");
    MakeLevel(1);
    CommonData::isGameEnd = false;
    ASSERT_TRUE(ads->IsInterstitialReady());
    menu->PausePanel();
    EXPECT_FALSE(pause->activeSelf());
    // Remembers that this level has had its pause ad, so later pauses skip it.
    EXPECT_TRUE(menu->HaveShowAds);
    Seconds(0.3f);
    EXPECT_FALSE(pause->activeSelf());  // the ad is still on screen
    Seconds(0.6f);
    EXPECT_TRUE(pause->activeSelf());
    // The menu subscribes only for the one ad and must remove itself, or a later ad's end would
    // open the pause panel again.
    EXPECT_TRUE(MobileAdsManager::InterstitialClosed.empty());

    menu->ContinueWhenPause();
    // Gives the next ad time to load. The second pause then opens at once even though an ad is
    // ready, not for want of one.
    Seconds(1);
    ASSERT_TRUE(ads->IsInterstitialReady());
    menu->PausePanel();
    EXPECT_TRUE(pause->activeSelf());
}

TEST_F(GameMenuTest, APauseVideoOfNetworkBOpensThePanelWhenItEnds) {
    // A fill of 0 leaves network A without ads, so the pause has to turn to network B.
    MobileAdsManager* ads = MakeAds("a.fill=0,b.length=0.5");
    MakeLevel(1);
    CommonData::isGameEnd = false;
    ASSERT_TRUE(ads->IsVideoReady());
    menu->PausePanel();
    // Set while the video runs and cleared at its end, so that the menu can tell a pause video
    // from a revival video.
    EXPECT_TRUE(menu->VanduAdsPause);
    EXPECT_FALSE(pause->activeSelf());
    Seconds(1);
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FALSE(menu->VanduAdsPause);
    Seconds(1);
    EXPECT_TRUE(ads->IsVideoReady());  // loaded again after the show
}

// Stores coins, loses the level and pays for a revival, which costs 200. With 200 or more the
// soldier gets up and time runs again. With 199 nothing is taken, the game stays ended and time
// stays stopped. The lose panel closes either way, in the second case to make room for the no-coin
// panel.
void PaidRevival(GameMenuTest& t, int stored, bool revived, int left) {
    GameDataManager::AddCoin(stored);
    t.MakeLevel(4);
    t.Lose();
    t.menu->ContinueWhenLose();
    EXPECT_EQ(GameDataManager::GetCoin(), left);
    EXPECT_FALSE(t.lose->activeSelf());
    EXPECT_EQ(t.noCoin->activeSelf(), !revived);
    EXPECT_EQ(t.health->currentHealth > 0, revived);
    EXPECT_EQ(CommonData::isGameEnd, !revived);
    EXPECT_EQ(Time::timeScale(), revived ? 1 : 0);
    EXPECT_EQ(InputSystem::Get().controlsEnabled(), revived);
}

TEST_F(GameMenuTest, APaidRevivalWithExactlyTwoHundredCoinsLeavesNone) {
    PaidRevival(*this, 200, true, 0);
}
TEST_F(GameMenuTest, APaidRevivalWith199CoinsShowsTheNoCoinPanel) {
    PaidRevival(*this, 199, false, 199);
}
TEST_F(GameMenuTest, APaidRevivalTakesOnlyTwoHundred) {
    PaidRevival(*this, 450, true, 250);
}

// Plays a revival video of network B whose outcome is set by show. Of the three outcomes tested
// only a skipped video leaves the soldier down: a failed one revives him just as a watched one
// does.
void RevivalVideo(GameMenuTest& t, const std::string& show, bool revived) {
    MobileAdsManager* ads = t.MakeAds("b.length=0.5,b.rewardedVideoZone.show=" + show);
    t.MakeLevel(3);
    t.Lose();
    ASSERT_TRUE(ads->IsRewardedVideoReady());
    ASSERT_TRUE(ads->IsRewardedAdReady());  // network B is preferred all the same
    t.menu->WatchVedioWhenLose();
    EXPECT_TRUE(t.menu->VanduAdsRevivel);
    t.Seconds(1);
    EXPECT_FALSE(t.menu->VanduAdsRevivel);
    EXPECT_EQ(t.lose->activeSelf(), !revived);
    EXPECT_EQ(t.health->currentHealth > 0, revived);
    EXPECT_EQ(Time::timeScale(), revived ? 1 : 0);
    EXPECT_TRUE(ads->IsRewardedAdReady());  // network A's ad was not used
}

TEST_F(GameMenuTest, ASkippedRevivalVideoLeavesTheLosePanelUp) {
    RevivalVideo(*this, "skip:0.2", false);
}
TEST_F(GameMenuTest, AFailedRevivalVideoStillRevives) {
    RevivalVideo(*this, "fail", true);
}
TEST_F(GameMenuTest, AWatchedRevivalVideoRevives) {
    RevivalVideo(*this, "watch", true);
}

TEST_F(GameMenuTest, ANetworkARewardedAdRevivesWhenItCloses) {
    // Leaves only network A, whose ad is closed after 0.1 s of its 0.3 s, before it has run to its
    // end.
    MobileAdsManager* ads = MakeAds("b.fill=0,a.rewarded.length=0.3,a.rewarded.show=close:0.1");
    MakeLevel(2);
    Lose();
    ASSERT_TRUE(ads->IsRewardedAdReady());
    menu->WatchVedioWhenLose();
    // The revival waits for the ad to close, so the panel is still up right after the button.
    EXPECT_TRUE(lose->activeSelf());
    Seconds(0.6f);
    EXPECT_FALSE(lose->activeSelf());  // revived whether or not the reward was earned
    EXPECT_GT(health->currentHealth, 0);
    // The menu has to drop its subscription, or the next rewarded ad to close would revive again.
    EXPECT_TRUE(MobileAdsManager::RewardAdClosed.empty());
}

TEST_F(GameMenuTest, WithoutAnAdTheVideoButtonDoesNothing) {
    // MakeAds isn't called, so the scene has no ad manager and the button must cope with that.
    MakeLevel(3);
    Lose();
    menu->WatchVedioWhenLose();
    Seconds(1);
    EXPECT_TRUE(lose->activeSelf());
    EXPECT_EQ(health->currentHealth, 0);
}

TEST_F(GameMenuTest, WinningTheHighestUnlockedLevelUnlocksTheNextAndReplayLoadsItAgain) {
    // The stored level equals the one played, which makes this win count as progress.
    GameDataManager::SetLevel(3);
    MakeLevel(3);
    menu->HideTitle();
    menu->SetGameCoins(5);
    menu->SetGameCoins(5);
    menu->GameWin();
    EXPECT_TRUE(CommonData::isGameEnd);
    EXPECT_EQ(Count("BackGroundAudio/Win"), 1);
    // The panel is due 4 s after the win, between the checks at 3.9 s and 4.1 s. Coins and the
    // unlocked level are settled together with it, so leaving earlier would bank nothing.
    Seconds(3.9f);
    EXPECT_FALSE(win->activeSelf());
    EXPECT_EQ(GameDataManager::GetCoin(), 0);  // banked only with the panel
    Seconds(0.2f);
    EXPECT_TRUE(win->activeSelf());
    EXPECT_EQ(GameDataManager::GetCoin(), 10);
    EXPECT_EQ(GameDataManager::GetLevel(), 4);
    EXPECT_EQ(CommonData::current_level, 4);
    EXPECT_TRUE(CommonData::CanShowRate);

    menu->ReSumeWhenWin();
    // The win has already moved current_level on to 4, so a replay must step it back to 3 before
    // loading.
    EXPECT_EQ(CommonData::current_level, 3);
    EXPECT_FALSE(CommonData::isGameEnd);
    Frames(1);
    EXPECT_EQ(ActiveScene(), "Loading");
}

TEST_F(GameMenuTest, TheWinHidesTheGunAndMovesTheCameraAndTheWinPanelShowsTheGunAgain) {
    MakeLevel(3);
    GameObject* gun = Make("Gun");
    auto* fire = Make("Weapons")->AddComponent<game::PlayerFire>();
    fire->weapons.emplace_back(gun->AddComponent<game::WeaponControl>());
    // Selects the only weapon in the list, the one the win has to hide.
    CommonData::CurrentWeapon = 0;
    GameObject* camera = Make("Camera");
    auto* clips = camera->AddComponent<Animation>();
    // With automatic play off, a running clip proves that the win started it. Its length of 10 s
    // keeps it running well past the check.
    clips->playAutomatically = false;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "CameraMove";
    clip->length = 10;
    clips->clips.push_back(clip);
    auto* follow = camera->AddComponent<game::CameraFollow>();
    follow->moveTOtarget = clips;
    menu->weaponControl = fire;
    menu->CameraSet = follow;
    // Lets the new components start before the win makes use of them.
    Frames(1);

    menu->GameWin();
    EXPECT_FALSE(gun->activeSelf());
    EXPECT_TRUE(clips->IsPlaying("CameraMove"));
    EXPECT_FALSE(InputSystem::Get().controlsEnabled());
    Seconds(4.1f);
    EXPECT_TRUE(win->activeSelf());
    EXPECT_TRUE(gun->activeSelf());
}

TEST_F(GameMenuTest, WinningALowerLevelUnlocksNothing) {
    // Level 2 lies below the stored 5, so neither the stored level nor current_level may move.
    GameDataManager::SetLevel(5);
    MakeLevel(2);
    menu->GameWin();
    Seconds(4.1f);
    EXPECT_TRUE(win->activeSelf());
    EXPECT_EQ(GameDataManager::GetLevel(), 5);
    EXPECT_EQ(CommonData::current_level, 2);
}

TEST_F(GameMenuTest, CoinsAndKillsShowOnTheirLabelsAndCoinsAreTraced) {
    MakeLevel(2);
    EXPECT_TRUE(killGroup->activeSelf());
    menu->setEnemyState(80);
    EXPECT_EQ(killsMax->text(), "80");
    menu->SetEnemyNumberLabel(7);
    EXPECT_EQ(kills->text(), "7");
    menu->SetGameCoins(5);
    menu->SetGameCoins(5);
    EXPECT_EQ(coins->text(), "10");
    const auto events = Events("coins");
    ASSERT_EQ(events.size(), 2u);
    // The trace carries the running total and not the coins just added, hence 5 and then 10.
    EXPECT_EQ(events[0]["total"], 5);
    EXPECT_EQ(events[1]["total"], 10);
}

TEST_F(GameMenuTest, TheSoundSwitchClicksOnlyWhenSwitchedOn) {
    MakeLevel(1);
    // The click obeys the new setting: switching off is silent, and switching on is heard. As with
    // the music, a stored 1 means off.
    menu->SoundBtnClick();  // off
    EXPECT_TRUE(soundOff->activeSelf());
    EXPECT_EQ(GameDataManager::GetSound(), 1);
    EXPECT_EQ(Count("Click"), 0);
    menu->SoundBtnClick();  // on
    EXPECT_FALSE(soundOff->activeSelf());
    EXPECT_EQ(Count("Click"), 1);
}

// Leaves a paused level by the given button. The pause has set the time scale to 0, and each way
// out must set it back to 1, or the next scene would start frozen. The level number must stay 3 so
// that Loading can open the same level again.
void Leave(GameMenuTest& t, void (GameMenu::*leave)(), const std::string& scene) {
    t.MakeLevel(3);
    CommonData::isGameEnd = false;
    t.menu->PausePanel();
    (t.menu->*leave)();
    EXPECT_EQ(Time::timeScale(), 1);
    t.Frames(1);
    EXPECT_EQ(t.ActiveScene(), scene);
    EXPECT_EQ(CommonData::current_level, 3);
}

TEST_F(GameMenuTest, RestartFromThePauseGoesThroughLoading) {
    Leave(*this, &GameMenu::ResumeWhenPause, "Loading");
}
TEST_F(GameMenuTest, ExitGoesToTheLevelSelect) {
    Leave(*this, &GameMenu::ExitGameScene, "MenuScene");
}
TEST_F(GameMenuTest, NextFromTheWinPanelGoesToTheLevelSelect) {
    Leave(*this, &GameMenu::NextLevelWhenWin, "MenuScene");
}

TEST_F(GameMenuTest, TheShareTextNamesTheHighestUnlockedLevel) {
    CommonData::apdroidAppUrl = "market://details?id=com.example.holdout";
    // Differs from the level played, 2, so that the text shows which of the two numbers it uses.
    GameDataManager::SetLevel(6);
    MakeLevel(2);
    menu->ShareButton();
    ASSERT_EQ(shares->shared.size(), 1u);
    EXPECT_EQ(shares->shared[0].subject, "Share to Friends");
    EXPECT_EQ(shares->shared[0].chooserTitle, "Share via...");
    EXPECT_EQ(shares->shared[0].text,
              "I found a Cool Bubble Game,the link is market://details?id=com.example.holdout, I "
              "was on 6 Stage. Wish play with you.Come join me!");
}

// Wins the given level and compares the model's forward direction 0.2 s later. The other tests win
// without a playerAni, so GameWin must also work with none set.
void SoldierTurn(GameMenuTest& t, int level, const Vector3& facing) {
    t.MakeLevel(level);
    GameObject* model = t.Make("SoldierModel");
    t.menu->playerAni = model->AddComponent<PlayerAnimator>();
    t.menu->GameWin();
    t.Seconds(0.2f);
    const Vector3 forward = model->transform().rotation() * Vector3(0, 0, 1);
    // For a half turn x is the sensitive value: 0.02 allows a little over one degree off the exact
    // direction. For a quarter turn z plays that part.
    EXPECT_NEAR(forward.x, facing.x, 0.02f);
    EXPECT_NEAR(forward.z, facing.z, 0.02f);
}

TEST_F(GameMenuTest, AtAWinTheSoldierTurnsNearlyAboutToTheCamera) {
    SoldierTurn(*this, 3, {0, 0, -1});
}
TEST_F(GameMenuTest, AtALevelSevenWinTheSoldierTurnsAQuarter) {
    SoldierTurn(*this, 7, {1, 0, 0});
}

TEST_F(GameMenuTest, TheWinShowsAnInterstitialAfterTwoSeconds) {
    // The ad lasts 5 s, so it is still on screen at the last check. A short one could have closed
    // and been replaced by a newly loaded ad, which would count as ready again.
    MobileAdsManager* ads = MakeAds("a.interstitial.length=5");
    MakeLevel(1);
    ASSERT_TRUE(ads->IsInterstitialReady());
    menu->GameWin();
    Seconds(1.9f);
    EXPECT_TRUE(ads->IsInterstitialReady());
    Seconds(0.2f);
    EXPECT_FALSE(ads->IsInterstitialReady());                   // shown, used up
    EXPECT_TRUE(MobileAdsManager::InterstitialClosed.empty());  // nobody waits for it
}

// The level's vehicle ("Truck": the level-4 car and the level-7 truck on
// one object, to show which of them a revival picks) and the aeroplane,
// all of them wrecked.
struct Vehicles {
    game::LevelFourCarMove* car = nullptr;
    game::TruckHealthFollow* truck = nullptr;
    game::WinSaveAirplane* airplane = nullptr;
};
Vehicles MakeWreckedVehicles(GameMenuTest& t) {
    Vehicles v;
    GameObject* vehicle = t.Make("Vehicle");
    vehicle->SetTag("Truck");
    v.car = vehicle->AddComponent<game::LevelFourCarMove>();
    v.truck = vehicle->AddComponent<game::TruckHealthFollow>();
    GameObject* airplane = t.Make("Airplane");
    airplane->SetTag("AirPlane");
    v.airplane = airplane->AddComponent<game::WinSaveAirplane>();
    v.car->bloodMax = v.truck->bloodMax = v.airplane->bloodMax = 300;
    // The components start in this frame with their maximum already set. The current values are
    // zeroed only afterwards, so that nothing done at the start can fill them again.
    t.Frames(1);
    v.car->current = v.truck->current = v.airplane->current = 0;
    return v;
}

TEST_F(GameMenuTest, AVideoRevivalRevivesWhatWasLostInEachLevel) {
    // One defeat and what a video revival should give back. In levels 4 and 7 inTruck chooses
    // between the vehicle and the soldier. In level 6 the aeroplane is always restored, and the
    // soldier only if he is down. Level 3 ignores the flag.
    struct Case {
        int level;
        bool inTruck;
        int soldierBefore, soldierAfter;
        bool car, truck, airplane;  // revived
    };
    const Case cases[] = {
        {4, true, 0, 0, true, false, false},      // in the car: the car, not the soldier
        {4, false, 0, 100, false, false, false},  // on foot: the soldier
        {7, true, 0, 0, false, true, false},      // riding the truck: the truck
        {7, false, 0, 100, false, false, false},
        {6, false, 40, 40, false, false, true},  // the aeroplane; a standing soldier as he is
        {6, false, 0, 100, false, false, true},  // ... and a downed one revived
        {3, true, 0, 100, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " in truck " << c.inTruck
                                        << " soldier " << c.soldierBefore);
        // Resets the base fixture for every case, while the loop's end destroys the scene objects.
        // Both are needed, as lookups by name or tag must find only the current case's objects.
        menutest::MenuTest::TearDown();
        menutest::MenuTest::SetUp();
        MakeLevel(c.level);
        const Vehicles v = MakeWreckedVehicles(*this);
        CommonData::isInTruck = c.inTruck;
        Lose();
        // Lose has set the health to 0, so the case's own value has to follow it.
        health->currentHealth = c.soldierBefore;
        // Called directly, without an ad, as only the revival itself matters here.
        menu->ResumeAfterVideo();
        EXPECT_EQ(health->currentHealth, c.soldierAfter);
        // 300 is bloodMax, so a revived vehicle is restored in full and any other stays at 0.
        EXPECT_EQ(v.car->current, c.car ? 300 : 0);
        EXPECT_EQ(v.truck->current, c.truck ? 300 : 0);
        EXPECT_EQ(v.airplane->current, c.airplane ? 300 : 0);
        EXPECT_FALSE(lose->activeSelf());
        EXPECT_FALSE(CommonData::isGameEnd);
        EXPECT_EQ(Time::timeScale(), 1);
        // A name that isn't found gives null and is skipped. The frame after the loop lets the
        // destruction finish before the next case builds its scene.
        for (GameObject* o :
             {GameObject::Find("Player"), GameObject::Find("Level"), GameObject::Find("LevelUI"),
              GameObject::Find("Vehicle"), GameObject::Find("Airplane")})
            if (o) Destroy(o);
        Frames(1);
    }
}

TEST_F(GameMenuTest, APaidRevivalInTheEscortLevelsLeavesTheVehicleWrecked) {
    for (int level : {4, 6, 7}) {
        SCOPED_TRACE(level);
        menutest::MenuTest::TearDown();
        menutest::MenuTest::SetUp();
        GameDataManager::AddCoin(200);
        MakeLevel(level);
        const Vehicles v = MakeWreckedVehicles(*this);
        // True in levels 4 and 7, where a video would restore the vehicle and leave the soldier
        // down. The paid revival must do the reverse.
        CommonData::isInTruck = level != 6;
        Lose();
        menu->ContinueWhenLose();
        EXPECT_EQ(health->currentHealth, 100);
        EXPECT_EQ(v.car->current, 0);
        EXPECT_EQ(v.truck->current, 0);
        EXPECT_EQ(v.airplane->current, 0);
        for (GameObject* o :
             {GameObject::Find("Player"), GameObject::Find("Level"), GameObject::Find("LevelUI"),
              GameObject::Find("Vehicle"), GameObject::Find("Airplane")})
            if (o) Destroy(o);
        Frames(1);
    }
}

TEST_F(GameMenuTest, EveryRevivalDealsEachZombieTwoHundred) {
    GameDataManager::AddCoin(200);
    MakeLevel(3);
    std::vector<game::EnemyHealth*> zombies;
    for (int i = 0; i < 2; ++i) {
        GameObject* zombie = Make("Zombie" + std::to_string(i));
        zombie->SetTag("Enemy");
        // Stays inactive until startingHealth is set, so that the zombie wakes with 350 and not
        // with its default.
        zombie->SetActive(false);
        auto* h = zombie->AddComponent<game::EnemyHealth>();
        h->startingHealth = 350;
        zombie->SetActive(true);
        zombies.push_back(h);
    }
    Lose();
    menu->ContinueWhenLose();
    // 350 - 200 = 150. The starting health lies above 200 so that the zombies survive and the
    // exact damage can be read.
    for (game::EnemyHealth* h : zombies) EXPECT_EQ(h->currentHealth, 150);
}

}  // namespace

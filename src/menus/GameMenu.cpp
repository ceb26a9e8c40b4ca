/*
 * Runs a level's title, pause, win, lose and continue panels, with their music, counters and ads.
 * Start resets the shared play state and schedules the title, and HideTitle opens play. Pausing,
 * winning and losing each switch the controls off, and the button methods resume play or load
 * another scene. Where an ad comes first, the pause panel or revival waits for its callback, and
 * the VanduAds flags tell the shared show callbacks which request they answer. Play state is kept
 * in CommonData, while settings, coins and progress go through GameDataManager.
 */
#include "menus/GameMenu.h"

#include <string_view>
#include <vector>

#include "ads/MobileAdsManager.h"
#include "core/CommonData.h"
#include "core/GameController.h"
#include "core/GameDataManager.h"
#include "enemies/EnemyHealth.h"
#include "objectives/LevelFourCarMove.h"
#include "objectives/TruckHealthFollow.h"
#include "objectives/WinSaveAirplane.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchStick.h"
#include "platform/services/Services.h"
#include "platform/services/ads/netB/NetworkB.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UILabel.h"
#include "player/CameraFollow.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerFire.h"
#include "player/PlayerHealth.h"

namespace game {

namespace netB = engine::ads::netB;

namespace {

constexpr const char* kVideoZone = "defaultZone";
constexpr const char* kRewardedZone = "rewardedVideoZone";

// An unset panel is skipped, so a scene may leave out one it does not use.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Switches a marker only when it differs from the setting.
void ShowIf(const engine::Ref<engine::GameObject>& marker, bool shown) {
    if (marker && marker->activeSelf() != shown) marker->SetActive(shown);
}

void SetAllControls(bool on) {
    engine::InputSystem::Get().SetControlsEnabled(on);
}

std::shared_ptr<engine::AudioClip> LoadClip(const std::string& path) {
    auto clip = engine::Engine::Get().resources().Load<engine::AudioClip>(path);
    return clip ? *clip : nullptr;  // a missing clip leaves the source silent
}

// The component on the first active object with `tag`; none if either is missing.
template <class T>
T* TaggedComponent(std::string_view tag) {
    engine::GameObject* object = engine::GameObject::FindWithTag(tag);
    return object ? object->GetComponent<T>() : nullptr;
}

// Looked up afresh on each call; null when the controller, the player or the component is missing,
// so callers must check.
PlayerHealth* PlayersHealth() {
    GameController* controller = GameController::Instance.get();
    if (!controller || !controller->player) return nullptr;
    return controller->player->gameObject().GetComponent<PlayerHealth>();
}

}  // namespace

// ----- level start -----

void GameMenu::Start() {
    InitData();
    // In both settings 0 means on and any other value off. MusicState must be read before
    // SetAudioState, which decides by it.
    MusicState = GameDataManager::GetMusic();
    SoundState = GameDataManager::GetSound();
    // Must come before SetAudioState, which may set it to 1. Cleared afterwards, it would make the
    // pause code treat playing music as never started.
    StartMusic = 0;
    SetAudioState();
    Invoke("ShowTitle", 1.5f);
}

void GameMenu::InitData() {
    if (CommonData::current_level != 0) {
        if (GameCoinsText) GameCoinsText->SetText("0");
        // Play waits for the title. A level left in play (the tutorial's
        // last text, the pause panel's exit) must not carry into this one.
        CommonData::isGameEnd = true;
    } else {
        CommonData::isGameEnd = false;  // the tutorial has no title to wait for
    }
    // The kill counter group shows in level 2 only.
    if (CommonData::current_level == 2 && EnemyNumber) {
        EnemyNumber->SetText("0");
    } else if (EnemyNumber && EnemyNumber->transform().parent()) {
        EnemyNumber->transform().parent()->gameObject().SetActive(false);
    }
    // Kept apart because GameWinTwo may raise current_level; ReSumeWhenWin uses this copy to
    // replay the same level.
    levelCurrent = CommonData::current_level;
    // A flag left set by an earlier level would make ResumeAfterVideo revive a vehicle instead of
    // the soldier.
    CommonData::isInTruck = false;
    CommonData::CanShowRate = false;
}

void GameMenu::PlayLevelClip(int levelNumber) {
    if (!AudioSet) return;
    AudioSet->clip = LoadClip("BackGroundAudio/Level" + std::to_string(levelNumber));
    // Records that playback was begun, even if the clip was missing and the source is silent. From
    // then on the music is paused and unpaused, not started again.
    StartMusic = 1;
    AudioSet->Play();
}

void GameMenu::SetAudioState() {
    // The tutorial gets no music from here, nor does a level entered with music switched off;
    // MusicBtnClick can start the latter later.
    if (MusicState != 0 || CommonData::current_level == 0) return;
    // Level 5 shares level 2's music.
    const int n = CommonData::current_level == 5 ? 2 : CommonData::current_level;
    PlayLevelClip(n);
}

void GameMenu::ShowTitle() {
    if (CommonData::current_level != 0) SetShown(Title, true);
}

void GameMenu::HideTitle() {
    SetShown(Title, false);
    // Ends the wait that InitData began. It is cleared before GameStart, so that whatever
    // GameStart sets going finds play open.
    CommonData::isGameEnd = false;
    SetAllControls(true);
    if (GameController* controller = GameController::Instance.get()) controller->GameStart();
}

void GameMenu::OnDestroy() {
    // The subscribed callbacks capture this menu, so one left behind when the scene closes during
    // an ad would call into a destroyed object.
    MobileAdsManager::InterstitialClosed.Unsubscribe(this);
    MobileAdsManager::RewardAdClosed.Unsubscribe(this);
}

// ----- counters -----

void GameMenu::SetGameCoins(int number) {
    // A running total for this level: with 30 held, a call with 5 shows 35. The saved coins are
    // not touched here.
    GameCoins += number;
    if (GameCoinsText) GameCoinsText->SetText(std::to_string(GameCoins));
    engine::Trace::Get().Emit("coins", {{"total", GameCoins}});
}

void GameMenu::setEnemyState(int maxNumber) {
    if (EnemyNumber) EnemyNumber->SetText("0");
    if (EnemyNumberMax) EnemyNumberMax->SetText(std::to_string(maxNumber));
}

void GameMenu::SetEnemyNumberLabel(int number) {
    if (EnemyNumber) EnemyNumber->SetText(std::to_string(number));
}

// ----- sound and music -----

void GameMenu::ClickButtonSound() {
    if (SoundState == 0 && AudioSound) AudioSound->Play();
}

void GameMenu::MusicBtnClick() {
    if (MusicState != 0) {
        // The marker is an off sign: hidden when music comes on, shown when it goes off.
        ShowIf(MusicSprite, false);
        GameDataManager::SetMusic(0);
        MusicState = 0;
        // Music that never started starts now, with the level's own number.
        if (StartMusic == 0 && CommonData::current_level != 0) {
            PlayLevelClip(CommonData::current_level);
        } else if (StartMusic == 1 && AudioSet) {
            AudioSet->UnPause();
        }
    } else {
        ShowIf(MusicSprite, true);
        GameDataManager::SetMusic(1);
        MusicState = 1;
        // Paused rather than stopped, with StartMusic left at 1, so switching music back on
        // continues the track from the same place.
        if (StartMusic == 1 && AudioSet) AudioSet->Pause();
    }
    ClickButtonSound();
}

void GameMenu::SoundBtnClick() {
    const int value = SoundState != 0 ? 0 : 1;
    ShowIf(SoundSprite, value == 1);
    GameDataManager::SetSound(value);
    SoundState = value;
    ClickButtonSound();  // heard only when sound was just switched on
}

// ----- pause -----

void GameMenu::SwitchControlsForPause(bool on) {
    // Early in the tutorial the aim stick is the lesson: only the move stick is switched.
    if (CommonData::current_level != 0 || GameDataManager::GetTutoral() > 3) {
        SetAllControls(on);
    } else if (leftControl) {
        // The aim stick keeps whatever state the tutorial gave it, on pausing and on continuing
        // alike.
        leftControl->SetEnabled(on);
    }
}

void GameMenu::PausePanel() {
    // In a level with a title the flag is also set until HideTitle, so the pause button does
    // nothing before play opens.
    if (CommonData::isGameEnd) return;  // a won or lost level cannot be paused
    MobileAdsManager* ads = MobileAdsManager::Instance.get();
    // At most one pause ad is asked for in the life of this menu, as nothing here clears
    // HaveShowAds. If no ad is ready it stays false, and the next pause tries again.
    if (!HaveShowAds && ads) {
        if (ads->IsInterstitialReady()) {
            HaveShowAds = true;
            // Subscribed before the ad is shown, so that its closing cannot be missed.
            MobileAdsManager::InterstitialClosed.Subscribe(this, [this] { PauseAdsCall(); });
            ads->ShowInterstitial();
            return;  // the panel opens when the interstitial closes
        }
        if (ads->IsVideoReady()) {
            HaveShowAds = true;
            // Set before Show, because a callback that came during the call would otherwise find
            // no request and leave the panel closed.
            VanduAdsPause = true;
            netB::Show(kVideoZone, this);
            return;  // the panel opens from the show callbacks
        }
    }
    PauseCall();
}

void GameMenu::PauseAdsCall() {
    // Serves one closing only. The win ad closes through the same event, and a subscription left
    // in place would open the pause panel over the win.
    MobileAdsManager::InterstitialClosed.Unsubscribe(this);
    PauseCall();
}

void GameMenu::PauseCall() {
    SwitchControlsForPause(false);
    ClickButtonSound();
    CommonData::isGamePause = true;
    // The scale belongs to the engine, not to this menu, so each way out of the panel has to set
    // it back to 1, including those that load another scene.
    engine::Time::SetTimeScale(0);
    SetShown(pausePanel, true);
    // The markers are matched to the settings at each opening, whatever state the scene left them
    // in.
    ShowIf(MusicSprite, MusicState != 0);
    ShowIf(SoundSprite, SoundState != 0);
    if (MusicState == 0 && StartMusic == 1 && AudioSet) AudioSet->Pause();
}

void GameMenu::ContinueWhenPause() {
    ClickButtonSound();
    SwitchControlsForPause(true);
    CommonData::isGamePause = false;
    engine::Time::SetTimeScale(1);
    SetShown(pausePanel, false);
    // Tests the setting as it is now, so music switched off inside the panel stays silent after
    // continuing.
    if (MusicState == 0 && StartMusic == 1 && AudioSet) AudioSet->UnPause();
}

void GameMenu::ResumeWhenPause() {
    CommonData::isGamePause = false;
    engine::Time::SetTimeScale(1);
    SetShown(pausePanel, false);
    // current_level is left as it is, so the level being played is the one still selected when the
    // next scene loads.
    engine::SceneManager::LoadScene("Loading");
}

void GameMenu::ExitGameScene() {
    CommonData::isGamePause = false;
    engine::Time::SetTimeScale(1);
    engine::SceneManager::LoadScene("MenuScene");
}

void GameMenu::ReSumeWhenLose() {
    CommonData::isGamePause = false;
    engine::Time::SetTimeScale(1);
    SetShown(pausePanel, false);
}

// ----- win -----

void GameMenu::GameWin() {
    // 1. Win music.
    if (MusicState == 0 && StartMusic == 1 && CommonData::current_level != 0 && AudioSet) {
        // Takes the place of the level track on the same source, and only if that track had been
        // started and music is on.
        AudioSet->clip = LoadClip("BackGroundAudio/Win");
        AudioSet->Play();
        StartMusic = 1;
    }
    // 2. Stop play.
    CommonData::isGameEnd = true;
    if (weaponControl) weaponControl->HideCurrentGun(false);
    SetAllControls(false);
    // 3. Turn the soldier to the camera.
    if (playerAni) {
        engine::Transform& model = playerAni->transform();
        if (CommonData::current_level == 7) {
            // Adds 90 degrees about the world's vertical to the present heading over 0.1 s; in the
            // other levels the turn is immediate.
            engine::Tweens::Rotate(model, {0, 90, 0}, {.duration = 0.1f},
                                   engine::RotateMode::WorldAxisAdd);
        } else {
            // Writing -140 into the quaternion's y and normalising: in effect
            // nearly a half turn about the vertical.
            const engine::Quaternion q = model.localRotation();
            // No other component exceeds 1, so -140 swamps them and the old heading hardly
            // matters. From w 1 and y 0, normalising gives about w 0.007 and y -1, a turn of
            // roughly 179 degrees.
            model.SetLocalRotation(glm::normalize(engine::Quaternion(q.w, q.x, -140.0f, q.z)));
        }
    }
    // 4. Camera and victory pose.
    if (CameraSet) CameraSet->CameraMove(CommonData::current_level, true);
    if (playerAni) playerAni->GameWin();
    // 5. The ad, then the panel.
    Invoke("WinAds", 2);
    // Both delays count from here, so the panel comes 2 s after the ad is asked for, whether or
    // not one was ready.
    Invoke("GameWinTwo", 4);
}

void GameMenu::WinAds() {
    MobileAdsManager* ads = MobileAdsManager::Instance.get();
    // Nothing subscribes to the closing here: the win panel is already scheduled and does not wait
    // for the ad.
    if (ads && ads->IsInterstitialReady()) {
        ads->ShowInterstitial();
    } else if (ads && ads->IsVideoReady()) {
        VanduAdsWin = true;
        netB::Show(kVideoZone, this);
    }
}

void GameMenu::GameWinTwo() {
    // The level's coins are banked only by a win.
    GameDataManager::AddCoin(GameCoins);
    if (weaponControl) weaponControl->HideCurrentGun(true);
    SetShown(winPanel, true);
    // Only a win at the saved level moves progress on. With 4 saved, winning 4 makes both numbers
    // 5, while winning 2 again changes neither.
    if (CommonData::current_level == GameDataManager::GetLevel()) {
        GameDataManager::SetLevel(CommonData::current_level + 1);
        CommonData::current_level += 1;
    }
    CommonData::CanShowRate = true;
}

void GameMenu::ReSumeWhenWin() {
    CommonData::isGameEnd = false;
    SetShown(winPanel, false);
    // After a first win of level 4 current_level is already 5; levelCurrent still holds 4, so the
    // same level is loaded again.
    CommonData::current_level = levelCurrent;
    engine::SceneManager::LoadScene("Loading");
}

void GameMenu::NextLevelWhenWin() {
    engine::Time::SetTimeScale(1);
    // Goes by way of the menu, with current_level keeping the number GameWinTwo left in it.
    engine::SceneManager::LoadScene("MenuScene");
}

// ----- lose and continue -----

void GameMenu::GameLose() {
    SetShown(losePanel, true);
    // Switched on again by AniAfterResume, where both the paid and the video way of continuing
    // end.
    SetAllControls(false);
}

void GameMenu::ContinueWhenLose() {
    ClickButtonSound();
    // Compares the saved coins, not those collected in this level, which are not banked until a
    // win. Having exactly kRevivalCost is enough.
    if (GameDataManager::GetCoin() < kRevivalCost) {
        SetShown(losePanel, false);
        SetShown(noCoinPanel, true);
        return;
    }
    GameDataManager::AddCoin(-kRevivalCost);
    SetShown(losePanel, false);
    if (PlayerHealth* health = PlayersHealth()) health->Revival();
    AniAfterResume();
}

void GameMenu::WatchVedioWhenLose() {
    ClickButtonSound();
    MobileAdsManager* ads = MobileAdsManager::Instance.get();
    // Network B's rewarded video is preferred and the other rewarded ad is the fallback. If
    // neither is ready the button only clicks and the open panel stays.
    if (ads && ads->IsRewardedVideoReady()) {
        VanduAdsRevivel = true;
        netB::Show(kRewardedZone, this);
    } else if (ads && ads->IsRewardedAdReady()) {
        MobileAdsManager::RewardAdClosed.Subscribe(this, [this] { AdsCall(); });
        ads->ShowRewardedAd();
    }
}

void GameMenu::AdsCall() {
    // Used once, like the pause subscription, so that a later rewarded ad does not run this
    // revival again.
    MobileAdsManager::RewardAdClosed.Unsubscribe(this);
    ResumeAfterVideo();
}

void GameMenu::ResumeAfterVideo() {
    // The video can be asked for from either panel, since ContinueWhenLose swaps the lose panel
    // for the no-coin one when money is short.
    if (losePanel && losePanel->activeSelf())
        losePanel->SetActive(false);
    else
        SetShown(noCoinPanel, false);
    // While riding, the level was lost with the vehicle: it is revived
    // instead of the soldier. In level 6 the aeroplane always is, and the
    // soldier too if he is down.
    const int level = CommonData::current_level;
    if (level == 4 && CommonData::isInTruck) {
        // If no active object has the tag, nothing is revived, but AniAfterResume below still
        // reopens play.
        if (auto* car = TaggedComponent<LevelFourCarMove>("Truck")) car->Revival();
    } else if (level == 7 && CommonData::isInTruck) {
        if (auto* truck = TaggedComponent<TruckHealthFollow>("Truck")) truck->Revival();
    } else if (level == 6) {
        if (auto* airplane = TaggedComponent<WinSaveAirplane>("AirPlane")) airplane->Revival();
        PlayerHealth* health = PlayersHealth();
        if (health && health->currentHealth <= 0) health->Revival();
    } else if (PlayerHealth* health = PlayersHealth()) {
        health->Revival();
    }
    AniAfterResume();
}

void GameMenu::AniAfterResume() {
    CommonData::isGameEnd = false;
    engine::Time::SetTimeScale(1);
    // Damage may despawn or destroy zombies: gather them first, re-check each.
    std::vector<engine::GameObject*> found;
    engine::GameObject::FindGameObjectsWithTag("Enemy", found);
    std::vector<engine::Ref<EnemyHealth>> zombies;
    for (engine::GameObject* o : found)
        if (EnemyHealth* h = o->GetComponent<EnemyHealth>()) zombies.emplace_back(h);
    // Clears the zombies around the revived player. 200 is twice the default starting health of
    // 100, so one with that default dies, while one given more than 200 is only hurt. Those
    // already dying ignore the hit.
    for (const engine::Ref<EnemyHealth>& zombie : zombies)
        if (zombie) zombie->TakeDamage(200, engine::Vector3(0));
    SetAllControls(true);
}

// ----- network B's show callbacks -----

void GameMenu::OnShowFailed(const std::string& placementId, netB::ShowError error,
                            const std::string& message) {
    engine::Log::Info("GameMenu: show failed [", netB::ToString(error), "]: ", message);
    // The placement is loaded again after a failure as well as after a finished show, so that a
    // later request can find a video ready.
    if (MobileAdsManager* ads = MobileAdsManager::Instance.get()) ads->ReloadVanduAds(placementId);
    if (VanduAdsRevivel) ResumeAfterVideo();  // a failed revival video still revives
    // Without this a failed ad would swallow the press on the pause button, as PausePanel has
    // already returned.
    if (VanduAdsPause) PauseCall();
    // Cleared only after the tests above have read them. A flag left set would make a later show's
    // callback answer the wrong request.
    VanduAdsPause = false;
    VanduAdsRevivel = false;
    VanduAdsWin = false;
}

void GameMenu::OnShowStarted(const std::string& placementId) {
    // Only logged: the request flags stay set until the show ends or fails.
    engine::Log::Info("GameMenu: show started ", placementId);
}

void GameMenu::OnShowClicked(const std::string& placementId) {
    engine::Log::Info("GameMenu: show clicked ", placementId);
}

void GameMenu::OnShowEnded(const std::string& placementId, netB::ShowResult result) {
    if (MobileAdsManager* ads = MobileAdsManager::Instance.get()) ads->ReloadVanduAds(placementId);
    engine::Log::Info("GameMenu: show ", netB::ToString(result), " ", placementId);
    // A skipped revival video does not revive: the lose panel stays.
    if (result == netB::ShowResult::Completed && VanduAdsRevivel) ResumeAfterVideo();
    // Opens after a skipped video too, because the player asked for a pause, not a reward.
    if (VanduAdsPause) PauseCall();
    VanduAdsPause = false;
    VanduAdsRevivel = false;
    VanduAdsWin = false;
}

// ----- share -----

std::string GameMenu::ShareText() {
    // Reports saved progress, not the level being played: replaying level 2 with 5 saved shares 5.
    return "I found a Cool Bubble Game,the link is " + CommonData::apdroidAppUrl + ", I was on " +
           std::to_string(GameDataManager::GetLevel()) + " Stage. Wish play with you.Come join me!";
}

void GameMenu::ShareButton() {
    ClickButtonSound();
    engine::Services::Share("Share to Friends", ShareText(), "Share via...");
}

HOLDOUT_COMPONENT(GameMenu) {
    t.base<engine::Behaviour>();
    t.field("pausePanel", &GameMenu::pausePanel);
    t.field("MusicSprite", &GameMenu::MusicSprite);
    t.field("SoundSprite", &GameMenu::SoundSprite);
    t.field("AudioSet", &GameMenu::AudioSet);
    t.field("AudioSound", &GameMenu::AudioSound);
    t.field("winPanel", &GameMenu::winPanel);
    t.field("scoreLabel", &GameMenu::scoreLabel);
    t.field("losePanel", &GameMenu::losePanel);
    t.field("noCoinPanel", &GameMenu::noCoinPanel);
    t.field("Title", &GameMenu::Title);
    t.field("GameCoinsText", &GameMenu::GameCoinsText);
    t.field("EnemyNumber", &GameMenu::EnemyNumber);
    t.field("EnemyNumberMax", &GameMenu::EnemyNumberMax);
    t.field("playerAni", &GameMenu::playerAni);
    t.field("weaponControl", &GameMenu::weaponControl);
    t.field("CameraSet", &GameMenu::CameraSet);
    t.field("leftControl", &GameMenu::leftControl);
    t.field("rightControl", &GameMenu::rightControl);
    // Names bound here are what the delayed calls look up: Invoke passes ShowTitle, WinAds and
    // GameWinTwo as strings, so renaming one of them means changing its string as well.
    t.method("GameWin", &GameMenu::GameWin);
    t.method("GameLose", &GameMenu::GameLose);
    t.method("SetGameCoins", &GameMenu::SetGameCoins);
    t.method("setEnemyState", &GameMenu::setEnemyState);
    t.method("SetEnemyNumberLabel", &GameMenu::SetEnemyNumberLabel);
    t.method("HideTitle", &GameMenu::HideTitle);
    t.method("PausePanel", &GameMenu::PausePanel);
    t.method("ContinueWhenPause", &GameMenu::ContinueWhenPause);
    t.method("ResumeWhenPause", &GameMenu::ResumeWhenPause);
    t.method("ExitGameScene", &GameMenu::ExitGameScene);
    t.method("ContinueWhenLose", &GameMenu::ContinueWhenLose);
    t.method("WatchVedioWhenLose", &GameMenu::WatchVedioWhenLose);
    t.method("ReSumeWhenLose", &GameMenu::ReSumeWhenLose);
    t.method("ReSumeWhenWin", &GameMenu::ReSumeWhenWin);
    t.method("NextLevelWhenWin", &GameMenu::NextLevelWhenWin);
    t.method("MusicBtnClick", &GameMenu::MusicBtnClick);
    t.method("SoundBtnClick", &GameMenu::SoundBtnClick);
    t.method("ShareButton", &GameMenu::ShareButton);
    t.method("InitData", &GameMenu::InitData);
    t.method("SetAudioState", &GameMenu::SetAudioState);
    t.method("ShowTitle", &GameMenu::ShowTitle);
    t.method("PauseCall", &GameMenu::PauseCall);
    t.method("PauseAdsCall", &GameMenu::PauseAdsCall);
    t.method("ClickButtonSound", &GameMenu::ClickButtonSound);
    t.method("AniAfterResume", &GameMenu::AniAfterResume);
    t.method("AdsCall", &GameMenu::AdsCall);
    t.method("ResumeAfterVideo", &GameMenu::ResumeAfterVideo);
    t.method("WinAds", &GameMenu::WinAds);
    t.method("GameWinTwo", &GameMenu::GameWinTwo);
}

}  // namespace game

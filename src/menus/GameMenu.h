#pragma once
// The user interface and flow of a level scene: the title, the music and
// sound toggles, the pause panel, the win sequence, the lose panel with its
// two ways to continue (200 stored coins or a rewarded video), the share
// button, the coin and kill counters, and the scene changes out of a level.
// It sits on the level controller's object, which forwards the level's
// events to it (GameWin, GameLose, SetGameCoins, ...).
//
// It is network B's show listener for the videos it asks for itself; network
// A's closes reach it only through MobileAdsManager's events.
//
// Lifetime: one visit of a level scene; a restart or replay makes a new one.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/services/ads/netB/Listeners.h"

namespace engine {
class GameObject;
class AudioSource;
class UILabel;
class TouchStick;
}  // namespace engine

namespace game {

class PlayerAnimator;
class PlayerFire;
class CameraFollow;

class GameMenu : public engine::Behaviour, public engine::ads::netB::ShowListener {
  public:
    // Set in the scene.
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<engine::GameObject> MusicSprite;  // shown while music is off
    engine::Ref<engine::GameObject> SoundSprite;  // shown while sound effects are off
    engine::Ref<engine::AudioSource> AudioSet;    // the background music
    engine::Ref<engine::AudioSource> AudioSound;  // the button click
    int MusicState = 0;                           // stored "Music": 0 on, else off
    int SoundState = 0;                           // stored "Sound": 0 on, else off
    engine::Ref<engine::GameObject> winPanel;
    engine::Ref<engine::UILabel> scoreLabel;
    engine::Ref<engine::GameObject> losePanel;
    engine::Ref<engine::GameObject> noCoinPanel;
    engine::Ref<engine::GameObject> Title;
    engine::Ref<engine::UILabel> GameCoinsText;
    engine::Ref<engine::UILabel> EnemyNumber;  // may be absent
    engine::Ref<engine::UILabel> EnemyNumberMax;
    engine::Ref<PlayerAnimator> playerAni;
    engine::Ref<PlayerFire> weaponControl;
    engine::Ref<CameraFollow> CameraSet;
    engine::Ref<engine::TouchStick> leftControl;
    engine::Ref<engine::TouchStick> rightControl;

    int GameCoins = 0;   // coins picked up in this level
    int StartMusic = 0;  // 1 once a clip was put on AudioSet and started
    int levelCurrent = 0;
    bool HaveShowAds = false;
    bool VanduAdsPause = false;
    bool VanduAdsRevivel = false;
    bool VanduAdsWin = false;

    // Coins a paid revival costs.
    static constexpr int kRevivalCost = 200;

    // Called by the level controller.
    void GameWin();
    void GameLose();
    // Adds `number` to the level's coins and shows the total (traced as "coins").
    void SetGameCoins(int number);
    void setEnemyState(int maxNumber);
    void SetEnemyNumberLabel(int number);

    // Bound to controls and animations in the scene.
    void HideTitle();
    void PausePanel();
    void ContinueWhenPause();
    void ResumeWhenPause();
    void ExitGameScene();
    void ContinueWhenLose();
    void WatchVedioWhenLose();
    void ReSumeWhenLose();
    void ReSumeWhenWin();
    void NextLevelWhenWin();
    void MusicBtnClick();
    void SoundBtnClick();
    void ShareButton();

    // Network B's show listener.
    void OnShowFailed(const std::string& placementId, engine::ads::netB::ShowError error,
                      const std::string& message) override;
    void OnShowStarted(const std::string& placementId) override;
    void OnShowClicked(const std::string& placementId) override;
    void OnShowEnded(const std::string& placementId, engine::ads::netB::ShowResult result) override;

    void Start() override;
    void OnDestroy() override;

    // Steps; public so that delayed calls and the registry can name them.
    void InitData();
    void SetAudioState();
    void ShowTitle();
    void PauseCall();
    void PauseAdsCall();
    void ClickButtonSound();
    void AniAfterResume();
    void AdsCall();
    void ResumeAfterVideo();
    void WinAds();
    void GameWinTwo();

    // The share sheet's text, naming the highest unlocked level.
    static std::string ShareText();

  private:
    // Switches the on-screen controls by the pause rule: all of them, or only
    // the move stick during the early tutorial.
    void SwitchControlsForPause(bool on);
    void PlayLevelClip(int levelNumber);
};

}  // namespace game

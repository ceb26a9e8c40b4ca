#pragma once
// The level select "MenuScene": the coin balance, the row of level buttons
// (locks, stars, centred on the level most likely played next), the choice
// of a level through "Loading", the way back to the start scene, the bottom
// banner, the rate prompt after certain wins and the more-games panel.
//
// Lifetime: one visit of the scene.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {
class GameObject;
class AudioSource;
class UIPanel;
class UIButton;
class UISprite;
class UILabel;
class BoxCollider;
}  // namespace engine

namespace game {

class MainMenu : public engine::Behaviour {
  public:
    // Set in the scene.
    engine::Ref<engine::AudioSource> AudioSet;    // the menu music
    engine::Ref<engine::AudioSource> AudioSound;  // the button click
    // Entry n - 1 is the lock over level n's button.
    std::vector<engine::Ref<engine::GameObject>> LockSprite;
    // Three stars per level in level order: 3(n - 1) .. 3(n - 1) + 2 are level n's.
    std::vector<engine::Ref<engine::GameObject>> LevelStar;
    // Page indicator of the more-games list: entry k is lit while page k shows (four).
    std::vector<engine::Ref<engine::GameObject>> ScrollBarTag;
    engine::Ref<engine::UIPanel> scrollViewPanel;  // only its clip offset is read
    engine::Ref<engine::UIPanel> Panel_Buttons;    // holds the level buttons
    engine::Ref<engine::GameObject> Panel_Rate;
    engine::Ref<engine::GameObject> Panel_More;
    engine::Ref<engine::UIButton> moreButton;
    engine::Ref<engine::UISprite> moreButtonSprite;
    engine::Ref<engine::UILabel> CoinText;
    // Off while the more-games panel is open.
    engine::Ref<engine::BoxCollider> CenterCollider;
    // Candidate pictures of the more-games button, by sprite name.
    std::vector<std::string> MoreSprites;

    engine::Vector3 vecSet{0, 0, 0};  // the position centring gives Panel_Buttons
    int UnlockLevel = 0;              // the highest unlocked level, read at start
    bool IsPanelMoreShow = false;
    int ShowTag = -1;    // the page now indicated
    int UpShowTag = -1;  // the page indicated before

    // UI units between two level buttons in the row.
    static constexpr int kButtonSpacing = 230;

    // Bound to controls in the scene. A level number or link index that is
    // not a decimal integer (or a link index out of range) logs a warning
    // and does nothing.
    void SelectLevel(const std::string& number);
    void BackToStart();
    void Rate_me();
    void Close_Rate_me();
    void OpenMore();
    void CloseMore();
    void MoreGameLink(const std::string& linkNumber);
    void ClickGoogleButton();

    void Start() override;
    // The page indicator, while the more-games panel is open.
    void Update() override;

    void SetAudio();
    void SetLevelStar();
    void SetCurrentLevelCenter();
    void SetRatePrompt();
    void SetMoreButton();
    void ClickButtonSound();

    // The page of the more-games list for a clip offset x.
    static int PageOf(float clipOffsetX);
};

}  // namespace game

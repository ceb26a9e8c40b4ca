/*
 * Runs the level-select menu: it paints stored progress on the scene once at start, then reacts to
 * button presses. Start reads the highest unlocked level into UnlockLevel, which the lock, star
 * and centring steps and the later SelectLevel check all rely on. Choosing a level hands its
 * number to the loading scene through CommonData::current_level. The rating and more-games panels
 * hide the banner while they are up, and their close handlers bring it back. Per-frame work
 * happens only while the more-games panel is open, to keep its page markers in step with the
 * scroll position.
 */
#include "menus/MainMenu.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "ads/MobileAdsManager.h"
#include "core/CommonData.h"
#include "core/GameDataManager.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/Services.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISprite.h"

namespace game {

namespace {

// The whole text as a decimal integer, or nothing.
std::optional<int> ParseDecimal(const std::string& text) {
    // from_chars skips no blanks and takes no plus sign, and the check on ptr refuses trailing
    // characters, so "12" gives 12 while " 12", "12a" and a number too large for int give nothing.
    // "-3" does parse, which is why callers test for negatives themselves.
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

void ShowBottomBanner() {
    if (MobileAdsManager* ads = MobileAdsManager::Instance.get())
        ads->ShowBannerAds(MobileAdsManager::TextAnchor::LowerCenter);
}

void HideBanners() {
    if (MobileAdsManager* ads = MobileAdsManager::Instance.get()) ads->HideBannerAds();
}

}  // namespace

// The order matters: UnlockLevel must be set before SetLevelStar and SetCurrentLevelCenter read
// it, and the banner is requested before SetRatePrompt, which may hide it again.
void MainMenu::Start() {
    ShowBottomBanner();
    if (CoinText) CoinText->SetText(std::to_string(GameDataManager::GetCoin()));
    UnlockLevel = GameDataManager::GetLevel();
    SetAudio();
    SetLevelStar();
    SetCurrentLevelCenter();
    SetRatePrompt();
    // -1 matches no page, so the first Update with the more-games panel open sees a change and
    // lights a marker.
    ShowTag = -1;
    UpShowTag = -1;
    SetMoreButton();
}

void MainMenu::SetAudio() {
    if (!AudioSet) return;
    if (GameDataManager::GetMusic() == 0)
        AudioSet->Play();
    else if (AudioSet->isPlaying())
        AudioSet->Stop();
}

// LevelStar is a flat list with three entries per level. Level 2 with two stars lights indices 3
// and 4. The size checks let UnlockLevel run past the objects set in the scene.
void MainMenu::SetLevelStar() {
    for (int n = 1; n <= UnlockLevel; ++n) {
        const auto lock = static_cast<std::size_t>(n - 1);
        if (lock < LockSprite.size() && LockSprite[lock]) LockSprite[lock]->SetActive(false);
        const int stars = std::min(GameDataManager::GetLevelStar(n), 3);
        for (int k = 0; k < stars; ++k) {
            const auto star = static_cast<std::size_t>(3 * (n - 1) + k);
            if (star < LevelStar.size() && LevelStar[star]) LevelStar[star]->SetActive(true);
        }
    }
}

void MainMenu::SetCurrentLevelCenter() {
    // The first visit since the game started centres on the highest unlocked
    // level, later ones on the level last chosen (or the next after a first win).
    int n = CommonData::current_level;
    if (CommonData::FirstEnterGame) {
        CommonData::FirstEnterGame = false;
        n = UnlockLevel;
    }
    // Moves the button row left by one spacing per level after the first: level 3 gives x = -2 *
    // kButtonSpacing, while levels 0 and 1 both give 0. The clip offset takes the opposite sign on
    // both axes to cancel the panel's move, so the two must change together.
    vecSet =
        engine::Vector3(static_cast<float>(std::max(n - 1, 0) * -kButtonSpacing), -28.0f, 0.0f);
    if (Panel_Buttons) {
        Panel_Buttons->transform().SetLocalPosition(vecSet);
        Panel_Buttons->SetClipOffset(engine::Vector2(-vecSet.x, -vecSet.y));
    }
}

void MainMenu::SetRatePrompt() {
    if (GameDataManager::RateIsComplete() != 0 || !CommonData::CanShowRate) return;
    // Asked once per stage: after the first wins that unlock levels 2, 4, 6 and 8.
    const int level = CommonData::current_level;
    if (level != 2 && level != 4 && level != 6 && level != 8) return;
    // The stored value is the last stage asked, so 4 blocks 2 and 4 but still lets 6 through. It
    // is saved before the panel shows, so closing without rating also uses up the stage.
    if (GameDataManager::RateGet() >= level) return;
    GameDataManager::RateSet(level);
    HideBanners();
    if (Panel_Rate) Panel_Rate->SetActive(true);
}

void MainMenu::SetMoreButton() {
    if (MoreSprites.empty()) return;
    // The upper bound is excluded, so k is a valid index; the early return keeps the range from
    // being empty.
    const int k = engine::Random::Range(0, static_cast<int>(MoreSprites.size()));
    const std::string& name = MoreSprites[static_cast<std::size_t>(k)];
    if (moreButtonSprite) moreButtonSprite->SetSpriteName(name);
    if (moreButton) {
        // Every state set here gets the same sprite, so hovering or pressing does not swap the
        // picked picture for another.
        moreButton->SetHoverSprite(name);
        moreButton->SetNormalSprite(name);
        moreButton->SetPressedSprite(name);
    }
}

int MainMenu::PageOf(float x) {
    if (x < 300) return 0;
    if (x > 300 && x < 760) return 1;
    if (x > 760 && x < 1280) return 2;
    return 3;  // from 1280 up, and exactly at 300 or 760
}

// Going from page 0 to page 1 sets UpShowTag to 0 and ShowTag to 1, lights marker 1, then dims
// marker 0 in the same call and levels the two tags, so later frames do nothing until the page
// changes.
void MainMenu::Update() {
    if (!IsPanelMoreShow || !scrollViewPanel) return;
    const int p = PageOf(scrollViewPanel->clipOffset().x);
    if (p != ShowTag) {
        UpShowTag = ShowTag;
        ShowTag = p;
        const auto lit = static_cast<std::size_t>(p);
        if (lit < ScrollBarTag.size() && ScrollBarTag[lit]) ScrollBarTag[lit]->SetActive(true);
    }
    if (UpShowTag != ShowTag) {
        const auto dim = static_cast<std::size_t>(UpShowTag);
        // UpShowTag is still -1 on the first pass and dim has then wrapped to a huge index, so
        // these tests must come before ScrollBarTag[dim].
        if (UpShowTag >= 0 && UpShowTag <= 3 && dim < ScrollBarTag.size() && ScrollBarTag[dim] &&
            ScrollBarTag[dim]->activeSelf())
            ScrollBarTag[dim]->SetActive(false);
        UpShowTag = ShowTag;
    }
}

void MainMenu::SelectLevel(const std::string& number) {
    ClickButtonSound();
    const std::optional<int> n = ParseDecimal(number);
    // A button bound with a bad argument is a scene fault: say so, load nothing.
    if (!n || *n < 0) {
        engine::Log::Warn("SelectLevel: '", number, "' is not a level number");
        return;
    }
    if (*n > UnlockLevel) return;  // a locked level
    HideBanners();
    // Must be set before the load, because the loading scene builds the level's scene name from
    // it. Level 0 passes the checks above too.
    CommonData::current_level = *n;
    engine::SceneManager::LoadScene("Loading");
}

void MainMenu::BackToStart() {
    ClickButtonSound();
    HideBanners();
    engine::SceneManager::LoadScene("StartScene");
}

void MainMenu::Rate_me() {
    ClickButtonSound();
    engine::Services::OpenURL(CommonData::apdroidAppUrl);
    // Completion is recorded as soon as the link is opened, whatever the player does there, and it
    // ends further prompts. The panel stays up until Close_Rate_me.
    GameDataManager::RateComplete();
}

void MainMenu::Close_Rate_me() {
    ClickButtonSound();
    if (Panel_Rate) Panel_Rate->SetActive(false);
    ShowBottomBanner();
}

void MainMenu::OpenMore() {
    HideBanners();
    IsPanelMoreShow = true;
    ClickButtonSound();
    if (Panel_More) Panel_More->SetActive(true);
    // CenterCollider is off exactly while this panel is open; CloseMore turns it back on.
    if (CenterCollider) CenterCollider->SetEnabled(false);
}

void MainMenu::CloseMore() {
    IsPanelMoreShow = false;
    ClickButtonSound();
    if (Panel_More) Panel_More->SetActive(false);
    if (CenterCollider) CenterCollider->SetEnabled(true);
    ShowBottomBanner();
}

// Takes an index counted from 0 as text; anything unparsable or out of range is logged and opens
// nothing.
void MainMenu::MoreGameLink(const std::string& linkNumber) {
    const std::optional<int> k = ParseDecimal(linkNumber);
    if (!k || *k < 0 || *k >= static_cast<int>(CommonData::moreGameUrl.size())) {
        engine::Log::Warn("MoreGameLink: '", linkNumber, "' is not an index into the ",
                          CommonData::moreGameUrl.size(), " more-game links");
        return;
    }
    engine::Services::OpenURL(CommonData::moreGameUrl[static_cast<std::size_t>(*k)]);
}

void MainMenu::ClickGoogleButton() {
    ClickButtonSound();
}

void MainMenu::ClickButtonSound() {
    // A stored 0 means sound is on, as with the music setting in SetAudio.
    if (GameDataManager::GetSound() == 0 && AudioSound) AudioSound->Play();
}

// The strings are the names the registry knows these members by, so renaming a C++ member does not
// change them. SelectLevel and MoreGameLink take their argument as text, hence the parsing above.
HOLDOUT_COMPONENT(MainMenu) {
    t.base<engine::Behaviour>();
    t.field("AudioSet", &MainMenu::AudioSet);
    t.field("AudioSound", &MainMenu::AudioSound);
    t.field("LockSprite", &MainMenu::LockSprite);
    t.field("LevelStar", &MainMenu::LevelStar);
    t.field("ScrollBarTag", &MainMenu::ScrollBarTag);
    t.field("scrollViewPanel", &MainMenu::scrollViewPanel);
    t.field("Panel_Buttons", &MainMenu::Panel_Buttons);
    t.field("Panel_Rate", &MainMenu::Panel_Rate);
    t.field("Panel_More", &MainMenu::Panel_More);
    t.field("moreButton", &MainMenu::moreButton);
    t.field("moreButtonSprite", &MainMenu::moreButtonSprite);
    t.field("CoinText", &MainMenu::CoinText);
    t.field("CenterCollider", &MainMenu::CenterCollider);
    t.field("MoreSprites", &MainMenu::MoreSprites);
    t.method("SelectLevel", &MainMenu::SelectLevel);
    t.method("BackToStart", &MainMenu::BackToStart);
    t.method("Rate_me", &MainMenu::Rate_me);
    t.method("Close_Rate_me", &MainMenu::Close_Rate_me);
    t.method("OpenMore", &MainMenu::OpenMore);
    t.method("CloseMore", &MainMenu::CloseMore);
    t.method("MoreGameLink", &MainMenu::MoreGameLink);
    t.method("ClickGoogleButton", &MainMenu::ClickGoogleButton);
    t.method("SetAudio", &MainMenu::SetAudio);
    t.method("SetLevelStar", &MainMenu::SetLevelStar);
    t.method("SetCurrentLevelCenter", &MainMenu::SetCurrentLevelCenter);
    t.method("SetRatePrompt", &MainMenu::SetRatePrompt);
    t.method("SetMoreButton", &MainMenu::SetMoreButton);
    t.method("ClickButtonSound", &MainMenu::ClickButtonSound);
}

}  // namespace game

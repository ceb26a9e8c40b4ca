/*
 * Runs the ads of two networks behind one component that survives scene changes. Awake loads the
 * settings and starts both networks; network A's completion requests the bottom banner, an
 * interstitial and a rewarded ad, while network B's loads its two placements. Network A events
 * pass through OnMain to handlers on the main thread, and the two close handlers only set a flag
 * that Update turns into a static event for the game. Network B reports straight to the listener
 * methods, which keep a ready flag per placement. Either kind of ad can stand before a scene
 * change, with NextSceneName holding the target until the ad ends.
 */
#include "ads/MobileAdsManager.h"

#include <algorithm>
#include <utility>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/Services.h"
#include "platform/services/ads/AdsConfig.h"
#include "platform/services/ads/netA/Banner.h"
#include "platform/services/ads/netA/Interstitial.h"
#include "platform/services/ads/netA/MainThread.h"
#include "platform/services/ads/netA/NetworkA.h"
#include "platform/services/ads/netA/RewardedAd.h"
#include "platform/services/ads/netB/NetworkB.h"

namespace game {

using engine::Log;
namespace netA = engine::ads::netA;
namespace netB = engine::ads::netB;

// Static, so subscriptions belong to no single manager and outlast a scene change; a subscriber
// has to leave through Unsubscribe with the owner pointer it joined with.
MobileAdsManager::Event MobileAdsManager::InterstitialClosed;
MobileAdsManager::Event MobileAdsManager::RewardAdClosed;

// ----- Event -----

void MobileAdsManager::Event::Subscribe(const void* owner, EventHandler handler) {
    // Nothing is checked for duplicates: an owner that subscribes twice gets two entries with
    // different ids and is called twice per Raise. Ids only grow, which is what lets Raise tell an
    // old entry from a new one of the same owner.
    handlers_.push_back({nextId_++, owner, std::move(handler)});
}

void MobileAdsManager::Event::Unsubscribe(const void* owner) {
    // Takes out every entry of the owner, not just the latest, and does nothing if there is none.
    std::erase_if(handlers_, [owner](const Entry& e) { return e.owner == owner; });
}

void MobileAdsManager::Event::Raise() {
    // Handlers unsubscribe themselves while they run, so walk a snapshot and
    // skip whoever left meanwhile.
    const auto snapshot = handlers_;
    // A handler added during the walk is not in the snapshot and waits for the next Raise. The
    // match is by id, not owner: if entry 3 leaves and its owner joins again as entry 7, the old
    // handler is skipped and the new one is not run in this pass.
    for (const Entry& entry : snapshot) {
        const bool stillThere = std::any_of(handlers_.begin(), handlers_.end(),
                                            [&](const Entry& e) { return e.id == entry.id; });
        if (stillThere) entry.handler();
    }
}

// ----- creation -----

template <class... Args>
std::function<void(Args...)> MobileAdsManager::OnMain(void (MobileAdsManager::*handler)(Args...)) {
    // The network calls on its worker thread; the handlers read game time
    // and touch ad objects, so they run on the main thread, and not at all
    // once the manager is gone. The handle is only resolved on the main thread.
    engine::Ref<MobileAdsManager> self(this);
    // The arguments are stored by value (std::decay_t drops the reference), since something like a
    // const AdError& may be gone by the time the posted task runs. Each subscription in this class
    // goes through here, so the handlers need no locks among themselves.
    return [self, handler](Args... args) {
        netA::MainThread::Post([self, handler, ... copies = std::decay_t<Args>(args)]() {
            if (MobileAdsManager* m = self.get()) (m->*handler)(copies...);
        });
    };
}

void MobileAdsManager::Awake() {
    // 1. A scene that holds a manager was loaded again: keep the first one.
    ++liveCount_;
    // Remembers that this object is in liveCount_, so that OnDestroy takes back exactly what Awake
    // added.
    counted_ = true;
    // With one manager alive, a second makes the count 2 and leaves here, before Instance, the
    // settings or the networks are touched. Its OnDestroy brings the count back to 1.
    if (liveCount_ >= 2) {
        engine::Destroy(&gameObject());
        return;
    }
    // 2. Keep alive across scene changes.
    engine::DontDestroyOnLoad(&gameObject());
    Instance = this;
    // Has to come before both networks start: the configuration below reads childDirected and
    // testDeviceId, and InitVanduAds reads gameId and testMode.
    LoadSettings();
    // 3. Network A: request configuration, then initialisation.
    netA::RequestConfiguration configuration;
    configuration.childDirected = childDirected;
    configuration.testDeviceIds = {std::string(netA::kEmulatorDevice), testDeviceId};
    // Set ahead of Initialize so that the child-directed flag and the test devices already hold
    // when the network starts.
    netA::SetRequestConfiguration(configuration);
    netA::Initialize(OnMain(&MobileAdsManager::HandleInitCompleteAction));
    // 4. Network B.
    InitVanduAds();
}

void MobileAdsManager::LoadSettings() {
    // If the settings can't be read, a warning is logged and the members keep the values they had;
    // start-up goes on.
    auto config = engine::ads::AdsConfig::LoadFromContent(engine::Engine::Get().content());
    if (!config) {
        Log::Warn("ads settings: ", config.error());
        return;
    }
    // An ad id already set on the component wins and the config only fills empty ones. The four
    // values after these are overwritten whatever they held.
    if (BannerId.empty()) BannerId = config->bannerId;
    if (InterstitalId.empty()) InterstitalId = config->interstitialId;
    if (RewardAdId.empty()) RewardAdId = config->rewardedId;
    gameId = config->gameId;
    testDeviceId = config->testDeviceId;
    childDirected = config->childDirected;
    testMode = config->testMode;
}

void MobileAdsManager::OnDestroy() {
    // Clearing counted_ as well keeps a second call from lowering the count twice.
    if (counted_) --liveCount_;
    counted_ = false;
    // A duplicate that is being destroyed must leave Instance alone, as it points to the first
    // manager.
    if (Instance.get() == this) Instance.reset();
    // Ad objects still under way must not call back into a dead manager.
    if (bannerViewTop) bannerViewTop->Destroy();
    if (bannerViewDown) bannerViewDown->Destroy();
    if (interstitial) interstitial->Destroy();
    if (rewardedAd) rewardedAd->Destroy();
}

bool MobileAdsManager::IsCanRequestAds() {
    // Uses the device's local date. False only on days 12 to 16 of one fixed month, both ends
    // included: days 11 and 17 of that month give true. Requests and ready checks ask this first,
    // so on those days the callers take their no-ad path.
    const engine::CalendarDate date = engine::Services::LocalDate();
    return !(date.year == 2022 && date.month == 4 && date.day >= 12 && date.day <= 16);
}

void MobileAdsManager::HandleInitCompleteAction(const netA::InitStatus&) {
    // Already on the main thread (posted by OnMain), in the update after
    // the network reported.
    AdsInitComplete = true;
    // AdsInitComplete must be set before these calls, as each returns at once without it. The top
    // banner is not fetched here; ShowBannerAds requests it on first use.
    RequestBannerDown();
    RequestInterstitial();
    RequestRewardedAd();
}

void MobileAdsManager::InitVanduAds() {
    // Passes this as the listener, so the outcome comes back through OnInitialized or
    // OnInitFailed. If the network is already initialised, the call does nothing.
    if (IsCanRequestAds() && !netB::IsInitialized()) netB::Initialize(gameId, testMode, this);
}

netA::Request MobileAdsManager::CreateAdRequest() {
    return netA::Request{};
}

// ----- per-frame hand-off -----

void MobileAdsManager::Update() {
    // The close handlers set these flags and the game's handlers run from here, inside the normal
    // frame update. Each flag is cleared before its event is raised, so one set again by a handler
    // is kept for the next frame rather than wiped.
    if (IsInterstitialClosed) {
        IsInterstitialClosed = false;
        if (!InterstitialClosed.empty()) InterstitialClosed.Raise();
    }
    if (IsRewardAdClosed) {
        IsRewardAdClosed = false;
        if (!RewardAdClosed.empty()) RewardAdClosed.Raise();
    }
}

// ----- network B -----

void MobileAdsManager::OnInitialized() {
    Log::Info("Init Success");
    // Both placements are loaded up front; OnLoaded marks each one ready when it arrives.
    LoadVanduRewardedAd();
    LoadVanduNonRewardedAd();
}

void MobileAdsManager::OnInitFailed(netB::InitializationError error, const std::string& message) {
    Log::Info("Init Failed: [", netB::ToString(error), "]: ", message);
}

void MobileAdsManager::LoadVanduRewardedAd() {
    netB::Load(RewardedVideoPlacement, this);
    Log::Info("LoadRewardedAd");
}

void MobileAdsManager::LoadVanduNonRewardedAd() {
    netB::Load(VideoPlacement, this);
    Log::Info("LoadNonRewardedAd");
}

void MobileAdsManager::OnLoaded(const std::string& placementId) {
    Log::Info("Load Success: ", placementId);
    // A placement name that matches neither member changes no flag.
    if (placementId == VideoPlacement) IsVanduAdsReady = true;
    if (placementId == RewardedVideoPlacement) IsVanduRewardAdsReady = true;
}

void MobileAdsManager::OnLoadFailed(const std::string& placementId, netB::LoadError error,
                                    const std::string& message) {
    // The ready flag stays false and no retry starts here; another load needs a call to
    // ReloadVanduAds or one of the load methods.
    Log::Info("Load Failed: [", netB::ToString(error), ":", placementId, "] ", message);
}

void MobileAdsManager::ReloadVanduAds(const std::string& placementId) {
    // Drops the ready flag before loading, so the ready checks answer false until OnLoaded reports
    // the new ad. Any other placement name is ignored.
    if (placementId == VideoPlacement) {
        IsVanduAdsReady = false;
        netB::Load(VideoPlacement, this);
    } else if (placementId == RewardedVideoPlacement) {
        IsVanduRewardAdsReady = false;
        netB::Load(RewardedVideoPlacement, this);
    }
}

bool MobileAdsManager::IsVideoReady() const {
    return IsCanRequestAds() && IsVanduAdsReady;
}

bool MobileAdsManager::IsRewardedVideoReady() const {
    return IsCanRequestAds() && IsVanduRewardAdsReady;
}

bool MobileAdsManager::IsCanShowReward() const {
    // True if either network has a rewarded ad; the caller still has to pick ShowRewardedAd or
    // ShowVanduRewardedAd to match.
    return (IsCanRequestAds() && rewardedAd && rewardedAd->IsLoaded()) ||
           (IsCanRequestAds() && IsVanduRewardAdsReady);
}

void MobileAdsManager::ShowVanduRewardedAd() {
    netB::Show(RewardedVideoPlacement, this);
}

void MobileAdsManager::ShowVanduNonRewardedAd() {
    netB::Show(VideoPlacement, this);
}

void MobileAdsManager::OnShowFailed(const std::string& placementId, netB::ShowError error,
                                    const std::string& message) {
    Log::Info("OnVanduAdsShowFailure: [", netB::ToString(error), "]: ", message);
    ReloadVanduAds(placementId);
    // A failed video must not strand the player, so the scene change goes ahead anyway. SceneVideo
    // is set only by ShowSpecialVideo; a video started by the plain show methods loads no scene.
    if (SceneVideo && !NextSceneName.empty()) engine::SceneManager::LoadScene(NextSceneName);
    SceneVideo = false;
}

void MobileAdsManager::OnShowStarted(const std::string& placementId) {
    Log::Info("OnVanduAdsShowStart: ", placementId);
}

void MobileAdsManager::OnShowClicked(const std::string& placementId) {
    Log::Info("OnVanduAdsShowClick: ", placementId);
}

void MobileAdsManager::OnShowEnded(const std::string& placementId, netB::ShowResult result) {
    Log::Info("OnVanduAdsShowComplete: [", netB::ToString(result), "]: ", placementId);
    ReloadVanduAds(placementId);
    // A skipped video leads on to the scene like a completed one.
    if (SceneVideo && !NextSceneName.empty()) engine::SceneManager::LoadScene(NextSceneName);
    // Cleared even when no scene was named, so the next video is not taken for one that leads to a
    // scene.
    SceneVideo = false;
}

// ----- banners -----

void MobileAdsManager::RequestBannerTop() {
    // Until network A has finished initialising, this returns without queuing anything.
    if (!IsCanRequestAds() || !AdsInitComplete) return;
    Log::Info("RequestBannerTop");
    // The old banner is destroyed first, since replacing the handle alone is not relied on to take
    // it off the screen.
    if (bannerViewTop) bannerViewTop->Destroy();
    bannerViewTop =
        netA::Banner::Create(BannerId, netA::BannerSize::Smart, netA::BannerPosition::Top);
    // Subscribed before Load, so the event can't be missed however soon the banner arrives.
    bannerViewTop->Loaded.Subscribe(OnMain(&MobileAdsManager::HandleAdTopLoaded));
    bannerViewTop->Load(CreateAdRequest());
}

void MobileAdsManager::RequestBannerDown() {
    // Works like RequestBannerTop, but with the standard size at the bottom of the screen.
    if (!IsCanRequestAds() || !AdsInitComplete) return;
    Log::Info("RequestBannerDown");
    if (bannerViewDown) bannerViewDown->Destroy();
    bannerViewDown =
        netA::Banner::Create(BannerId, netA::BannerSize::Standard, netA::BannerPosition::Bottom);
    bannerViewDown->Loaded.Subscribe(OnMain(&MobileAdsManager::HandleAdDownLoaded));
    bannerViewDown->Load(CreateAdRequest());
}

void MobileAdsManager::HandleAdTopLoaded() {
    // The wish may have changed while the banner was loading, so the flag is read now, not at
    // request time. The pointer is null if DestroyBanner ran in the meantime, and then the event
    // is only logged.
    if (bannerViewTop) {
        if (IsUpperBanner)
            bannerViewTop->Show();
        else
            bannerViewTop->Hide();
    }
    Log::Info("HandleAdLoaded Top event received");
}

void MobileAdsManager::HandleAdDownLoaded() {
    // The banner requested at start-up normally arrives with IsLowerBanner still false and so
    // stays hidden until ShowBannerAds asks for it.
    if (bannerViewDown) {
        if (IsLowerBanner)
            bannerViewDown->Show();
        else
            bannerViewDown->Hide();
    }
    Log::Info("HandleAdLoaded Down event received");
}

void MobileAdsManager::ShowBannerAds(TextAnchor anchor) {
    if (!IsCanRequestAds()) return;
    if (anchor == TextAnchor::LowerCenter) {
        // The flag is set before the request, as HandleAdDownLoaded reads it to decide whether to
        // show the new banner. A call made before initialisation also works: the request is
        // refused, but the flag remains and the start-up banner is shown once loaded. Anchors
        // other than lower and upper centre do nothing.
        IsLowerBanner = true;
        if (bannerViewDown)
            bannerViewDown->Show();
        else
            RequestBannerDown();
    } else if (anchor == TextAnchor::UpperCenter) {
        IsUpperBanner = true;
        if (bannerViewTop)
            bannerViewTop->Show();
        else
            RequestBannerTop();
    }
}

void MobileAdsManager::ShowBannerAds(const std::string& anchor) {
    static constexpr std::pair<TextAnchor, const char*> kAnchors[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
    // Exact, case-sensitive match: "LowerCenter" shows the bottom banner, "UpperLeft" is
    // recognised but has no banner, and "lowercenter" only gives the warning.
    for (const auto& [value, name] : kAnchors) {
        if (anchor == name) {
            ShowBannerAds(value);
            return;
        }
    }
    Log::Warn("ShowBannerAds: '", anchor, "' is not a text anchor");
}

void MobileAdsManager::HideBannerAds() {
    // Hidden banners are kept, so a later ShowBannerAds shows them without a new request. Clearing
    // the flag also keeps one that is still loading from appearing.
    if (IsUpperBanner) {
        IsUpperBanner = false;
        if (bannerViewTop) bannerViewTop->Hide();
    }
    if (IsLowerBanner) {
        IsLowerBanner = false;
        if (bannerViewDown) bannerViewDown->Hide();
    }
}

void MobileAdsManager::DestroyBanner() {
    IsUpperBanner = false;
    IsLowerBanner = false;
    if (bannerViewTop) bannerViewTop->Destroy();
    if (bannerViewDown) bannerViewDown->Destroy();
    // With the handles empty, the next ShowBannerAds requests a new banner instead of showing a
    // destroyed one.
    bannerViewTop.reset();
    bannerViewDown.reset();
}

// ----- interstitial -----

void MobileAdsManager::RequestInterstitial() {
    if (!IsCanRequestAds() || !AdsInitComplete) return;
    // A request under way blocks others, but only for kRequestGuardSeconds, so a load that never
    // reports can't block for good. If one starts at time 100, a call at 100 plus the guard or
    // later drops the flag and requests anew.
    if (IsInterstitialLoading) {
        if (engine::Time::time() - beforeTime < kRequestGuardSeconds) {
            Log::Info("Interstitial Is Loading");
            return;
        }
        IsInterstitialLoading = false;
    }
    Log::Info("RequestInterstitial");
    IsInterstitialLoading = true;
    beforeTime = engine::Time::time();
    // From here the previous ad is gone, loaded or not; its handle is replaced and
    // IsInterstitialReady is false until the new one has loaded.
    if (interstitial) interstitial->Destroy();
    interstitial = netA::Interstitial::Create(InterstitalId);
    // All handlers are attached before Load, so no early result is lost.
    interstitial->Loaded.Subscribe(OnMain(&MobileAdsManager::HandleInterstitialLoaded));
    interstitial->Closed.Subscribe(OnMain(&MobileAdsManager::HandleInterstitialClosed));
    interstitial->FailedToLoad.Subscribe(OnMain(&MobileAdsManager::HandleInterstitialFailedToLoad));
    interstitial->Load(CreateAdRequest());
}

void MobileAdsManager::HandleInterstitialLoaded() {
    // The loading flag stays set after a successful load and is cleared on close or failure, so a
    // repeated request within the guard doesn't throw away the ad just loaded.
    Log::Info("HandleInterstitialLoaded event received");
}

void MobileAdsManager::HandleInterstitialFailedToLoad(const netA::AdError&) {
    // Lets the next request through at once, unlike a failed rewarded ad, which waits out the
    // guard. Nothing is requested again from here.
    IsInterstitialLoading = false;
}

void MobileAdsManager::HandleInterstitialClosed() {
    Log::Info("HandleInterstitialClosed event received");
    // Cleared first, or the guard could refuse the replacement requested on the next line. The
    // game hears of the close later, when Update sees IsInterstitialClosed.
    IsInterstitialLoading = false;
    RequestInterstitial();
    IsInterstitialClosed = true;
}

void MobileAdsManager::ShowInterstitial() {
    // One or the other: without a loaded ad the call shows nothing and only asks for one for a
    // later call.
    if (interstitial && interstitial->IsLoaded())
        interstitial->Show();
    else
        RequestInterstitial();
}

bool MobileAdsManager::IsInterstitialReady() const {
    return IsCanRequestAds() && interstitial && interstitial->IsLoaded();
}

// ----- rewarded ad (network A) -----

void MobileAdsManager::RequestRewardedAd() {
    if (!IsCanRequestAds() || !AdsInitComplete) return;
    // The same guard as for the interstitial, with its own flag and start time, so neither kind of
    // ad holds up the other.
    if (IsRewardAdLoading) {
        if (engine::Time::time() - beforeRewardAdTime < kRequestGuardSeconds) {
            Log::Info("RewardedAd Is Loading");
            return;
        }
        IsRewardAdLoading = false;
    }
    Log::Info("RequestRewardedAd");
    IsRewardAdLoading = true;
    beforeRewardAdTime = engine::Time::time();
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd = netA::RewardedAd::Create(RewardAdId);
    // The closed and reward events arrive separately: closing alone does not mean a reward was
    // earned.
    rewardedAd->Loaded.Subscribe(OnMain(&MobileAdsManager::HandleRewardedAdLoaded));
    rewardedAd->FailedToLoad.Subscribe(OnMain(&MobileAdsManager::HandleRewardedAdFailedToLoad));
    rewardedAd->Opening.Subscribe(OnMain(&MobileAdsManager::HandleRewardedAdOpening));
    rewardedAd->FailedToShow.Subscribe(OnMain(&MobileAdsManager::HandleRewardedAdFailedToShow));
    rewardedAd->EarnedReward.Subscribe(OnMain(&MobileAdsManager::HandleUserEarnedReward));
    rewardedAd->Closed.Subscribe(OnMain(&MobileAdsManager::HandleRewardedAdClosed));
    rewardedAd->Load(CreateAdRequest());
}

void MobileAdsManager::HandleRewardedAdLoaded() {
    Log::Info("HandleRewardedAdLoaded event received");
}

void MobileAdsManager::HandleRewardedAdFailedToLoad(const netA::AdError& error) {
    // The loading flag stays set: the next request goes through only after
    // the guard.
    Log::Info("HandleRewardedAdFailedToLoad event received with message: ", error.message);
}

void MobileAdsManager::HandleRewardedAdOpening() {
    Log::Info("HandleRewardedAdOpening event received");
}

void MobileAdsManager::HandleRewardedAdFailedToShow(const netA::AdError& error) {
    Log::Info("HandleRewardedAdFailedToShow event received with message: ", error.message);
}

void MobileAdsManager::HandleUserEarnedReward(const netA::Reward& reward) {
    Log::Info("HandleRewardedAdRewarded event received for ", reward.amount, " ", reward.type);
    // Stays true until ShowRewardedAd next shows an ad, so whoever handles RewardAdClosed can read
    // it to tell a finished ad from one closed early. The amount and type are only logged.
    IsRewardFinished = true;
}

void MobileAdsManager::HandleRewardedAdClosed() {
    Log::Info("HandleRewardedAdClosed event received");
    // Same order as for the interstitial: clear the flag, request the next ad, then leave the news
    // to Update. The new request doesn't touch IsRewardFinished, so the result of the ad just
    // closed is still there to read.
    IsRewardAdLoading = false;
    RequestRewardedAd();
    IsRewardAdClosed = true;
}

void MobileAdsManager::ShowRewardedAd() {
    if (IsCanRequestAds() && rewardedAd && rewardedAd->IsLoaded()) {
        // Reset before showing, so a reward from the previous ad can't count for this one. When no
        // ad is ready the flag is left as it was and, unlike ShowInterstitial, no request is made.
        IsRewardFinished = false;
        rewardedAd->Show();
    } else {
        Log::Info("Rewarded ad is not ready yet");
    }
}

bool MobileAdsManager::IsRewardedAdReady() const {
    return IsCanRequestAds() && rewardedAd && rewardedAd->IsLoaded();
}

// ----- an ad before a scene change -----

void MobileAdsManager::ShowInterstitialAds(const std::string& nextScene) {
    // Three ways to the next scene: a loaded interstitial, else a ready network B video, else
    // straight on. The last two also request an interstitial for next time. An empty name shows
    // the ad but loads no scene.
    NextSceneName = nextScene;
    if (IsCanRequestAds() && interstitial && interstitial->IsLoaded()) {
        // Subscribed only for this showing and before Show. The close then travels from
        // HandleInterstitialClosed through the flag and Update to OnInterstitialClosed, which
        // loads the scene.
        InterstitialClosed.Subscribe(this, [this] { OnInterstitialClosed(); });
        interstitial->Show();
    } else if (IsCanRequestAds() && IsVanduAdsReady) {
        RequestInterstitial();
        ShowSpecialVideo(nextScene);
    } else {
        RequestInterstitial();
        if (!NextSceneName.empty()) engine::SceneManager::LoadSceneAsync(NextSceneName);
    }
}

void MobileAdsManager::OnInterstitialClosed() {
    // Leaves the event at once; otherwise an interstitial shown later by ShowInterstitial would
    // load this scene again. Raise allows a handler to unsubscribe while it runs.
    InterstitialClosed.Unsubscribe(this);
    if (!NextSceneName.empty()) engine::SceneManager::LoadSceneAsync(NextSceneName);
}

void MobileAdsManager::OnRewardAdClosed() {
    // Counterpart of OnInterstitialClosed for the rewarded ad: it also gives up its subscription
    // before loading NextSceneName.
    RewardAdClosed.Unsubscribe(this);
    if (!NextSceneName.empty()) engine::SceneManager::LoadSceneAsync(NextSceneName);
}

void MobileAdsManager::ShowSpecialVideo(const std::string& nextScene) {
    NextSceneName = nextScene;
    if (IsCanRequestAds() && IsVanduAdsReady) {
        // Set before Show so that OnShowEnded or OnShowFailed finds it however soon it is called;
        // those two load the scene. With no video ready the scene loads right away.
        SceneVideo = true;
        netB::Show(VideoPlacement, this);
    } else if (!NextSceneName.empty()) {
        engine::SceneManager::LoadScene(NextSceneName);
    }
}

// Registers the members under string names. The strings are separate from the C++ identifiers, so
// after renaming a member any lookup by the old name still depends on the string here.
HOLDOUT_COMPONENT(MobileAdsManager) {
    t.base<engine::Behaviour>();
    t.field("BannerId", &MobileAdsManager::BannerId);
    t.field("InterstitalId", &MobileAdsManager::InterstitalId);
    t.field("RewardAdId", &MobileAdsManager::RewardAdId);
    t.field("IsRewardFinished", &MobileAdsManager::IsRewardFinished);
    // ShowBannerAds is overloaded, so the cast is needed to pick the version that takes the
    // anchor's name.
    t.method("ShowBannerAds", static_cast<void (MobileAdsManager::*)(const std::string&)>(
                                  &MobileAdsManager::ShowBannerAds));
    t.method("HideBannerAds", &MobileAdsManager::HideBannerAds);
    t.method("IsInterstitialReady", &MobileAdsManager::IsInterstitialReady);
    t.method("ShowInterstitial", &MobileAdsManager::ShowInterstitial);
    t.method("IsVideoReady", &MobileAdsManager::IsVideoReady);
    t.method("IsRewardedVideoReady", &MobileAdsManager::IsRewardedVideoReady);
    t.method("IsRewardedAdReady", &MobileAdsManager::IsRewardedAdReady);
    t.method("ShowRewardedAd", &MobileAdsManager::ShowRewardedAd);
    t.method("ReloadVanduAds", &MobileAdsManager::ReloadVanduAds);
    t.method("DestroyBanner", &MobileAdsManager::DestroyBanner);
    t.method("RequestInterstitial", &MobileAdsManager::RequestInterstitial);
    t.method("ShowInterstitialAds", &MobileAdsManager::ShowInterstitialAds);
    t.method("RequestRewardedAd", &MobileAdsManager::RequestRewardedAd);
    t.method("ShowSpecialVideo", &MobileAdsManager::ShowSpecialVideo);
    t.method("ShowVanduRewardedAd", &MobileAdsManager::ShowVanduRewardedAd);
    t.method("ShowVanduNonRewardedAd", &MobileAdsManager::ShowVanduNonRewardedAd);
    t.method("IsCanShowReward", &MobileAdsManager::IsCanShowReward);
    t.method("HandleAdTopLoaded", &MobileAdsManager::HandleAdTopLoaded);
    t.method("HandleAdDownLoaded", &MobileAdsManager::HandleAdDownLoaded);
    t.method("HandleInterstitialLoaded", &MobileAdsManager::HandleInterstitialLoaded);
    t.method("HandleInterstitialClosed", &MobileAdsManager::HandleInterstitialClosed);
    t.method("HandleRewardedAdLoaded", &MobileAdsManager::HandleRewardedAdLoaded);
    t.method("HandleRewardedAdOpening", &MobileAdsManager::HandleRewardedAdOpening);
    t.method("HandleRewardedAdClosed", &MobileAdsManager::HandleRewardedAdClosed);
    t.method("InitVanduAds", &MobileAdsManager::InitVanduAds);
    t.method("RequestBannerTop", &MobileAdsManager::RequestBannerTop);
    t.method("RequestBannerDown", &MobileAdsManager::RequestBannerDown);
    t.method("LoadVanduRewardedAd", &MobileAdsManager::LoadVanduRewardedAd);
    t.method("LoadVanduNonRewardedAd", &MobileAdsManager::LoadVanduNonRewardedAd);
    t.method("OnInterstitialClosed", &MobileAdsManager::OnInterstitialClosed);
    t.method("OnRewardAdClosed", &MobileAdsManager::OnRewardAdClosed);
}

}  // namespace game

#pragma once
// The game's one front to the two ad networks. It lives on a scene object
// kept across scene changes; a copy in a later scene destroys itself at
// creation. It keeps one network-A interstitial and rewarded ad loaded and
// network B's two placements loaded, shows the banners on request, answers
// readiness questions, and hands network A's close events to the game as
// InterstitialClosed / RewardAdClosed, raised from its Update on the main
// thread in the frame after the close.
//
// Inside the ad blackout (local dates 12 to 16 April 2022) it requests and
// shows nothing and every readiness answer is false.
//
// The ad unit ids, network B's game id and network A's test device are
// settings (content/ads.json): ids left empty in the scene are taken from
// there at creation.
//
// Threads: every member runs on the main thread. Network A's events arrive
// on the ad worker and are posted to the main thread before any handler
// runs; network B calls back on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/services/ads/netB/Listeners.h"

namespace engine::ads::netA {
class Banner;
class Interstitial;
class RewardedAd;
struct InitStatus;
struct AdError;
struct Reward;
struct Request;
}  // namespace engine::ads::netA

namespace game {

class MobileAdsManager : public engine::Behaviour,
                         public engine::ads::netB::InitializationListener,
                         public engine::ads::netB::LoadListener,
                         public engine::ads::netB::ShowListener {
  public:
    using EventHandler = std::function<void()>;

    // A static event: callbacks keyed by their owner. Raising calls every
    // callback subscribed when the raise began, in subscription order;
    // one unsubscribed during the raise (itself included) is skipped.
    class Event {
      public:
        void Subscribe(const void* owner, EventHandler handler);
        // Removes every callback of `owner`; unknown owners are ignored.
        void Unsubscribe(const void* owner);
        bool empty() const { return handlers_.empty(); }
        void Raise();
        void Clear() { handlers_.clear(); }

      private:
        struct Entry {
            int id;
            const void* owner;
            EventHandler handler;
        };
        std::vector<Entry> handlers_;
        int nextId_ = 1;
    };

    // Where ShowBannerAds puts a banner: only the two centre anchors do anything.
    enum class TextAnchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    // Network-A ad objects (shared with the network, which holds them weakly).
    std::shared_ptr<engine::ads::netA::Banner> bannerViewTop;
    std::shared_ptr<engine::ads::netA::Banner> bannerViewDown;
    std::shared_ptr<engine::ads::netA::Interstitial> interstitial;
    std::shared_ptr<engine::ads::netA::RewardedAd> rewardedAd;

    // Network A's ad unit ids; set in the scene, else from content/ads.json.
    std::string BannerId = "";
    std::string InterstitalId = "";
    std::string RewardAdId = "";

    // The one manager kept alive; empty until the first is created.
    static inline engine::Ref<MobileAdsManager> Instance;
    // Raised once per close of a network-A interstitial / rewarded ad, from Update.
    static Event InterstitialClosed;
    static Event RewardAdClosed;

    std::string NextSceneName = "";
    bool AdsInitComplete = false;
    float beforeTime = 0;  // game time of the last interstitial request
    bool IsInterstitialLoading = false;
    float beforeRewardAdTime = 0;  // game time of the last rewarded-ad request
    bool IsRewardAdLoading = false;
    bool IsRewardFinished = false;
    bool IsVanduAdsReady = false;
    bool IsVanduRewardAdsReady = false;
    std::string VideoPlacement = "defaultZone";
    std::string RewardedVideoPlacement = "rewardedVideoZone";
    bool IsUpperBanner = false;
    bool IsLowerBanner = false;
    // Hand-off flags: set by the close handlers, read and cleared by Update.
    bool IsInterstitialClosed = false;
    bool IsRewardAdClosed = false;
    bool SceneVideo = false;

    // Settings read from content/ads.json at creation.
    std::string gameId;
    std::string testDeviceId;
    bool childDirected = true;
    bool testMode = false;

    // Seconds of game time before a request still outstanding may be made again.
    static constexpr float kRequestGuardSeconds = 600;

    // Creation: the duplicate test, keep-alive, both networks' start.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Used by the game.
    void ShowBannerAds(TextAnchor anchor);
    // The same by the anchor's name ("LowerCenter", "UpperCenter", ...), as
    // bindings and input scripts pass it; a name that is no anchor logs a
    // warning and does nothing.
    void ShowBannerAds(const std::string& anchor);
    void HideBannerAds();
    bool IsInterstitialReady() const;
    void ShowInterstitial();
    bool IsVideoReady() const;
    bool IsRewardedVideoReady() const;
    bool IsRewardedAdReady() const;
    void ShowRewardedAd();
    void ReloadVanduAds(const std::string& placementId);

    // Further operations, not used by the game's own flows.
    void DestroyBanner();
    void RequestInterstitial();
    void ShowInterstitialAds(const std::string& nextScene);
    void RequestRewardedAd();
    void ShowSpecialVideo(const std::string& nextScene);
    void ShowVanduRewardedAd();
    void ShowVanduNonRewardedAd();
    bool IsCanShowReward() const;

    // Network A's event handlers, always run on the main thread.
    void HandleAdTopLoaded();
    void HandleAdDownLoaded();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const engine::ads::netA::AdError& error);
    void HandleInterstitialClosed();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const engine::ads::netA::AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const engine::ads::netA::AdError& error);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward(const engine::ads::netA::Reward& reward);

    // Network B's listeners.
    void OnInitialized() override;
    void OnInitFailed(engine::ads::netB::InitializationError error,
                      const std::string& message) override;
    void OnLoaded(const std::string& placementId) override;
    void OnLoadFailed(const std::string& placementId, engine::ads::netB::LoadError error,
                      const std::string& message) override;
    void OnShowFailed(const std::string& placementId, engine::ads::netB::ShowError error,
                      const std::string& message) override;
    void OnShowStarted(const std::string& placementId) override;
    void OnShowClicked(const std::string& placementId) override;
    void OnShowEnded(const std::string& placementId, engine::ads::netB::ShowResult result) override;

    // Steps, public so that the registry (and tests) can reach them.
    void HandleInitCompleteAction(const engine::ads::netA::InitStatus& status);
    void InitVanduAds();
    void RequestBannerTop();
    void RequestBannerDown();
    static engine::ads::netA::Request CreateAdRequest();
    // False inside the ad blackout window (by the device's local date).
    static bool IsCanRequestAds();
    void LoadVanduRewardedAd();
    void LoadVanduNonRewardedAd();
    void OnInterstitialClosed();
    void OnRewardAdClosed();

    // Managers created and not yet destroyed (the duplicate test).
    static int LiveCount() { return liveCount_; }

  private:
    void LoadSettings();
    // Wraps a network-A handler so that it runs on the main thread, and only
    // while this manager is alive.
    template <class... Args>
    std::function<void(Args...)> OnMain(void (MobileAdsManager::*handler)(Args...));

    static inline int liveCount_ = 0;
    bool counted_ = false;
};

}  // namespace game

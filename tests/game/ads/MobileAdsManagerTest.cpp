/*
 * Drives the ad manager against simulated ad networks and checks what it requests, shows and
 * reports. A test configures the simulator if it needs a special outcome, creates the manager,
 * then ticks the engine by hand, so loads, closes and scene changes happen at known frames.
 * Results are read from the manager's public flags and from log lines gathered by a sink. Date,
 * shared state and static events outlive a single manager, so the fixture sets or clears them
 * around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ads/MobileAdsManager.h"
#include "core/CommonData.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/Services.h"
#include "platform/services/ads/AdSimulator.h"
#include "platform/services/ads/netA/Banner.h"
#include "platform/services/ads/netA/Interstitial.h"
#include "platform/services/ads/netA/RewardedAd.h"

using namespace engine;
using game::MobileAdsManager;

namespace {

struct MobileAdsManagerTest : ::testing::Test {
    // Two content roots: the test's own fixtures are listed ahead of the game's content.
    Engine engine{EngineConfig{
        {std::string(HOLDOUT_SOURCE_DIR) + "/tests/game/ads/fixtures", HOLDOUT_CONTENT_DIR}}};
    std::vector<std::string> logs;
    std::vector<std::thread::id> logThreads;
    int sink = 0;

    void SetUp() override {
        game::CommonData::ResetForTests();
        // A fixed date outside the April 2022 blackout makes requests go through whatever day the
        // tests are run.
        Services::SetDateOverride(CalendarDate{2023, 6, 1});
        // Line and thread id are pushed together, so the same index in both vectors belongs to one
        // message.
        sink = Log::AddSink([this](LogLevel, const std::string& line) {
            logs.push_back(line);
            logThreads.push_back(std::this_thread::get_id());
        });
    }
    void TearDown() override {
        // The sink writes into this fixture's vectors, which are destroyed before the engine
        // member is; left in place, a line logged while the engine shuts down would write to dead
        // vectors.
        Log::RemoveSink(sink);
        // These events are static and their subscribers hold references to a test's local
        // variables, so none may remain for the next test.
        MobileAdsManager::InterstitialClosed.Clear();
        MobileAdsManager::RewardAdClosed.Clear();
    }
    // Starts from fresh settings, so values from an earlier call do not mix in. Tests call it
    // before MakeManager, so the first requests already meet the chosen outcome.
    void Configure(std::string_view text) {
        ads::AdSimSettings sim;
        ASSERT_TRUE(sim.Apply(text));
        ads::AdSimulator::Get().Configure(sim);
    }
    MobileAdsManager* MakeManager(const char* name = "Ads") {
        return engine.CreateGameObject(name)->AddComponent<MobileAdsManager>();
    }
    // Advances game time without real waiting: the 90 frames most tests begin with are 1.5
    // seconds.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60);
    }
    // Counts whole lines only; messages with a varying end are matched by their start with
    // count_if instead.
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(logs.begin(), logs.end(), line));
    }
};

TEST_F(MobileAdsManagerTest, LoadsEveryAdAndTakesItsIdsFromContent) {
    MobileAdsManager* ads = MakeManager();
    EXPECT_EQ(ads->BannerId, "neta-test-unit/banner-0001");
    EXPECT_EQ(ads->InterstitalId, "neta-test-unit/interstitial-0001");
    EXPECT_EQ(ads->RewardAdId, "neta-test-unit/rewarded-0001");
    EXPECT_EQ(ads->gameId, "123456");
    Frames(90);
    EXPECT_TRUE(ads->AdsInitComplete);
    EXPECT_TRUE(ads->IsInterstitialReady());
    EXPECT_TRUE(ads->IsRewardedAdReady());
    EXPECT_TRUE(ads->IsVideoReady());
    EXPECT_TRUE(ads->IsRewardedVideoReady());
    EXPECT_TRUE(ads->IsCanShowReward());
    ASSERT_TRUE(ads->bannerViewDown);
    EXPECT_FALSE(ads->bannerViewDown->IsVisible());  // requested at once, hidden until wanted
    EXPECT_EQ(Count("Init Success"), 1);
    EXPECT_EQ(Count("Load Success: defaultZone"), 1);
    EXPECT_EQ(Count("Load Success: rewardedVideoZone"), 1);
}

TEST_F(MobileAdsManagerTest, NetworkAHandlersRunOnTheMainThread) {
    MakeManager();
    Frames(90);
    // Without this flag the test would also pass if no handler had logged anything.
    bool seen = false;
    for (std::size_t i = 0; i < logs.size(); ++i) {
        if (logs[i].rfind("Handle", 0) != 0) continue;
        seen = true;
        EXPECT_EQ(logThreads[i], std::this_thread::get_id()) << logs[i];
    }
    EXPECT_TRUE(seen);
}

TEST_F(MobileAdsManagerTest, ASecondManagerDestroysItselfAndTheFirstStays) {
    MobileAdsManager* first = MakeManager("First");
    Frames(1);
    MakeManager("Second");
    // The second manager removes itself, so a frame is played before looking for what is left.
    Frames(1);
    EXPECT_EQ(MobileAdsManager::LiveCount(), 1);
    EXPECT_EQ(MobileAdsManager::Instance.get(), first);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
}

TEST_F(MobileAdsManagerTest, LoadingTheManagersSceneAgainKeepsTheFirstManager) {
    SceneManager::LoadScene("AdsScene");
    Frames(1);
    MobileAdsManager* first = MobileAdsManager::Instance.get();
    // The pointer is compared again after the scene is loaded a second time: the manager must be
    // the same object, not a new one in its place.
    ASSERT_NE(first, nullptr);
    SceneManager::LoadScene("AdsScene");
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "AdsScene");
    EXPECT_NE(GameObject::Find("AdsSceneMarker"), nullptr);
    EXPECT_EQ(MobileAdsManager::LiveCount(), 1);
    EXPECT_EQ(MobileAdsManager::Instance.get(), first);
    Frames(90);
    EXPECT_TRUE(first->IsInterstitialReady());  // kept working across the change
}

TEST_F(MobileAdsManagerTest, TheBottomBannerAskedForBeforeNetworkAIsReadyShowsOnceLoaded) {
    MobileAdsManager* ads = MakeManager();
    // Asked for before a single frame has run, so the wish has to be remembered until the network
    // is ready.
    ads->ShowBannerAds(MobileAdsManager::TextAnchor::LowerCenter);
    EXPECT_FALSE(ads->bannerViewDown);  // nothing requested before the network is ready
    EXPECT_EQ(Count("RequestBannerDown"), 0);
    Frames(90);
    ASSERT_TRUE(ads->bannerViewDown);
    EXPECT_TRUE(ads->bannerViewDown->IsVisible());
    ads->HideBannerAds();
    EXPECT_FALSE(ads->bannerViewDown->IsVisible());
    ads->ShowBannerAds(MobileAdsManager::TextAnchor::MiddleCenter);  // ignored
    EXPECT_FALSE(ads->IsLowerBanner);
    EXPECT_FALSE(ads->bannerViewTop);
}

TEST_F(MobileAdsManagerTest, BindingsShowABannerByTheAnchorsName) {
    MobileAdsManager* ads = MakeManager();
    Frames(90);
    const MethodInfo* show =
        TypeRegistry::Instance().Of<MobileAdsManager>()->FindMethod("ShowBannerAds");
    ASSERT_NE(show, nullptr);
    ASSERT_EQ(show->arg, ArgKind::String);
    // Calls the method through the type registry with the anchor as text, the way a binding does,
    // and not through the C++ enum.
    show->call(*ads, Arg{std::string("UpperCenter")});
    EXPECT_TRUE(ads->IsUpperBanner);
    EXPECT_EQ(Count("RequestBannerTop"), 1);
    Frames(60);
    ASSERT_TRUE(ads->bannerViewTop);
    EXPECT_TRUE(ads->bannerViewTop->IsVisible());

    int warnings = 0;
    const int sink2 = Log::AddSink(
        [&](LogLevel level, const std::string&) { warnings += level == LogLevel::Warning; });
    show->call(*ads, Arg{std::string("LowerLeft")});  // an anchor, ignored
    show->call(*ads, Arg{std::string("Bottom")});     // no anchor at all
    Log::RemoveSink(sink2);
    // Only one of the two calls may warn: a real anchor with no banner is passed over silently,
    // while an unknown name is reported.
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(ads->IsLowerBanner);
}

TEST_F(MobileAdsManagerTest, AnOutstandingRequestIsGuardedFor600Seconds) {
    MobileAdsManager* ads = MakeManager();
    Frames(90);
    // The flag is still set after 90 frames although the ad has arrived by then, so the guard also
    // holds back a request while a loaded ad waits to be shown.
    ASSERT_TRUE(ads->IsInterstitialLoading);
    auto before = ads->interstitial;
    ads->RequestInterstitial();
    EXPECT_EQ(Count("Interstitial Is Loading"), 1);
    EXPECT_EQ(ads->interstitial, before);  // no new request

    // 600 s of game time later the request goes through.
    ads->beforeTime = Time::time() - MobileAdsManager::kRequestGuardSeconds;
    // Moving beforeTime back replaces the wait, which would take 36,000 frames; a gap of exactly
    // the guard time is already enough.
    ads->RequestInterstitial();
    EXPECT_NE(ads->interstitial, before);
    EXPECT_EQ(Count("RequestInterstitial"), 2);

    ads->RequestRewardedAd();
    EXPECT_EQ(Count("RewardedAd Is Loading"), 1);
}

TEST_F(MobileAdsManagerTest,
       AFailedInterstitialMayBeAskedForAtOnceAFailedRewardedAdOnlyAfterTheGuard) {
    Configure("a.interstitial.fill=0,a.rewarded.fill=0");
    MobileAdsManager* ads = MakeManager();
    Frames(90);
    EXPECT_FALSE(ads->IsInterstitialReady());
    // The two kinds differ after a failure: the interstitial's flag is cleared, while the rewarded
    // ad's stays set and keeps the guard up.
    EXPECT_FALSE(ads->IsInterstitialLoading);
    EXPECT_TRUE(ads->IsRewardAdLoading);
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const std::string& l) {
                                return l.rfind(
                                           "HandleRewardedAdFailedToLoad event received with "
                                           "message: ",
                                           0) == 0;
                            }),
              1);

    ads->RequestInterstitial();
    // One request from the start and one retry make 2, and no line says it was held back. The
    // rewarded ad below stays at 1, its retry turned away by the guard.
    EXPECT_EQ(Count("RequestInterstitial"), 2);
    EXPECT_EQ(Count("Interstitial Is Loading"), 0);
    ads->RequestRewardedAd();
    EXPECT_EQ(Count("RequestRewardedAd"), 1);
    EXPECT_EQ(Count("RewardedAd Is Loading"), 1);
    ads->ShowRewardedAd();
    EXPECT_EQ(Count("Rewarded ad is not ready yet"), 1);
}

TEST_F(MobileAdsManagerTest, AClosedInterstitialReachesSubscribersOnceInTheNextFrame) {
    Configure("a.interstitial.length=0.2");
    MobileAdsManager* ads = MakeManager();
    Frames(90);
    ASSERT_TRUE(ads->IsInterstitialReady());
    std::vector<int> calls;
    // Only the address matters: it is the key by which the handler is subscribed and later
    // removed.
    int owner = 0;
    MobileAdsManager::InterstitialClosed.Subscribe(&owner, [&] {
        calls.push_back(Time::frameCount());
        MobileAdsManager::InterstitialClosed.Unsubscribe(&owner);  // as the game's handlers do
    });
    ads->ShowInterstitial();
    int closedFrame = -1;
    // Goes one frame at a time to learn exactly when the close handler ran. The ad lasts 0.2
    // seconds, about 12 frames, so the limit of 60 is reached only if no close arrives.
    for (int i = 0; i < 60 && closedFrame < 0; ++i) {
        Frames(1);
        if (Count("HandleInterstitialClosed event received") == 1) closedFrame = Time::frameCount();
    }
    ASSERT_GE(closedFrame, 0);
    EXPECT_TRUE(calls.empty());  // not in the frame the close handler ran
    EXPECT_TRUE(ads->IsInterstitialClosed);
    Frames(1);
    ASSERT_EQ(calls.size(), 1u);
    // Subscribers hear of the close one frame after the network's handler, not from inside it;
    // code that relies on this order would notice a change.
    EXPECT_EQ(calls[0], closedFrame + 1);
    EXPECT_TRUE(ads->IsInterstitialLoading);  // a new one is on its way
    // The new ad arrives in this time, and its loading must not raise the close event again.
    Frames(60);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(ads->IsInterstitialReady());
}

TEST_F(MobileAdsManagerTest, ARewardedCloseIsHandedOnAndTheRewardNoted) {
    Configure("a.rewarded.length=0.2");
    MobileAdsManager* ads = MakeManager();
    Frames(90);
    int calls = 0;
    MobileAdsManager::RewardAdClosed.Subscribe(&calls, [&] { ++calls; });
    ads->ShowRewardedAd();
    // The ad lasts about 12 frames, so 40 leave room for the close and for the frame in which it
    // is handed on.
    Frames(40);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ads->IsRewardFinished);
    EXPECT_EQ(Count("HandleRewardedAdRewarded event received for 1 coins"), 1);
}

TEST_F(MobileAdsManagerTest, TheBlackoutFollowsTheLocalDate) {
    struct Case {
        int day;
        bool ads;
    };
    // Takes both edges of the blackout: the 11th and 17th allow ads, the 12th and 16th do not, so
    // the first and last day belong to it.
    for (Case c :
         {Case{11, true}, Case{12, false}, Case{14, false}, Case{16, false}, Case{17, true}}) {
        SCOPED_TRACE(c.day);
        Services::SetDateOverride(CalendarDate{2022, 4, c.day});
        EXPECT_EQ(MobileAdsManager::IsCanRequestAds(), c.ads);
    }
}

TEST_F(MobileAdsManagerTest, On14April2022NothingIsRequestedOrShown) {
    Services::SetDateOverride(CalendarDate{2022, 4, 14});
    MobileAdsManager* ads = MakeManager();
    ads->ShowBannerAds(MobileAdsManager::TextAnchor::LowerCenter);
    Frames(90);
    // Initialization still counts as complete during the blackout; code waiting for this flag is
    // not left hanging.
    EXPECT_TRUE(ads->AdsInitComplete);
    EXPECT_FALSE(ads->interstitial);
    EXPECT_FALSE(ads->rewardedAd);
    EXPECT_FALSE(ads->bannerViewDown);
    EXPECT_FALSE(ads->IsInterstitialReady());
    EXPECT_FALSE(ads->IsVideoReady());
    EXPECT_FALSE(ads->IsRewardedVideoReady());
    EXPECT_FALSE(ads->IsRewardedAdReady());
    EXPECT_EQ(Count("Init Success"), 0);  // network B is not even started

    // Once the date moves on, the ads that were loaded answer again.
    Services::SetDateOverride(CalendarDate{2022, 4, 17});
    // The interstitial was never requested during the blackout, so it has to be asked for now
    // before it can become ready.
    ads->RequestInterstitial();
    Frames(60);
    EXPECT_TRUE(ads->IsInterstitialReady());
}

TEST_F(MobileAdsManagerTest, ReloadWithAnUnknownPlacementChangesNothing) {
    MobileAdsManager* ads = MakeManager();
    Frames(90);
    ads->ReloadVanduAds("otherZone");
    // Neither flag may drop for a placement the manager does not know; the known one below clears
    // its flag at once and sets it again when the load is done.
    EXPECT_TRUE(ads->IsVanduAdsReady);
    EXPECT_TRUE(ads->IsVanduRewardAdsReady);
    ads->ReloadVanduAds("defaultZone");
    EXPECT_FALSE(ads->IsVanduAdsReady);
    Frames(60);
    EXPECT_TRUE(ads->IsVanduAdsReady);
}

TEST_F(MobileAdsManagerTest, AFailedNetworkBLoadIsLoggedAndStaysNotReady) {
    Configure("b.defaultZone.fill=0");
    MobileAdsManager* ads = MakeManager();
    Frames(90);
    EXPECT_FALSE(ads->IsVideoReady());
    // Only defaultZone was told to fail, so the rewarded placement shows that one failure does not
    // hold up the other.
    EXPECT_TRUE(ads->IsRewardedVideoReady());
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const std::string& l) {
                                return l.rfind("Load Failed: [no_fill:defaultZone] ", 0) == 0;
                            }),
              1);
}

TEST_F(MobileAdsManagerTest, ShowSpecialVideoWithoutAVideoAndNoSceneLoadsNothing) {
    Configure("b.fill=0");
    MobileAdsManager* ads = MakeManager();
    Frames(90);
    const std::string before = SceneManager::GetActiveSceneName();
    // With no video to play and an empty scene name there is nothing to move on to, so the active
    // scene must stay.
    ads->ShowSpecialVideo("");
    Frames(2);
    EXPECT_FALSE(ads->SceneVideo);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), before);
}

TEST_F(MobileAdsManagerTest, ASkippedSceneVideoStillLeadsOnToTheScene) {
    Configure("b.defaultZone.show=skip:0.2");
    MobileAdsManager* ads = MakeManager();
    // The test reads SceneVideo through this pointer after the scene has changed, so the manager's
    // object has to outlive the change.
    DontDestroyOnLoad(&ads->gameObject());
    Frames(90);
    ASSERT_TRUE(ads->IsVideoReady());
    ads->ShowSpecialVideo("AdsScene");
    EXPECT_TRUE(ads->SceneVideo);
    // The video is skipped after 0.2 seconds, about 12 frames: 5 frames fall before that, and 30
    // more go well past it.
    Frames(5);
    EXPECT_NE(SceneManager::GetActiveSceneName(), "AdsScene");  // not before the video ends
    Frames(30);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "AdsScene");
    EXPECT_FALSE(ads->SceneVideo);
}

TEST_F(MobileAdsManagerTest, AnInterstitialBeforeASceneChangeLoadsTheSceneWhenItCloses) {
    Configure("a.interstitial.length=0.3");
    MobileAdsManager* ads = MakeManager();
    Frames(90);
    ads->ShowInterstitialAds("AdsScene");
    // The ad lasts 0.3 seconds, about 18 frames, so after 10 it is still open and after 40 it has
    // closed and the scene has loaded.
    Frames(10);
    EXPECT_NE(SceneManager::GetActiveSceneName(), "AdsScene");
    Frames(30);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "AdsScene");
    // The handler that loads the scene must remove itself, or a later close would load the scene
    // again.
    EXPECT_TRUE(MobileAdsManager::InterstitialClosed.empty());
}

TEST_F(MobileAdsManagerTest, AnEventSurvivesHandlersLeavingDuringTheRaise) {
    MobileAdsManager::Event event;
    int a = 0, b = 0;
    // The first handler removes itself and the second while the event is being raised. The second
    // was subscribed when the raise began but must not be called any more, so b stays 0, and the
    // second raise finds nobody, so a stays 1.
    event.Subscribe(&a, [&] {
        ++a;
        event.Unsubscribe(&a);
        event.Unsubscribe(&b);
    });
    event.Subscribe(&b, [&] { ++b; });
    event.Raise();
    event.Raise();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(event.empty());
}

}  // namespace

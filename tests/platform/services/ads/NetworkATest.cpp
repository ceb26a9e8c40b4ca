/*
 * Drives network A through the ad simulator and checks which events arrive, at which frame and on
 * which thread. A test sets the behaviour with Configure, initialises the network, creates an ad
 * object, subscribes to its events, and then ticks frames, because answers arrive while the engine
 * runs and not inside Load or Show. Handlers run on the simulator's worker thread, and
 * MainThread::Post is the way back to the main thread. The tests read plain variables as soon as
 * Frames returns, so they count on a tick having finished the handlers due in it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AdsTestSupport.h"
#include "platform/core/Behaviour.h"
#include "platform/services/ads/netA/Banner.h"
#include "platform/services/ads/netA/Interstitial.h"
#include "platform/services/ads/netA/MainThread.h"
#include "platform/services/ads/netA/NetworkA.h"
#include "platform/services/ads/netA/RewardedAd.h"

using namespace engine;
using namespace engine::ads;
using adstest::AdsFixture;

namespace {

struct NetworkA : AdsFixture {
    // Filled by handlers on the thread they run on and read from the main thread between frames.
    std::vector<std::thread::id> handlerThreads;

    // Initialises the network and runs frames until it reports back.
    void Ready() {
        // Set from the status rather than by the mere arrival of the callback, so a failed
        // initialisation leaves it false.
        bool done = false;
        netA::Initialize([&](const netA::InitStatus& s) {
            handlerThreads.push_back(std::this_thread::get_id());
            done = s.ready;
        });
        // The bound of 600 frames, ten seconds at 60 per second, turns a missing callback into a
        // test failure instead of an endless loop.
        for (int i = 0; i < 600 && !done; ++i) Frames(1);
        // A failed ASSERT leaves this helper but not the test that called it, so the caller
        // carries on with its remaining lines.
        ASSERT_TRUE(done);
    }
    void ExpectAllHandlersOffTheMainThread() {
        // Without this check the loop below would pass when no handler had run at all.
        ASSERT_FALSE(handlerThreads.empty());
        for (auto id : handlerThreads) {
            EXPECT_NE(id, mainThread);
            EXPECT_EQ(id, AdSimulator::Get().workerThreadId());
        }
    }
};

TEST_F(NetworkA, AnInterstitialLoadsShowsAndClosesOffTheMainThreadAtFixedFrames) {
    // Delays in frames make the expected frame numbers exact. The length of 1 second becomes 60
    // frames at the harness's step of 1/60.
    Configure("a.delay=10f,a.interstitial.length=1");
    netA::SetRequestConfiguration(
        {true, {std::string(netA::kEmulatorDevice), "0123456789ABCDEF0123456789ABCDEF"}});
    Ready();
    // Initialisation takes the same a.delay as a load: it is asked for at frame 0 and answered at
    // frame 10.
    EXPECT_EQ(FrameOf("A initialized"), 10);
    EXPECT_EQ(netA::GetRequestConfiguration().testDeviceIds.size(), 2u);

    auto ad = netA::Interstitial::Create("unit/interstitial");
    int loadedAt = -1, openedAt = -1, closedAt = -1;
    // Builds a handler that stores the current frame in the given variable. The inner lambda
    // refers to the caller's variable itself, not to anything local to note, so it stays valid
    // after note returns.
    auto note = [&](int& at) {
        return [&] {
            at = Time::frameCount();
            handlerThreads.push_back(std::this_thread::get_id());
        };
    };
    ad->Loaded.Subscribe(note(loadedAt));
    ad->Opening.Subscribe(note(openedAt));
    ad->Closed.Subscribe(note(closedAt));
    ad->Load({});
    const int asked = Time::frameCount();
    // Stops one frame short of the delay, so the next single frame shows that the load is neither
    // early nor late.
    Frames(9);
    EXPECT_FALSE(ad->IsLoaded());
    Frames(1);
    EXPECT_EQ(loadedAt, asked + 10);
    EXPECT_TRUE(ad->IsLoaded());

    ad->Show();
    EXPECT_FALSE(ad->IsLoaded()) << "a shown ad is used up at once";
    const int shown = Time::frameCount();
    // One frame for the ad to open plus 60 for its length, so the close falls on the last of these
    // frames.
    Frames(61);
    EXPECT_EQ(openedAt, shown + 1);
    EXPECT_EQ(closedAt, openedAt + 60) << "closes one second after it opens";
    ExpectAllHandlersOffTheMainThread();
    EXPECT_EQ(TextsFrom("A interstitial create"),
              (std::vector<std::string>{"A interstitial create", "A interstitial load",
                                        "A interstitial loaded", "A interstitial show",
                                        "A interstitial opening", "A interstitial closed"}));
    // The events have been compared by now, so this extra Show cannot disturb that list. An
    // unchanged closedAt means that no second show took place.
    ad->Show();
    Frames(120);
    EXPECT_EQ(closedAt, shown + 61) << "nothing to show a second time";
}

TEST_F(NetworkA, ARewardedAdEndsAsTheViewerChooses) {
    struct Case {
        const char* show;
        bool rewarded;
        int closeFrames;  // after the opening frame
    };
    // With a length of 2 seconds a full view lasts 120 frames. "skip:0.5" ends after 30 and
    // "close:1" after 60, both without a reward. "close:9" lies beyond the end, so the ad finishes
    // first and the reward is paid.
    const Case cases[] = {{"watch", true, 120},
                          {"skip:0.5", false, 30},
                          {"close:1", false, 60},
                          {"close:9", true, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.show);
        Configure(std::string("a.delay=1f,a.rewarded.length=2,a.rewarded.reward=gems:5,a.show=") +
                  c.show);
        // The network stays initialised from case to case within one engine, so this runs in the
        // first round alone.
        if (!netA::IsInitialized()) Ready();
        auto ad = netA::RewardedAd::Create("unit/rewarded");
        std::vector<std::string> got;
        int openedAt = -1, closedAt = -1;
        ad->Opening.Subscribe([&] { openedAt = Time::frameCount(); });
        ad->EarnedReward.Subscribe([&](const netA::Reward& r) {
            got.push_back(r.type + ":" + std::to_string(static_cast<int>(r.amount)));
            handlerThreads.push_back(std::this_thread::get_id());
        });
        ad->Closed.Subscribe([&] {
            got.push_back("closed");
            closedAt = Time::frameCount();
        });
        ad->Load({});
        Frames(1);
        ASSERT_TRUE(ad->IsLoaded());
        ad->Show();
        // Longer than the slowest case, which needs 1 frame to open and 120 to play.
        Frames(200);
        const std::vector<std::string> expected = c.rewarded
                                                      ? std::vector<std::string>{"gems:5", "closed"}
                                                      : std::vector<std::string>{"closed"};
        // Order matters as well as content: the reward has to arrive before the close, so that a
        // game acting on the close already knows of it.
        EXPECT_EQ(got, expected);
        EXPECT_EQ(closedAt - openedAt, c.closeFrames);
    }
    ExpectAllHandlersOffTheMainThread();
}

TEST(NetworkAFailures, LoadFailuresAreReportedThroughTheirEvent) {
    struct Case {
        const char* text;
        bool init;
        const char* unit;
        netA::AdErrorCode error;
    };
    // A failing init and a missing one look the same to a load: both give NotInitialized. In the
    // last row the interstitial's own fill of 0 beats the network's fill of 1.
    const Case cases[] = {
        {"", false, "unit/i", netA::AdErrorCode::NotInitialized},
        {"a.init=fail", true, "unit/i", netA::AdErrorCode::NotInitialized},
        {"", true, "", netA::AdErrorCode::InvalidRequest},
        {"a.fill=0", true, "unit/i", netA::AdErrorCode::NoFill},
        {"a.fill=1,a.interstitial.fill=0", true, "unit/i", netA::AdErrorCode::NoFill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        adstest::AdsHarness h;  // an uninitialised network for each case
        h.Configure(c.text);
        bool ready = false, reported = false;
        if (c.init)
            netA::Initialize([&](const netA::InitStatus& s) { ready = s.ready, reported = true; });
        // Twice the default delay of 0.5 seconds, which is 30 frames, so an answer that is still
        // missing afterwards will not come.
        h.Frames(60);
        EXPECT_EQ(reported, c.init);
        EXPECT_EQ(ready, c.init && std::string(c.text) != "a.init=fail");
        EXPECT_EQ(netA::IsInitialized(), ready);

        // Declared after the harness and therefore destroyed before it, so the ad is released
        // while its engine still exists.
        auto ad = netA::Interstitial::Create(c.unit);
        std::vector<netA::AdErrorCode> errors;
        bool loaded = false;
        ad->Loaded.Subscribe([&] { loaded = true; });
        ad->FailedToLoad.Subscribe([&](const netA::AdError& e) {
            errors.push_back(e.code);
            EXPECT_FALSE(e.message.empty());
        });
        ad->Load({});
        h.Frames(60);
        EXPECT_FALSE(loaded);
        // Compares the whole list, so a failure reported twice would be caught too.
        EXPECT_EQ(errors, std::vector<netA::AdErrorCode>{c.error});
        EXPECT_FALSE(ad->IsLoaded());
        EXPECT_NE(
            h.FrameOf("A interstitial failed_to_load " + std::string(netA::ToString(c.error))), -1);
    }
}

TEST_F(NetworkA, FailedShowsAreReportedAndDoNotLeaveTheCallerWaiting) {
    Configure("a.delay=1f,a.show=fail");
    Ready();
    auto rewarded = netA::RewardedAd::Create("unit/r");
    std::vector<std::string> got;
    rewarded->FailedToShow.Subscribe(
        [&](const netA::AdError& e) { got.push_back(std::string(netA::ToString(e.code))); });
    rewarded->Opening.Subscribe([&] { got.push_back("opening"); });
    rewarded->Closed.Subscribe([&] { got.push_back("closed"); });
    rewarded->Show();  // nothing loaded yet
    Frames(1);
    rewarded->Load({});
    Frames(1);
    rewarded->Show();  // loaded, but the show fails
    Frames(10);
    // The first Show fails because nothing is loaded, the second because of the configured
    // failure. Neither is followed by an opening or closed event.
    EXPECT_EQ(got, (std::vector<std::string>{"not_ready", "internal"}));
    // A failed show still uses up the loaded ad, so the caller has to load again before the next
    // attempt.
    EXPECT_FALSE(rewarded->IsLoaded());

    auto interstitial = netA::Interstitial::Create("unit/i");
    int closed = 0, opened = 0;
    interstitial->Opening.Subscribe([&] { ++opened; });
    interstitial->Closed.Subscribe([&] { ++closed; });
    interstitial->Load({});
    Frames(1);
    interstitial->Show();
    Frames(1);
    EXPECT_EQ(opened, 0);
    // For an interstitial the failed show arrives as Closed without Opening. A game that resumes
    // on Closed therefore goes on, but it must not expect an Opening first.
    EXPECT_EQ(closed, 1);
}

TEST_F(NetworkA, FillIsACounterThatRepeatsFromRunToRun) {
    Configure("a.delay=1f,a.interstitial.fill=0.5");
    Ready();
    auto ad = netA::Interstitial::Create("unit/i");
    std::string pattern;
    ad->Loaded.Subscribe([&] { pattern += 'y'; });
    ad->FailedToLoad.Subscribe([&](const netA::AdError&) { pattern += 'n'; });
    for (int i = 0; i < 6; ++i) {
        ad->Load({});
        Frames(1);
    }
    // With a fill of 0.5 every second request is filled, starting with the first. There is no
    // randomness, so the exact pattern can be compared.
    EXPECT_EQ(pattern, "ynynyn");
}

TEST_F(NetworkA, AHandlerMayReplaceTheAdThatIsReportingToIt) {
    // The game's own pattern: on close, drop the old ad and ask for a new one.
    Configure("a.delay=2f,a.length=0");
    Ready();
    std::shared_ptr<netA::Interstitial> current;
    int loads = 0, closes = 0;
    // Kept in a std::function captured by reference so that the close handler can call it again.
    // The first call comes from the main thread, the later ones from the worker thread inside the
    // Closed event.
    std::function<void()> request = [&] {
        if (current) current->Destroy();
        current = netA::Interstitial::Create("unit/i");
        current->Loaded.Subscribe([&] { ++loads; });
        current->Closed.Subscribe([&] {
            ++closes;
            request();  // releases the object whose event is being delivered
        });
        current->Load({});
    };
    request();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 10 && !current->IsLoaded(); ++i) Frames(1);
        ASSERT_TRUE(current->IsLoaded());
        current->Show();
        // closes equals round until this round's close arrives, so the loop ends as soon as the
        // handler has put a new ad in place.
        for (int i = 0; i < 10 && closes == round; ++i) Frames(1);
    }
    // The load started by the third close takes 2 frames. These let it finish, which gives four
    // loads: the initial one and one after each of three closes.
    Frames(2);
    EXPECT_EQ(closes, 3);
    EXPECT_EQ(loads, 4);
    EXPECT_TRUE(current->IsLoaded());
}

TEST_F(NetworkA, DestroyedReleasedOrReloadedAdsReportNothingStale) {
    Configure("a.delay=5f");
    Ready();
    int events = 0;
    auto count = [&] { ++events; };
    auto destroyed = netA::Interstitial::Create("unit/i");
    destroyed->Loaded.Subscribe(count);
    destroyed->Load({});
    // Destroyed while its load is still under way, so the pending answer must not reach the
    // handler.
    destroyed->Destroy();
    destroyed->Load({});  // ignored once destroyed

    auto released = netA::RewardedAd::Create("unit/r");
    released->Loaded.Subscribe(count);
    released->Load({});
    // Drops the last reference in the test without calling Destroy; a pending load must then stay
    // silent as well.
    released.reset();

    auto reloaded = netA::Interstitial::Create("unit/i2");
    reloaded->Loaded.Subscribe(count);
    reloaded->Load({});
    Frames(2);
    reloaded->Load({});  // the first answer is dropped
    Frames(20);
    // The single event belongs to the second load of the reloaded ad. Its first answer was due
    // after 5 frames but was replaced after 2, so the valid one comes at 7.
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(destroyed->IsLoaded());
    // Cancelled requests must leave nothing behind in the simulator's queue.
    EXPECT_EQ(AdSimulator::Get().pendingCount(), 0u);
}

TEST_F(NetworkA, ABannerAppearsOnceLoadedUnlessHidden) {
    Configure("a.delay=3f");
    Ready();
    auto top = netA::Banner::Create("unit/b", netA::BannerSize::Smart, netA::BannerPosition::Top);
    auto bottom =
        netA::Banner::Create("unit/b", netA::BannerSize::Standard, netA::BannerPosition::Bottom);
    int loaded = 0;
    top->Loaded.Subscribe([&] { ++loaded; });
    bottom->Loaded.Subscribe([&] { ++loaded; });
    top->Load({});
    bottom->Load({});
    // Hidden before its load finishes. The wish is remembered, so the banner loads and reports as
    // usual but stays invisible until Show.
    bottom->Hide();
    EXPECT_FALSE(top->IsVisible());
    Frames(3);
    EXPECT_EQ(loaded, 2);
    EXPECT_TRUE(top->IsVisible());
    EXPECT_FALSE(bottom->IsVisible());
    bottom->Show();
    top->Hide();
    EXPECT_TRUE(bottom->IsVisible());
    EXPECT_FALSE(top->IsVisible());
    bottom->Destroy();
    // Show after Destroy has no effect, yet the object can still be asked for its visibility and
    // position.
    bottom->Show();
    EXPECT_FALSE(bottom->IsVisible());
    EXPECT_EQ(bottom->position(), netA::BannerPosition::Bottom);
}

struct UpdateOrder : Behaviour {
    // Must be set before the first frame, since Update uses it without a check.
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("update " + std::to_string(Time::frameCount())); }
};

TEST_F(NetworkA, TheExecutorRunsPostedWorkOnTheMainThreadInTheComingUpdate) {
    Configure("a.delay=2f");
    std::vector<std::string> log;
    engine.CreateGameObject("U")->AddComponent<UpdateOrder>()->log = &log;
    std::thread::id ranOn;
    // The status arrives on the worker thread in frame 2. The handler posts work that runs on the
    // main thread in that same frame, after the component's Update.
    netA::Initialize([&](const netA::InitStatus&) {
        handlerThreads.push_back(std::this_thread::get_id());
        netA::MainThread::Post([&] {
            ranOn = std::this_thread::get_id();
            log.push_back("posted " + std::to_string(Time::frameCount()));
            // Work posted from posted work waits for the next frame: "posted 2" is followed by
            // "update 3" and then "posted again 3". A task that keeps posting itself therefore
            // cannot hold up a frame.
            netA::MainThread::Post(
                [&] { log.push_back("posted again " + std::to_string(Time::frameCount())); });
        });
    });
    Frames(3);
    EXPECT_EQ(ranOn, mainThread);
    ExpectAllHandlersOffTheMainThread();
    EXPECT_EQ(log, (std::vector<std::string>{"update 1", "update 2", "posted 2", "update 3",
                                             "posted again 3"}));
}

// Same settings, same calls: the same events at the same frames.
std::vector<adstest::AdEventSeen> RunScenario() {
    // A new harness brings a new engine, so frame numbers start over and two runs can be compared
    // directly.
    adstest::AdsHarness run;
    // 0.3 seconds is about 18 frames, so a load is answered within the 20 frames before the shows.
    // Opening and skipping after 0.2 seconds, about 12 frames, fit into the next 20. The fill of
    // 0.5 mixes in failed loads and shows without an ad.
    run.Configure("a.delay=0.3,a.fill=0.5,a.show=skip:0.2,a.length=1");
    netA::Initialize([](const netA::InitStatus&) {});
    run.Frames(30);
    auto i = netA::Interstitial::Create("unit/i");
    auto r = netA::RewardedAd::Create("unit/r");
    for (int k = 0; k < 5; ++k) {
        i->Load({});
        r->Load({});
        run.Frames(20);
        i->Show();
        r->Show();
        run.Frames(20);
    }
    return run.seen;
}

TEST(NetworkADeterminism, ARunRepeatsFrameForFrame) {
    const auto first = RunScenario();
    const auto second = RunScenario();
    ASSERT_EQ(first.size(), second.size());
    // Guards against two runs that match merely because hardly anything happened.
    EXPECT_GT(first.size(), 30u);
    for (std::size_t k = 0; k < first.size(); ++k) {
        EXPECT_EQ(first[k].frame, second[k].frame) << k;
        EXPECT_EQ(first[k].text, second[k].text) << k;
    }
}

TEST(NetworkAShutdown, AnEngineWithEventsStillQueuedShutsDownCleanly) {
    // Lives outside the block because the queued handler refers to it until the engine is gone.
    int delivered = 0;
    {
        Engine e;
        netA::Initialize([&](const netA::InitStatus&) { ++delivered; });
        auto ad = netA::Interstitial::Create("unit/i");
        ad->Load({});
        // Confirms that something really is queued; otherwise the shutdown below would prove
        // nothing.
        EXPECT_GT(AdSimulator::Get().pendingCount(), 0u);
    }
    // No frame was ticked, and the engine's destruction drops queued events instead of delivering
    // them.
    EXPECT_EQ(delivered, 0);
}

}  // namespace

/*
 * Drives network B, whose calls name a placement and report to listener objects, through the ad
 * simulator. Initialize, Load and Show each take a listener, and the Recorder implements all three
 * interfaces, writing callbacks into one log with their frame numbers. Tests configure the
 * behaviour, call the network, tick frames and compare the log. Unlike network A's handlers these
 * callbacks run on the main thread, and a listener may be destroyed while a call is still pending.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AdsTestSupport.h"
#include "platform/services/ads/netB/NetworkB.h"

using namespace engine;
using namespace engine::ads;
using adstest::AdsFixture;

namespace {

// Writes every callback as "<frame> <what>" and notes the threads it ran on.
struct Recorder final : netB::InitializationListener, netB::LoadListener, netB::ShowListener {
    std::vector<std::string> log;
    std::vector<std::thread::id> threads;

    // The frame number comes first, followed by one space; the failure test relies on this form to
    // cut it off again.
    void Note(const std::string& what) {
        log.push_back(std::to_string(Time::frameCount()) + " " + what);
        threads.push_back(std::this_thread::get_id());
    }
    void OnInitialized() override { Note("init complete"); }
    void OnInitFailed(netB::InitializationError e, const std::string& message) override {
        EXPECT_FALSE(message.empty());
        Note("init failed " + std::string(netB::ToString(e)));
    }
    void OnLoaded(const std::string& p) override { Note("loaded " + p); }
    void OnLoadFailed(const std::string& p, netB::LoadError e,
                      const std::string& message) override {
        EXPECT_FALSE(message.empty());
        Note("load failed " + p + " " + std::string(netB::ToString(e)));
    }
    void OnShowFailed(const std::string& p, netB::ShowError e,
                      const std::string& message) override {
        EXPECT_FALSE(message.empty());
        Note("show failed " + p + " " + std::string(netB::ToString(e)));
    }
    void OnShowStarted(const std::string& p) override { Note("start " + p); }
    void OnShowClicked(const std::string& p) override { Note("click " + p); }
    void OnShowEnded(const std::string& p, netB::ShowResult s) override {
        Note("complete " + p + " " + std::string(netB::ToString(s)));
    }
};

struct NetworkB : AdsFixture {
    // A member of the derived fixture, so it is destroyed before the harness and its engine, and
    // no callback can find it half gone.
    Recorder r;
    void ReadyWith(const std::string& text) {
        Configure(text);
        netB::Initialize("123456", false, &r);
        // Leaves the frame counter at 30, the base for the frame numbers that the tests using this
        // helper expect.
        Frames(30);
        ASSERT_TRUE(netB::IsInitialized());
    }
};

TEST_F(NetworkB, APlacementLoadsShowsAndCompletesOnTheMainThread) {
    // Answers come 5 frames after the call and the ad plays for 60. Init is thus done at frame 5
    // and the load at 10; the show starts at 11, is clicked in the same frame and completes at 71.
    Configure("b.delay=5f,b.length=1,b.click=1");
    netB::Initialize("123456", false, &r);
    EXPECT_FALSE(netB::IsInitialized());
    Frames(5);
    ASSERT_TRUE(netB::IsInitialized());
    netB::Load("defaultZone", &r);
    // One frame short of the delay, to show that the placement is not ready early.
    Frames(4);
    EXPECT_FALSE(netB::IsReady("defaultZone"));
    Frames(1);
    EXPECT_TRUE(netB::IsReady("defaultZone"));
    netB::Show("defaultZone", &r);
    EXPECT_FALSE(netB::IsReady("defaultZone")) << "a shown ad is used up at once";
    Frames(70);
    EXPECT_EQ(r.log, (std::vector<std::string>{"5 init complete", "10 loaded defaultZone",
                                               "11 start defaultZone", "11 click defaultZone",
                                               "71 complete defaultZone completed"}));
    for (auto id : r.threads) EXPECT_EQ(id, mainThread);
    EXPECT_EQ(
        TextsFrom("B show defaultZone"),
        (std::vector<std::string>{"B show defaultZone", "B started defaultZone",
                                  "B clicked defaultZone", "B complete defaultZone completed"}));
}

TEST_F(NetworkB, TheViewerDecidesTheCompletionStatePerPlacement) {
    // The last two literals join into "b.z3.show=close:2". z4 has no item of its own, so it falls
    // back to the default viewer, who watches to the end.
    ReadyWith(
        "b.delay=1f,b.length=2,b.defaultZone.show=skip,b.rewardedVideoZone.show=close:1.5,b.z3."
        "show=close:2");
    for (const char* p : {"defaultZone", "rewardedVideoZone", "z3", "z4"}) netB::Load(p, &r);
    Frames(1);
    // Drops the init and load lines so that the log holds nothing but the shows.
    r.log.clear();
    for (const char* p : {"defaultZone", "rewardedVideoZone", "z3", "z4"}) netB::Show(p, &r);
    Frames(200);
    // The loads take frame 31 and the shows start at 32. From there a skip after 1 second ends at
    // 92 and a close after 1.5 seconds at 122, which counts as unknown. Closing at exactly the 2
    // second length counts as completed, at 152 like the full view.
    EXPECT_EQ(r.log, (std::vector<std::string>{
                         "32 start defaultZone", "32 start rewardedVideoZone", "32 start z3",
                         "32 start z4", "92 complete defaultZone skipped",
                         "122 complete rewardedVideoZone unknown", "152 complete z3 completed",
                         "152 complete z4 completed"}));
}

TEST(NetworkBFailures, FailuresReachTheListener) {
    struct Case {
        const char* text;
        const char* gameId;
        bool load, loadBeforeInit, showTwice;
        // The order is part of the check, since the callbacks of different calls share one log.
        std::vector<std::string> expected;  // callbacks, without frames
    };
    // A failed init makes later loads and shows answer not_initialized, whether the simulator or a
    // malformed game id caused it. A load made before init fails at once and for good; it is not
    // held back until init is done, so it has to be repeated. In the last row the failed playback
    // uses up the ad, so a second show finds it not ready.
    const Case cases[] = {
        {"b.init=fail",
         "123456",
         true,
         false,
         false,
         {"init failed internal", "load failed p not_initialized",
          "show failed p not_initialized"}},
        {"",
         "12a456",
         false,
         false,
         false,
         {"init failed invalid_argument", "show failed p not_initialized"}},
        {"",
         "123456",
         true,
         true,
         false,
         {"load failed p not_initialized", "init complete", "loaded p", "start p",
          "complete p completed"}},
        {"b.p.fill=0",
         "123456",
         true,
         false,
         false,
         {"init complete", "load failed p no_fill", "show failed p not_ready"}},
        {"", "123456", false, false, false, {"init complete", "show failed p not_ready"}},
        {"b.show=fail",
         "123456",
         true,
         false,
         true,
         {"init complete", "loaded p", "show failed p playback_failed", "show failed p not_ready"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.gameId);
        adstest::AdsHarness h;
        // The shared settings come first and the case's own are appended, with a delay short
        // enough for each step to finish within its 5 frames.
        h.Configure(std::string("b.delay=2f,b.length=0,") + c.text);
        // Declared after the harness so that the listener is destroyed before the engine.
        Recorder r;
        if (c.loadBeforeInit) netB::Load("p", &r);
        netB::Initialize(c.gameId, true, &r);
        netB::Initialize(c.gameId, true, &r);  // ignored: initialises once
        h.Frames(5);
        if (c.load) netB::Load("p", &r);
        h.Frames(5);
        // Called even when the load failed or was never made, because the show must then report a
        // failure of its own.
        netB::Show("p", &r);
        if (c.showTwice) netB::Show("p", &r);
        h.Frames(5);
        std::vector<std::string> got;
        // Keeps what follows the first space: "5 init complete" becomes "init complete".
        for (auto& line : r.log) got.push_back(line.substr(line.find(' ') + 1));
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(NetworkB, AListenerDestroyedBeforeItsCallbackIsNotCalled) {
    ReadyWith("b.delay=2f,b.length=1");
    auto gone = std::make_unique<Recorder>();
    netB::Load("p", gone.get());
    netB::Load("q", &r);
    // The load of p is still pending here. Its callback must be skipped without touching the dead
    // listener, while q's listener is served as usual.
    gone.reset();
    Frames(2);
    // The load itself goes on without its listener, so the placement still becomes ready.
    ASSERT_TRUE(netB::IsReady("p"));

    // Destroyed by its own start callback: the completion still happens, uncalled.
    struct SelfDestroying final : netB::ShowListener {
        // Points at the unique_ptr that owns this object. Resetting it in OnShowStarted deletes
        // the listener while its own method runs, so nothing may use its members afterwards.
        std::unique_ptr<SelfDestroying>* owner = nullptr;
        void OnShowFailed(const std::string&, netB::ShowError, const std::string&) override {}
        void OnShowStarted(const std::string&) override { owner->reset(); }
        void OnShowClicked(const std::string&) override {}
        void OnShowEnded(const std::string&, netB::ShowResult) override { ADD_FAILURE(); }
    };
    auto self = std::make_unique<SelfDestroying>();
    self->owner = &self;
    netB::Show("p", self.get());
    Frames(70);
    // An empty pointer proves that the start callback ran, since nothing else resets it.
    EXPECT_EQ(self, nullptr);
    // The trace still records the completion: losing the listener ends the callbacks, not the
    // show.
    EXPECT_NE(FrameOf("B complete p completed"), -1);
    // Init was done within 30 frames and q's load took 2 more. Being the last entry, it also shows
    // that p's events did not go to this recorder instead.
    EXPECT_EQ(r.log.back(), "32 loaded q");
}

}  // namespace

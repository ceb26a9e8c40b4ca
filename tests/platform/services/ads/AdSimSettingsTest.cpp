/*
 * Checks the settings text that steers simulated ads, from parsing to the predicted end of a show.
 * Parse turns comma-separated key=value items into settings or an error, Apply lays a further text
 * over existing settings, Resolve merges what applies to one network and scope into an
 * AdBehaviour, and Outcome works out from that how a show ends. The tests follow this path with
 * tables of short texts and need neither an engine nor frames, since the results are plain values.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/services/ads/AdSimSettings.h"

using namespace engine::ads;

namespace {

TEST(AdSimSettings, DefaultFillsEveryRequestAfterAShortDelayAndWatchesToTheEnd) {
    auto s = AdSimSettings::Parse("");
    ASSERT_TRUE(s) << s.error();
    // The first entry spells out std::pair because the element type of the braced list is deduced
    // from it; the later entries are then converted to that type.
    for (auto [net, scope] : {std::pair{Network::A, "interstitial"},
                              {Network::A, "rewarded"},
                              {Network::B, "defaultZone"}}) {
        const AdBehaviour b = s->Resolve(net, scope);
        EXPECT_TRUE(b.initOk);
        EXPECT_EQ(b.fill, 1);
        // A range is enough here; the exact default of 0.5 seconds is pinned by the table in the
        // next test.
        EXPECT_GT(b.delay.seconds, 0);
        EXPECT_LE(b.delay.seconds, 1);
        const ShowOutcome o = b.Outcome();
        EXPECT_FALSE(o.failed);
        EXPECT_TRUE(o.watched);
        // The default viewer watches to the end, so the ad closes after its full length, whatever
        // that is set to.
        EXPECT_EQ(o.closeAfter, b.length);
    }
}

TEST(AdSimSettings, ItemsSetTheirNetworkKindOrPlacement) {
    struct Case {
        const char* text;
        Network net;
        const char* scope;
        // A delay is held in one of two units and the other stays zero: "2s" gives 2 seconds and 0
        // frames, "12f" gives 0 seconds and 12 frames.
        double fill, delaySeconds;
        int delayFrames;
        ViewerAction action;
        // Stays 0 for watch and fail. A bare "skip" resolves to 1 second, while "skip:2.5" carries
        // its own time.
        double viewerSeconds;
    };
    // Beyond the values, the rows fix what the parser tolerates: spaces around an item and around
    // '=', an upper-case network letter, and a trailing comma. Some texts are resolved for a scope
    // they do not name, to show that a kind or placement setting does not leak to its siblings.
    const Case cases[] = {
        {"a.fill=0", Network::A, "banner", 0, 0.5, 0, ViewerAction::Watch, 0},
        {" a.delay = 2s ", Network::A, "rewarded", 1, 2, 0, ViewerAction::Watch, 0},
        {"a.interstitial.delay=12f", Network::A, "interstitial", 1, 0, 12, ViewerAction::Watch, 0},
        {"a.interstitial.delay=12f", Network::A, "rewarded", 1, 0.5, 0, ViewerAction::Watch, 0},
        {"A.rewarded.show=skip", Network::A, "rewarded", 1, 0.5, 0, ViewerAction::Skip, 1},
        {"b.show=skip:2.5,", Network::B, "rewardedVideoZone", 1, 0.5, 0, ViewerAction::Skip, 2.5},
        {"b.defaultZone.show=close:4,b.fill=0.25", Network::B, "defaultZone", 0.25, 0.5, 0,
         ViewerAction::Close, 4},
        {"b.defaultZone.show=close:4", Network::B, "rewardedVideoZone", 1, 0.5, 0,
         ViewerAction::Watch, 0},
        {"b.show=fail,b.delay=0", Network::B, "x", 1, 0, 0, ViewerAction::FailShow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto s = AdSimSettings::Parse(c.text);
        ASSERT_TRUE(s) << s.error();
        const AdBehaviour b = s->Resolve(c.net, c.scope);
        // Exact comparison works because the table uses numbers that binary floating point holds
        // exactly, such as 0.25 and 2.5.
        EXPECT_EQ(b.fill, c.fill);
        EXPECT_EQ(b.delay.seconds, c.delaySeconds);
        EXPECT_EQ(b.delay.frames, c.delayFrames);
        EXPECT_EQ(b.viewer.action, c.action);
        EXPECT_EQ(b.viewer.seconds, c.viewerSeconds);
    }
}

TEST(AdSimSettings, AKindOrPlacementWinsOverItsNetworkWhateverTheOrder) {
    // The same two items in both orders: the narrower key has to win by its scope, not by being
    // read last.
    for (const char* text : {"a.fill=0,a.rewarded.fill=1", "a.rewarded.fill=1,a.fill=0"}) {
        SCOPED_TRACE(text);
        auto s = AdSimSettings::Parse(text);
        ASSERT_TRUE(s) << s.error();
        EXPECT_EQ(s->Resolve(Network::A, "rewarded").fill, 1);
        EXPECT_EQ(s->Resolve(Network::A, "interstitial").fill, 0);
        EXPECT_EQ(s->Resolve(Network::B, "rewarded").fill, 1);  // another network
    }
}

// Apply merges value by value and is all or nothing. Values that the new text does not mention
// keep what earlier texts gave them.
TEST(AdSimSettings, ATextAppliedOnTopReplacesSingleValuesAndABadOneChangesNothing) {
    auto s = AdSimSettings::Parse("a.fill=0,a.length=7,b.init=fail,a.rewarded.reward=gems:5");
    ASSERT_TRUE(s) << s.error();
    // Changes one value of network A; the length, the reward and network B's failing init must
    // survive, as the checks below confirm.
    ASSERT_TRUE(s->Apply("a.fill=1"));
    AdBehaviour b = s->Resolve(Network::A, "rewarded");
    EXPECT_EQ(b.fill, 1);
    EXPECT_EQ(b.length, 7);
    EXPECT_EQ(b.rewardType, "gems");
    EXPECT_EQ(b.rewardAmount, 5);
    EXPECT_FALSE(s->Resolve(Network::B, "").initOk);

    // The first item is valid and the second is out of range. Length must still be 7 afterwards,
    // so the valid item may not be stored before the whole text has been accepted.
    EXPECT_FALSE(s->Apply("a.length=1,a.fill=9"));
    EXPECT_EQ(s->Resolve(Network::A, "rewarded").length, 7);
}

TEST(AdSimSettings, ABadItemIsAOneLineErrorNamingIt) {
    struct Case {
        const char* text;
        // The offending item as the error must quote it, followed by a fragment of the reason, so
        // the rest of the wording can change freely.
        const char* item;
        const char* why;
    };
    // The rows go from the shape of the key, through number ranges, to settings used where they do
    // not belong. Frame delays must be whole, so "1.5f" fails although 1.5 seconds would be a
    // valid amount; clicks are refused for network A, and rewards for network B and for
    // interstitials.
    const Case cases[] = {
        {"a.fill=1,afill", "afill", "key=value"},
        {"c.fill=1", "c.fill=1", "networks are a and b"},
        {"a.video.fill=1", "a.video.fill=1", "banner, interstitial and rewarded"},
        {"b.bad zone.fill=1", "b.bad zone.fill=1", "placement id"},
        {"a.b.c.fill=1", "a.b.c.fill=1", "keys are"},
        {"a.fil=1", "a.fil=1", "unknown setting 'fil'"},
        {"a.fill=1.5", "a.fill=1.5", "0 to 1"},
        {"a.fill=", "a.fill=", "0 to 1"},
        {"a.fill=half", "a.fill=half", "0 to 1"},
        {"a.delay=-1", "a.delay=-1", "delay"},
        {"a.delay=1.5f", "a.delay=1.5f", "delay"},
        {"a.delay=f", "a.delay=f", "delay"},
        {"a.length=-2", "a.length=-2", "length"},
        {"a.show=maybe", "a.show=maybe", "watch, skip"},
        {"a.show=close:", "a.show=close:", "watch, skip"},
        {"a.show=close:-1", "a.show=close:-1", "watch, skip"},
        {"a.banner.show=skip", "a.banner.show=skip", "banners are not watched"},
        {"a.rewarded.init=ok", "a.rewarded.init=ok", "init belongs to the network"},
        {"b.init=yes", "b.init=yes", "ok or fail"},
        {"a.click=1", "a.click=1", "no clicks"},
        {"b.click=2", "b.click=2", "1 or 0"},
        {"a.interstitial.reward=coins:1", "a.interstitial.reward=coins:1", "rewarded ads"},
        {"b.reward=coins:1", "b.reward=coins:1", "rewarded ads"},
        {"a.reward=coins", "a.reward=coins", "<type>:<amount>"},
        {"a.reward=:3", "a.reward=:3", "<type>:<amount>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto s = AdSimSettings::Parse(c.text);
        ASSERT_FALSE(s);
        // The quotes are part of the search. For "a.fill=1,afill" an error that quoted the whole
        // text would not contain 'afill' in quotes of its own, so the parser has to single out the
        // bad item.
        EXPECT_NE(s.error().find("'" + std::string(c.item) + "'"), std::string::npos) << s.error();
        EXPECT_NE(s.error().find(c.why), std::string::npos) << s.error();
        EXPECT_EQ(s.error().find('\n'), std::string::npos);
    }
}

// Outcome compares the viewer's chosen time with the ad's length; whichever comes first ends the
// show.
TEST(AdSimSettings, TheViewerAndTheAdLengthDecideHowAShowEnds) {
    struct Case {
        const char* show;
        double length;
        // An early close sets none of the three flags: it is neither a failure, nor watched, nor a
        // skip.
        bool failed, watched, skipped;
        double closeAfter;
    };
    // Reaching the end wins a tie: "close:3" on a 3 second ad counts as watched, and so does
    // "close:0" on an ad of length 0. A bare "skip" ends a 3 second ad after 1 second. A failed
    // show reports a close time of 0 whatever the length.
    const Case cases[] = {
        {"watch", 3, false, true, false, 3},        {"skip", 3, false, false, true, 1},
        {"skip:5", 3, false, true, false, 3},  // the skip button came too late
        {"close:1.5", 3, false, false, false, 1.5}, {"close:3", 3, false, true, false, 3},
        {"close:0", 0, false, true, false, 0},      {"fail", 3, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.show);
        // std::to_string writes 3 as "3.000000", so the length parser must accept trailing
        // decimals as well.
        auto s = AdSimSettings::Parse(std::string("b.show=") + c.show +
                                      ",b.length=" + std::to_string(c.length));
        ASSERT_TRUE(s) << s.error();
        const ShowOutcome o = s->Resolve(Network::B, "p").Outcome();
        EXPECT_EQ(o.failed, c.failed);
        EXPECT_EQ(o.watched, c.watched);
        EXPECT_EQ(o.skipped, c.skipped);
        EXPECT_DOUBLE_EQ(o.closeAfter, c.closeAfter);
    }
}

}  // namespace

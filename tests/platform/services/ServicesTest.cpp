#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/input/InputSystem.h"
#include "platform/services/RecordingLinkOpener.h"
#include "platform/services/RecordingShareSheet.h"
#include "platform/services/Services.h"

using namespace engine;

namespace {

struct ServicesTest : ::testing::Test {
    Engine engine;
    std::vector<nlohmann::ordered_json> events;
    // Members initialise in declaration order, so the engine and the event list exist before this
    // callback can run. It captures this, and Trace is shared beyond the fixture, so the
    // destructor must remove it before the list is destroyed.
    int observer =
        Trace::Get().AddObserver([this](const nlohmann::ordered_json& e) { events.push_back(e); });
    ~ServicesTest() override { Trace::Get().RemoveObserver(observer); }
};

TEST_F(ServicesTest, ShareIsTracedAndReachesTheSheetUnchanged) {
    auto sheet = std::make_unique<RecordingShareSheet>();
    // Taken before the move, since the unique_ptr is empty afterwards; it stays usable only while
    // the installed sheet is alive.
    RecordingShareSheet* seen = sheet.get();
    Services::SetShareSheet(std::move(sheet));
    Services::Share("Share to Friends", "I was on 3 Stage; \"come\" $(join)", "Share via...");

    ASSERT_EQ(seen->shared.size(), 1u);
    EXPECT_EQ(seen->shared[0].subject, "Share to Friends");
    EXPECT_EQ(seen->shared[0].text, "I was on 3 Stage; \"come\" $(join)");
    EXPECT_EQ(seen->shared[0].chooserTitle, "Share via...");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["ev"], "share");
    EXPECT_EQ(events[0]["subject"], "Share to Friends");
    EXPECT_EQ(events[0]["text"], "I was on 3 Stage; \"come\" $(join)");
    EXPECT_EQ(events[0]["chooser"], "Share via...");
}

TEST_F(ServicesTest, LinksAreTracedAndHandedOverWholeWhileDangerousOnesAreRefused) {
    auto opener = std::make_unique<RecordingLinkOpener>();
    RecordingLinkOpener* seen = opener.get();
    Services::SetLinkOpener(std::move(opener));
    // The checks up to the matching call are EXPECTs, which carry on after a failure, so logging
    // is always turned back on.
    Log::SetQuiet(true);
    const std::string good = "market://details?id=com.example.game&x=a b";
    EXPECT_TRUE(Services::OpenURL(good).ok());
    for (const std::string& bad :
         {std::string(), std::string("--help"), std::string("http://a\0b", 10)})
        EXPECT_FALSE(Services::OpenURL(bad).ok()) << bad;
    Log::SetQuiet(false);

    // One recorded link and one event after four calls show that a refused link reaches neither
    // the opener nor the trace.
    EXPECT_EQ(seen->links, std::vector<std::string>{good});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["ev"], "open_url");
    EXPECT_EQ(events[0]["url"], good);
}

TEST_F(ServicesTest, QuitAsksTheEngineToEndAndIsTracedOnce) {
    Services::Quit();
    Services::Quit();
    EXPECT_TRUE(engine.quitRequested());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["ev"], "quit");
}

TEST_F(ServicesTest, BackKeyIsPressedForTheFrameAfterItIsFed) {
    InputSystem::Get().PressBack();
    // A press is held until the next Tick, shows for that one frame, and is cleared by the Tick
    // after it.
    EXPECT_FALSE(Services::BackKeyPressed());
    engine.Tick(1.0 / 60);
    EXPECT_TRUE(Services::BackKeyPressed());
    engine.Tick(1.0 / 60);
    EXPECT_FALSE(Services::BackKeyPressed());
}

TEST_F(ServicesTest, SleepTimeoutIsKeptForTheWindowToApply) {
    EXPECT_EQ(Services::sleepTimeout(), Services::kSystemSetting);
    Services::SetSleepTimeout(Services::kNeverSleep);
    EXPECT_EQ(Services::sleepTimeout(), Services::kNeverSleep);
}

TEST_F(ServicesTest, LocalDateIsTheClockUnlessOverridden) {
    CalendarDate today = Services::LocalDate();
    EXPECT_GE(today.year, 2024);
    Services::SetDateOverride(CalendarDate{2025, 12, 24});
    EXPECT_EQ(Services::LocalDate(), (CalendarDate{2025, 12, 24}));
    Services::SetDateOverride(std::nullopt);
    // Only the year is compared, so midnight passing between the two clock reads matters only at
    // New Year.
    EXPECT_EQ(Services::LocalDate().year, today.year);
}

TEST(CalendarDateTest, ParsesOnlyRealDaysInTheOneForm) {
    struct Case {
        const char* text;
        bool ok;
    };
    // 2000 is a leap year because 400 divides it, while 1900 is divisible by 100 but not 400.
    // "+024-01-05" has the right length and dashes, so only a check for digits rejects it.
    const Case cases[] = {
        {"2024-02-29", true}, {"2023-02-29", false},  {"2000-02-29", true},  {"1900-02-29", false},
        {"2024-12-31", true}, {"2024-04-31", false},  {"2024-13-01", false}, {"2024-00-10", false},
        {"2024-1-05", false}, {"2024-01-05 ", false}, {"+024-01-05", false}, {"", false},
    };
    for (const Case& c : cases) {
        auto d = CalendarDate::Parse(c.text);
        EXPECT_EQ(d.ok(), c.ok) << c.text;
        if (d.ok()) {
            EXPECT_EQ(d->ToString(), c.text);
        }
    }
}

}  // namespace

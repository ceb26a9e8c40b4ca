// A fresh install played from the title screen: the tutorial first, then
// the level select, then every level in turn, each chosen on the level
// select and left through its win panel, with progress and coins stored on
// the way.
#include <vector>

#include "AutopilotSupport.h"

namespace {

using e2e::AutopilotRun;
using e2e::AutopilotTest;
using nlohmann::json;

// Game seconds from the title screen to the last win panel. The autopilot
// needs about 650: the tutorial 15, level 1 40, level 2 105, level 3 35,
// level 4 105 (its countdown is 100), level 5 30, level 6 125 (countdown
// 120), level 7 65, level 8 65, and 6 s of menus and loading before each
// level. The rest is room for an unlucky fight. The run's clock also counts
// frozen panels: a lost level taken up again by video is frozen for 10 s.
constexpr double kCampaignBudget = 800, kFrozenAllowance = 100;
constexpr int kLastLevel = 8;
constexpr int kCoinValue = 5;

TEST_F(AutopilotTest, AFreshInstallGoesThroughTheTutorialAndTheLevelSelectAndWinsEveryLevel) {
    AutopilotRun run = Play("", kCampaignBudget + kFrozenAllowance);
    ASSERT_EQ(run.result.status, 0) << run.result.stderrText;

    // The scenes in the order a new player meets them.
    std::size_t at = run.IndexOf("scene", {{"name", "StartScene"}});
    for (const char* scene : {"Loading", "Level0", "MenuScene"}) {
        at = run.IndexOf("scene", {{"name", scene}}, at);
        ASSERT_LT(at, run.events.size()) << "never reached " << scene;
    }
    const std::size_t tutorial = run.IndexOf("scene", {{"name", "Level0"}});
    const std::size_t completed = run.IndexOf("setting", {{"key", "TutoralCom"}, {"value", 1}});
    EXPECT_GT(completed, tutorial);
    EXPECT_LT(completed, at) << "the tutorial is stored as complete before the level select";

    // Each level: chosen on the level select, loaded, won, banked and
    // unlocked, and left for the level select again.
    int banked = 0;
    for (int level = 1; level <= kLastLevel; ++level) {
        const std::string name = "Level" + std::to_string(level);
        SCOPED_TRACE(name);
        const std::size_t menu = at;
        const std::size_t loading = run.IndexOf("scene", {{"name", "Loading"}}, menu);
        const std::size_t start = run.IndexOf("scene", {{"name", name}}, loading);
        ASSERT_LT(start, run.events.size()) << "never reached";
        EXPECT_EQ(run.IndexOf("scene", json::object(), menu + 1), loading)
            << "the level select led somewhere else first";
        const std::size_t win = run.IndexOf("win", json::object(), start);
        ASSERT_LT(win, run.events.size()) << "not won";
        at = run.IndexOf("scene", {{"name", "MenuScene"}}, win);
        ASSERT_LT(at, run.events.size()) << "the win panel did not lead to the level select";
        EXPECT_EQ(run.IndexOf("scene", json::object(), start + 1), at)
            << "the level was left before its win panel";

        // The level's coins are banked once, after the win, on top of what
        // was stored: every coin picked up until then, each worth the same.
        std::vector<std::size_t> stores;
        for (std::size_t i = start; i < at; ++i)
            if (run.events[i]["ev"] == "setting" && run.events[i]["key"] == "GameCoin")
                stores.push_back(i);
        ASSERT_EQ(stores.size(), 1u) << "the balance is written once a level, at its win";
        EXPECT_GT(stores[0], win);
        int picked = 0, pickups = 0;
        for (std::size_t i = start; i < stores[0]; ++i)
            if (run.events[i]["ev"] == "coins") {
                ++pickups;
                picked = run.events[i]["total"].get<int>();
            }
        EXPECT_EQ(picked, kCoinValue * pickups);
        banked += picked;
        EXPECT_EQ(run.events[stores[0]]["value"].get<int>(), banked);
        EXPECT_LT(run.IndexOf("setting", {{"key", "GameLevel"}, {"value", level + 1}}, win), at)
            << "the next level was not unlocked";
    }
    EXPECT_GT(banked, 0) << "the autopilot picks up the coins it passes";
    EXPECT_LE(run.events[at]["gt"].get<double>(), kCampaignBudget);

    // With nothing left to unlock the run ends on the level select.
    const json* end = run.First("run_end");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ((*end)["reason"], "quit") << "the campaign did not reach its end in time";
    EXPECT_EQ(run.state["settings"]["GameLevel"], kLastLevel + 1);
    EXPECT_EQ(run.state["settings"]["TutoralCom"], 1);
    EXPECT_EQ(run.state["settings"]["GameCoin"], banked);
}

}  // namespace

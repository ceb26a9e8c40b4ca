// A fresh install played from the title screen: the tutorial first, then
// the level select, then level 1, with progress and coins stored on the way.
#include "AutopilotSupport.h"

namespace {

using e2e::AutopilotRun;
using e2e::AutopilotTest;
using nlohmann::json;

// Run-clock seconds for the tutorial, two loading screens and level 1.
constexpr double kCampaignBudget = 200;

TEST_F(AutopilotTest, AFreshInstallGoesThroughTheTutorialToTheLevelSelectAndWinsLevelOne) {
    AutopilotRun run = Play("", kCampaignBudget);
    ASSERT_EQ(run.result.status, 0) << run.result.stderrText;

    // The scenes in the order a new player meets them.
    std::size_t at = 0;
    for (const char* scene :
         {"StartScene", "Loading", "Level0", "MenuScene", "Loading", "Level1"}) {
        at = run.IndexOf("scene", {{"name", scene}}, at);
        ASSERT_LT(at, run.events.size()) << "never reached " << scene;
    }
    const std::size_t tutorial = run.IndexOf("scene", {{"name", "Level0"}});
    const std::size_t menu = run.IndexOf("scene", {{"name", "MenuScene"}}, tutorial);
    const std::size_t levelOne = run.IndexOf("scene", {{"name", "Level1"}}, menu);
    const std::size_t completed = run.IndexOf("setting", {{"key", "TutoralCom"}, {"value", 1}});
    EXPECT_GT(completed, tutorial);
    EXPECT_LT(completed, menu) << "the tutorial is stored as complete before the level select";

    const std::size_t win = run.IndexOf("win", json::object(), levelOne);
    ASSERT_LT(win, run.events.size()) << "level 1 was not won";
    const std::size_t unlocked = run.IndexOf("setting", {{"key", "GameLevel"}, {"value", 2}}, win);
    ASSERT_LT(unlocked, run.events.size()) << "winning level 1 did not unlock level 2";

    // The coins picked up in level 1 are banked at the win: a fresh install
    // had none, so the stored balance is the level's count.
    int picked = 0;
    for (std::size_t i = levelOne; i < win; ++i)
        if (run.events[i]["ev"] == "coins") picked = run.events[i]["total"].get<int>();
    EXPECT_GT(picked, 0) << "the autopilot picks up the coins it passes";
    const json* banked = run.First("setting", {{"key", "GameCoin"}}, win);
    ASSERT_NE(banked, nullptr) << "nothing banked at the win";
    EXPECT_EQ((*banked)["value"].get<int>(), picked);
    EXPECT_GE(run.state["settings"]["GameLevel"].get<int>(), 2);
    EXPECT_EQ(run.state["settings"]["TutoralCom"], 1);
}

}  // namespace

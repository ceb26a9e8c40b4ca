// The autopilot plays each level from its start, as a new player would, and
// must reach the level's goal within a budget of game time.
#include "AutopilotSupport.h"

namespace {

using e2e::AutopilotRun;
using e2e::AutopilotTest;
using nlohmann::json;

// Game seconds each level may take, with room for an unlucky fight; and the
// run's clock, which also counts the frozen and loading frames.
constexpr double kLevelOneBudget = 150, kLevelTwoBudget = 270;

std::string Why(const AutopilotRun& run) {
    return run.result.stderrText;
}

TEST_F(AutopilotTest, LevelOneIsWonByReachingTheGoal) {
    AutopilotRun run = Play("Level1", kLevelOneBudget + 30);
    ASSERT_EQ(run.result.status, 0) << Why(run);
    const std::size_t win = run.IndexOf("win");
    ASSERT_LT(win, run.events.size()) << "level 1 was not won";
    EXPECT_LE(run.events[win]["gt"].get<double>(), kLevelOneBudget);
    // Past the win the autopilot goes on from the win panel into level 2.
    EXPECT_GT(run.IndexOf("lose"), win) << "won, but only after dying";
    EXPECT_NE(run.First("setting", {{"key", "GameLevel"}, {"value", 2}}), nullptr)
        << "level 2 was not unlocked";
}

TEST_F(AutopilotTest, LevelTwoIsWonByItsEightiethKill) {
    AutopilotRun run = Play("Level2", kLevelTwoBudget + 30);
    ASSERT_EQ(run.result.status, 0) << Why(run);
    const json* win = run.First("win");
    ASSERT_NE(win, nullptr) << "level 2 was not won";
    EXPECT_LE((*win)["gt"].get<double>(), kLevelTwoBudget);
    const json* eightieth = run.First("kill", {{"count", 80}});
    ASSERT_NE(eightieth, nullptr);
    EXPECT_LE((*eightieth)["gt"].get<double>(), (*win)["gt"].get<double>())
        << "the win came before the 80th kill";
}

}  // namespace

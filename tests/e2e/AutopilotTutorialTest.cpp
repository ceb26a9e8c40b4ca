// The autopilot plays the tutorial as a new player would: every text read
// and dismissed, the three markers walked into, the three targets shot down.
#include "AutopilotSupport.h"

namespace {

using e2e::AutopilotRun;
using e2e::AutopilotTest;
using nlohmann::json;

// Game seconds the tutorial may take.
constexpr double kTutorialBudget = 60;

TEST_F(AutopilotTest, TheTutorialIsCompletedAndItsClosingTextShown) {
    AutopilotRun run = Play("Level0", kTutorialBudget + 30);
    ASSERT_EQ(run.result.status, 0) << run.result.stderrText;
    const json* done = run.First("setting", {{"key", "TutoralCom"}, {"value", 1}});
    ASSERT_NE(done, nullptr) << "the tutorial was never completed";
    EXPECT_LE((*done)["gt"].get<double>(), kTutorialBudget);
    const json* closing = run.Shown("TextFive");
    ASSERT_NE(closing, nullptr) << "the closing text never showed";
    // Every step was stored on the way, in order.
    std::size_t at = 0;
    for (int step = 0; step <= 5; ++step) {
        at = run.IndexOf("setting", {{"key", "TutoralSteps"}, {"value", step}}, at);
        ASSERT_LT(at, run.events.size()) << "tutorial step " << step << " was never stored";
    }
    EXPECT_EQ(run.First("lose"), nullptr);
}

}  // namespace

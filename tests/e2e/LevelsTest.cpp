// Levels 3 to 8 as a newcomer meets them. The autopilot plays each level by
// its plan in content/autopilot - through the sticks, the grenade button and
// the panel buttons only - and must win it within a budget of game time. The
// escort of level 7 and the aeroplane of level 6 are also driven in-process,
// where the state of the truck and the aeroplane can be looked at.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "AutopilotSupport.h"
#include "LevelSession.h"
#include "app/GameSession.h"
#include "app/InputBridge.h"
#include "core/CommonData.h"
#include "core/GameController.h"
#include "menus/GameMenu.h"
#include "objectives/TruckMove.h"
#include "objectives/WinDestroyBlocks.h"
#include "objectives/WinSaveAirplane.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using nlohmann::json;

struct LevelCase {
    const char* scene;
    double budget;  // game seconds from the start of the run to the win
};

void PrintTo(const LevelCase& level, std::ostream* os) {
    *os << level.scene;
}

// Budgets leave room for an unlucky fight over the autopilot's own times
// (level 3: 35 s, 4: 104 s - its countdown is 100 s, 5: 33 s, 6: 124 s -
// countdown 120 s, 7: 67 s - the truck's route, the boat and the walk ashore
// are scripted, 8: 57 s).
const LevelCase kLevels[] = {
    {"Level3", 90},  {"Level4", 130}, {"Level5", 90},
    {"Level6", 150}, {"Level7", 100}, {"Level8", 120},
};

struct LevelByPlan : e2e::AutopilotTest, ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelByPlan, ZombiesComeAndTheLevelIsWonWithinItsBudget) {
    const LevelCase& level = GetParam();
    e2e::AutopilotRun run = Play(level.scene, level.budget + 30);
    ASSERT_EQ(run.result.status, 0) << run.result.stderrText;
    EXPECT_NE(run.First("kill"), nullptr) << "no zombie came to be shot";
    const std::size_t win = run.IndexOf("win");
    ASSERT_LT(win, run.events.size()) << level.scene << " was not won";
    EXPECT_LE(run.events[win]["gt"].get<double>(), level.budget);
    // Past the win the autopilot goes on from the win panel into another level.
    EXPECT_GT(run.IndexOf("lose"), win) << "won, but only after a loss";
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelByPlan, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<LevelCase>& level) {
                             return std::string(level.param.scene);
                         });

struct LevelInProcess : e2e::LevelSession {
    void Open(const std::string& scene) {
        OpenSession(scene, "levels");
        if (HasFatalFailure()) return;
        Tick(2);
        game::GameController::Instance->gameObject().GetComponent<game::GameMenu>()->HideTitle();
    }

    void TearDown() override {
        app::InputBridge::Aim(0, 0, false);
        LevelSession::TearDown();
    }
};

// The escort as far as it goes: the hold on the truck is shot to pieces,
// the soldier is walked on board, and the truck drives its route up to the
// barrier round the depot's corner and waits there for it to be broken.
TEST_F(LevelInProcess, EscortTruckIsFreedBoardedAndWaitsAtTheBarrier) {
    Open("Level7");
    GameObject* truck = GameObject::Find("Truck");
    ASSERT_NE(truck, nullptr);
    GameObject* soldier = GameObject::FindWithTag("Player");
    for (int i = 0; i < 600 && GameObject::Find("Truck/Hold"); ++i) {
        Vector3 d = truck->transform().position() - soldier->transform().position();
        const float len = std::sqrt(d.x * d.x + d.z * d.z);
        app::InputBridge::Aim(d.x / len, d.z / len, true);
        Tick(3 * kFrame);
    }
    app::InputBridge::Aim(0, 0, false);
    EXPECT_EQ(GameObject::Find("Truck/Hold"), nullptr) << "the hold was not broken";
    Tick(30);
    EXPECT_EQ(Count("lose"), 0);
    EXPECT_TRUE(game::CommonData::isInTruck);
    ASSERT_NE(soldier->transform().parent(), nullptr);
    EXPECT_EQ(soldier->transform().parent()->gameObject().name, "Seat");
    // Held at the eighth point of its route with its barrier standing.
    EXPECT_FALSE(truck->GetComponent<game::TruckMove>()->canMove);
    const Vector3 at = truck->transform().position();
    EXPECT_NEAR(at.x, 4, 0.3);
    EXPECT_NEAR(at.z, 62.5, 0.3);
    GameObject* barrier = GameObject::Find("World/Barrier0");
    ASSERT_NE(barrier, nullptr);
    EXPECT_GT(barrier->GetComponent<game::WinDestroyBlocks>()->current, 0);
}

// The aeroplane does not look after itself: left alone once the title is
// dismissed, it is worn down and the level is lost before the countdown ends.
TEST_F(LevelInProcess, AeroplaneLeftAloneIsLost) {
    Open("Level6");
    for (int s = 0; s < 125 && Count("lose") == 0 && Count("win") == 0; ++s) Tick(1);
    EXPECT_EQ(Count("lose"), 1);
    EXPECT_EQ(Count("win"), 0);
    auto* plane = GameObject::FindWithTag("AirPlane")->GetComponent<game::WinSaveAirplane>();
    EXPECT_EQ(plane->current, 0);
}

}  // namespace

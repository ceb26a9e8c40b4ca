// Every scenario of every benchmark map in <shared>/gridbench/: the planner's
// length must equal the file's optimal length within the file's precision.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "platform/nav/NavTestUtil.h"
#include "platform/nav/PathPlanner.h"

using engine::NavCell;
using engine::PathPlanner;
using engine::PathResult;
using engine::PathStatus;

// The parameter is the planner's jump mode, so the test below runs once per mode. Each run loads
// the maps afresh and shares nothing with the other.
class GridBenchOptimality : public ::testing::TestWithParam<engine::JumpMode> {};

TEST_P(GridBenchOptimality, EveryScenarioOfEveryMap) {
    // The maps live beside the project, not in it; a checkout without them
    // cannot run this check.
    if (!std::filesystem::is_directory(gridbench::Dir()))
        GTEST_SKIP() << "no benchmark maps at " << gridbench::Dir();
    // From here on an empty directory or an unreadable file is a failure, not a skip. ASSERT
    // leaves the whole test, so one bad map also ends the check of the maps after it.
    const std::vector<std::string> names = gridbench::MapNames();
    ASSERT_FALSE(names.empty()) << "no maps in " << gridbench::Dir();
    std::size_t total = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string error;
        const auto map = gridbench::LoadMap(gridbench::MapPath(name), &error);
        ASSERT_TRUE(map) << error;
        const auto scen = gridbench::LoadScenarios(gridbench::ScenarioPath(name), &error);
        ASSERT_TRUE(scen) << error;
        ASSERT_FALSE(scen->scenarios.empty());
        EXPECT_EQ(scen->mapWidth, map->width);
        EXPECT_EQ(scen->mapHeight, map->height);

        engine::NavLattice lattice;
        navtest::AddMap(lattice, *map);
        PathPlanner planner(lattice, GetParam());
        // One result serves all queries of the map, so each query must replace what the one before
        // it left there.
        PathResult result;
        int failures = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < scen->scenarios.size(); ++i) {
            const gridbench::Scenario& s = scen->scenarios[i];
            const NavCell start(s.startX, s.startY), goal(s.goalX, s.goalY);
            const PathStatus status = planner.FindPath(start, goal, result);
            // The order matters: the status is tested first, so front() and back() are reached
            // only for a found path. The file's tolerance covers its rounded optimum; the
            // planner's length must match its own cells far more tightly, to 1e-9.
            const bool ok =
                status == PathStatus::Found &&
                std::abs(result.length - s.optimal) <= scen->tolerance &&
                std::abs(PathPlanner::PathLength(result.cells) - result.length) < 1e-9 &&
                result.cells.front() == start && result.cells.back() == goal &&
                navtest::IsLegalPath(lattice, result.cells);
            // The counter rises only for wrong scenarios, and reporting stops after ten. With 12
            // wrong, ten are described and the check after the loop still sees 12.
            if (!ok && ++failures <= 10) {
                ADD_FAILURE() << name << " scenario " << i << " (" << s.startX << "," << s.startY
                              << ")->(" << s.goalX << "," << s.goalY
                              << "): " << engine::ToString(status) << " length " << result.length
                              << ", optimal " << s.optimal;
            }
        }
        // The time includes the legality checks and failure reports, not the searches alone.
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        std::printf("[          ] %-10s version %-3s %5zu scenarios, %d wrong, %.1f ms\n",
                    name.c_str(), scen->version.c_str(), scen->scenarios.size(), failures, ms);
        EXPECT_EQ(failures, 0);
        total += scen->scenarios.size();
    }
    // Keeps the test from passing on a nearly empty map directory.
    EXPECT_GT(total, 3000u);
}

// The returned word ends the test's name, where gtest accepts only letters, digits and
// underscores.
static std::string ModeName(const ::testing::TestParamInfo<engine::JumpMode>& mode) {
    return mode.param == engine::JumpMode::Tables ? "Tables" : "Scan";
}

INSTANTIATE_TEST_SUITE_P(Modes, GridBenchOptimality,
                         ::testing::Values(engine::JumpMode::Tables, engine::JumpMode::Scan),
                         ModeName);

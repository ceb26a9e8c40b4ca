#include <gtest/gtest.h>

#include <cmath>

#include "platform/nav/NavTestUtil.h"
#include "platform/nav/PathPlanner.h"

using engine::JumpMode;
using engine::NavCell;
using engine::NavLattice;
using engine::NavRect;
using engine::PathPlanner;
using engine::PathRequest;
using engine::PathResult;
using engine::PathStatus;

namespace {

constexpr double kSqrt2 = 1.41421356237309504880;

// Every test runs with both jump modes.
class PathPlannerTest : public ::testing::TestWithParam<JumpMode> {
  protected:
    PathStatus Find(const NavLattice& lattice, NavCell start, NavCell goal, PathResult& out) {
        PathPlanner planner(lattice, GetParam());
        const PathStatus status = planner.FindPath(start, goal, out);
        if (status == PathStatus::Found) {
            std::string why;
            EXPECT_TRUE(navtest::IsLegalPath(lattice, out.cells, &why)) << why;
            EXPECT_NEAR(PathPlanner::PathLength(out.cells), out.length, 1e-9);
        }
        return status;
    }
};

}  // namespace

TEST_P(PathPlannerTest, StraightAndDiagonalInTheOpen) {
    const NavLattice lattice = navtest::FromAscii({
        "........",
        "........",
        "........",
        "........",
    });
    PathResult r;
    ASSERT_EQ(Find(lattice, NavCell(0, 0), NavCell(7, 0), r), PathStatus::Found);
    EXPECT_DOUBLE_EQ(r.length, 7.0);
    EXPECT_EQ(r.cells, (std::vector<NavCell>{{0, 0}, {7, 0}}));
    ASSERT_EQ(Find(lattice, NavCell(0, 0), NavCell(3, 3), r), PathStatus::Found);
    EXPECT_NEAR(r.length, 3 * kSqrt2, 1e-12);
    EXPECT_EQ(r.cells, (std::vector<NavCell>{{0, 0}, {3, 3}}));
    ASSERT_EQ(Find(lattice, NavCell(7, 3), NavCell(0, 1), r), PathStatus::Found);
    EXPECT_NEAR(r.length, 5 + 2 * kSqrt2, 1e-12);
    EXPECT_EQ(r.cells.size(), 3u);  // one turn
    ASSERT_EQ(Find(lattice, NavCell(2, 2), NavCell(2, 2), r), PathStatus::Found);
    EXPECT_EQ(r.cells, (std::vector<NavCell>{{2, 2}}));
    EXPECT_EQ(r.length, 0.0);
}

TEST_P(PathPlannerTest, BlockedCellsAreRespected) {
    const NavLattice lattice = navtest::FromAscii({
        "....#....",
        ".##.#.##.",
        ".#..#..#.",
        ".#.###.#.",
        ".........",
    });
    PathResult r;
    ASSERT_EQ(Find(lattice, NavCell(2, 2), NavCell(6, 2), r), PathStatus::Found);
    // Down the pocket, under the middle wall and up: no diagonal can be
    // taken without touching a blocked corner, so 2 + 4 + 2 straight steps.
    EXPECT_DOUBLE_EQ(r.length, 8.0);
    EXPECT_EQ(r.cells, (std::vector<NavCell>{{2, 2}, {2, 4}, {6, 4}, {6, 2}}));
    for (const NavCell& c : r.cells) EXPECT_TRUE(lattice.IsWalkable(c));
}

TEST_P(PathPlannerTest, GoesAroundAWall) {
    NavLattice lattice = navtest::FromAscii({
        "..........",
        "..........",
        "....#.....",
        "....#.....",
        "....#.....",
        "....#.....",
        "..........",
    });
    PathResult r;
    ASSERT_EQ(Find(lattice, NavCell(2, 4), NavCell(7, 4), r), PathStatus::Found);
    // Round the bottom end of the wall: (2,4) -> (3,5) diagonal, (3,6) and
    // on to (5,6) straight (the diagonals next to the wall's end would cut
    // its corner), then (7,4) diagonal.
    EXPECT_NEAR(r.length, 3 + 3 * kSqrt2, 1e-9);
    for (const NavCell& c : r.cells) EXPECT_GE(c.z, 4);
    // Close the bottom: the path goes over the top instead, which is longer.
    lattice.SetWalkable(NavCell(4, 6), false);
    ASSERT_EQ(Find(lattice, NavCell(2, 4), NavCell(7, 4), r), PathStatus::Found);
    EXPECT_NEAR(r.length, 5 + 3 * kSqrt2, 1e-9);
    for (const NavCell& c : r.cells) EXPECT_LE(c.z, 4);
}

TEST_P(PathPlannerTest, NoCornerCutting) {
    // The diagonal from (0,0) to (1,1) passes between two blocked cells.
    const NavLattice closed = navtest::FromAscii({
        ".#",
        "#.",
    });
    PathResult r;
    EXPECT_EQ(Find(closed, NavCell(0, 0), NavCell(1, 1), r), PathStatus::NoRoute);
    EXPECT_EQ(r.stats.expanded, 0u);
    // With one of them free the diagonal still cuts the other's corner: two
    // straight steps instead.
    const NavLattice half = navtest::FromAscii({
        "..",
        "#.",
    });
    ASSERT_EQ(Find(half, NavCell(0, 0), NavCell(1, 1), r), PathStatus::Found);
    EXPECT_DOUBLE_EQ(r.length, 2.0);
    EXPECT_EQ(r.cells, (std::vector<NavCell>{{0, 0}, {1, 0}, {1, 1}}));
    // Along a longer diagonal with one blocked cell beside it.
    const NavLattice diag = navtest::FromAscii({
        ".....",
        ".....",
        ".#...",
        ".....",
        ".....",
    });
    // The anti-diagonal (1,3) -> (2,2) would shave (1,2)'s corner: one
    // diagonal becomes two straight steps.
    ASSERT_EQ(Find(diag, NavCell(0, 4), NavCell(4, 0), r), PathStatus::Found);
    EXPECT_NEAR(r.length, 2 + 3 * kSqrt2, 1e-9);
    // Every diagonal round (1,2) touches its corner: straight steps only.
    ASSERT_EQ(Find(diag, NavCell(0, 1), NavCell(2, 3), r), PathStatus::Found);
    EXPECT_DOUBLE_EQ(r.length, 4.0);
}

TEST_P(PathPlannerTest, NoRouteWhenTheGoalIsWalledIn) {
    const NavLattice lattice = navtest::FromAscii({
        "..........",
        "......###.",
        "......#.#.",
        "......###.",
        "..........",
    });
    PathResult r;
    EXPECT_EQ(Find(lattice, NavCell(0, 0), NavCell(7, 2), r), PathStatus::NoRoute);
    EXPECT_EQ(r.stats.expanded, 0u);  // known from the regions, no search
    EXPECT_EQ(r.stats.generated, 0u);
    EXPECT_TRUE(r.cells.empty());
    // Reachable goals do search.
    ASSERT_EQ(Find(lattice, NavCell(0, 0), NavCell(9, 2), r), PathStatus::Found);
    EXPECT_GT(r.stats.expanded, 0u);
}

TEST_P(PathPlannerTest, BlockedOrOutsideEndpoints) {
    const NavLattice lattice = navtest::FromAscii({
        "....",
        ".##.",
        "....",
    });
    PathResult r;
    EXPECT_EQ(Find(lattice, NavCell(1, 1), NavCell(3, 2), r), PathStatus::StartBlocked);
    EXPECT_EQ(Find(lattice, NavCell(0, 0), NavCell(2, 1), r), PathStatus::GoalBlocked);
    EXPECT_EQ(Find(lattice, NavCell(0, 0), NavCell(40, 1), r), PathStatus::GoalBlocked);
    EXPECT_EQ(Find(lattice, NavCell(-1, 0), NavCell(0, 0), r), PathStatus::StartBlocked);
}

TEST_P(PathPlannerTest, NearestWalkableCellForABlockedDestination) {
    const NavLattice lattice = navtest::FromAscii({
        "........",
        "...###..",
        "...###..",
        "...###..",
        "........",
    });
    PathPlanner planner(lattice, GetParam());
    PathResult r;
    // (4,2) is the middle of the block; the nearest walkable cells are 2
    // away straight up and down, and the smaller z wins.
    ASSERT_EQ(planner.FindPath(PathRequest{NavCell(0, 2), NavCell(4, 2), 3}, r), PathStatus::Found);
    EXPECT_EQ(r.goal, NavCell(4, 0));
    EXPECT_EQ(r.cells.back(), NavCell(4, 0));
    EXPECT_EQ(r.start, NavCell(0, 2));
    // A blocked start moves to its nearest walkable cell too.
    ASSERT_EQ(planner.FindPath(PathRequest{NavCell(3, 1), NavCell(7, 4), 3}, r), PathStatus::Found);
    EXPECT_EQ(r.start, NavCell(3, 0));
    EXPECT_EQ(r.cells.front(), NavCell(3, 0));
    // Out of the snap radius: still blocked.
    EXPECT_EQ(planner.FindPath(PathRequest{NavCell(0, 2), NavCell(4, 2), 1}, r),
              PathStatus::GoalBlocked);
    EXPECT_EQ(planner.FindPath(PathRequest{NavCell(0, 2), NavCell(4, 2), 0}, r),
              PathStatus::GoalBlocked);
    // Outside the lattice.
    ASSERT_EQ(planner.FindPath(PathRequest{NavCell(0, 2), NavCell(12, 4), 5}, r),
              PathStatus::Found);
    EXPECT_EQ(r.goal, NavCell(7, 4));
}

TEST_P(PathPlannerTest, SnappingStaysInTheStartsRegion) {
    const NavLattice lattice = navtest::FromAscii({
        "...#.#...",
        "...#.#...",
        "...###...",
    });
    PathPlanner planner(lattice, GetParam());
    PathResult r;
    // The cell (4,2) is blocked; the closest walkable cell (4,1) is in a
    // pocket the start cannot reach, so the goal goes to the start's side.
    ASSERT_EQ(planner.FindPath(PathRequest{NavCell(0, 0), NavCell(4, 2), 4}, r), PathStatus::Found);
    EXPECT_EQ(r.goal, NavCell(2, 2));
    ASSERT_EQ(planner.FindPath(PathRequest{NavCell(8, 0), NavCell(4, 2), 4}, r), PathStatus::Found);
    EXPECT_EQ(r.goal, NavCell(6, 2));
    // A walled-in walkable goal is not moved: no route.
    EXPECT_EQ(planner.FindPath(PathRequest{NavCell(0, 0), NavCell(4, 0), 4}, r),
              PathStatus::NoRoute);
}

TEST_P(PathPlannerTest, TwoAdjacentRectanglesCarryOnePath) {
    NavLattice lattice;
    // Two grids built separately that share an edge at x = 10.
    lattice.AddRect(NavRect{0, 0, 10, 5}, [](NavCell c) { return !(c.x == 5 && c.z < 4); });
    PathResult r;
    EXPECT_EQ(Find(lattice, NavCell(1, 1), NavCell(14, 1), r), PathStatus::GoalBlocked);
    lattice.AddRect(NavRect{10, 0, 6, 5}, [](NavCell c) { return !(c.x == 12 && c.z > 0); });
    ASSERT_EQ(Find(lattice, NavCell(1, 1), NavCell(14, 1), r), PathStatus::Found);
    EXPECT_EQ(r.cells.front(), NavCell(1, 1));
    EXPECT_EQ(r.cells.back(), NavCell(14, 1));
    // Through the gap of the first wall (5,4) and of the second (12,0):
    // (1,1)-(4,4)-(5,4): 1 + 3 sqrt2; -(6,4)-(11,0)-(12,0): 3 + 4 sqrt2;
    // -(13,0)-(14,1): 1 + sqrt2.
    EXPECT_NEAR(r.length, 5 + 8 * kSqrt2, 1e-9);
    bool crossed = false;
    for (std::size_t i = 1; i < r.cells.size(); ++i)
        crossed = crossed || (r.cells[i - 1].x < 10) != (r.cells[i].x < 10);
    EXPECT_TRUE(crossed);
    // Rectangles that only touch at a corner do not connect (no corner cutting).
    NavLattice corner;
    corner.AddRect(NavRect{0, 0, 2, 2}, [](NavCell) { return true; });
    corner.AddRect(NavRect{2, 2, 2, 2}, [](NavCell) { return true; });
    EXPECT_EQ(Find(corner, NavCell(0, 0), NavCell(3, 3), r), PathStatus::NoRoute);
}

TEST_P(PathPlannerTest, ReplansAfterChanges) {
    NavLattice lattice = navtest::FromAscii({
        ".....",
        ".....",
        ".....",
    });
    PathPlanner planner(lattice, GetParam());
    PathResult r;
    ASSERT_EQ(planner.FindPath(NavCell(0, 1), NavCell(4, 1), r), PathStatus::Found);
    EXPECT_DOUBLE_EQ(r.length, 4.0);
    for (int z = 0; z < 3; ++z) lattice.SetWalkable(NavCell(2, z), false);
    EXPECT_EQ(planner.FindPath(NavCell(0, 1), NavCell(4, 1), r), PathStatus::NoRoute);
    lattice.SetWalkable(NavCell(2, 0), true);
    ASSERT_EQ(planner.FindPath(NavCell(0, 1), NavCell(4, 1), r), PathStatus::Found);
    EXPECT_NEAR(r.length, 2 + 2 * kSqrt2, 1e-9);
    // The lattice grows under the planner.
    lattice.AddRect(NavRect{-10, 3, 20, 1}, [](NavCell) { return true; });
    ASSERT_EQ(planner.FindPath(NavCell(-10, 3), NavCell(4, 1), r), PathStatus::Found);
    EXPECT_NEAR(r.length, 14 + kSqrt2, 1e-9);  // along z = 3, then round the wall's foot
}

TEST_P(PathPlannerTest, DeterministicAndReusable) {
    std::vector<std::string> rows(40, std::string(60, '.'));
    for (int i = 0; i < 40; ++i)
        rows[static_cast<std::size_t>(i)][static_cast<std::size_t>((i * 7) % 60)] = '#';
    for (int z = 5; z < 35; ++z) rows[static_cast<std::size_t>(z)][30] = '#';
    const NavLattice lattice = navtest::FromAscii(rows);
    PathPlanner a(lattice, GetParam()), b(lattice, GetParam());
    PathResult ra, rb;
    for (int q = 0; q < 50; ++q) {
        const NavCell s(q % 60, (q * 3) % 40), g((q * 17 + 5) % 60, (q * 11 + 7) % 40);
        const PathStatus sa = a.FindPath(s, g, ra);
        ASSERT_EQ(b.FindPath(s, g, rb), sa);
        ASSERT_EQ(b.FindPath(s, g, rb), sa);  // twice: buffers reused
        EXPECT_EQ(ra.cells, rb.cells);
        EXPECT_EQ(ra.length, rb.length);
        EXPECT_EQ(ra.stats.expanded, rb.stats.expanded);
    }
}

static std::string ModeName(const ::testing::TestParamInfo<JumpMode>& mode) {
    return mode.param == JumpMode::Tables ? "Tables" : "Scan";
}

INSTANTIATE_TEST_SUITE_P(Modes, PathPlannerTest,
                         ::testing::Values(JumpMode::Tables, JumpMode::Scan), ModeName);

/*
 * Checks that planner paths can be straightened into fewer legs that still touch no blocked cell.
 * Small drawn lattices pin down the line of sight rule with known answers. Random lattices then
 * send planner output through the smoother, and each resulting leg is tested both by the
 * smoother's own line test and by a sampling check that shares no code with it. The remaining
 * tests cover an open detour, the conversion to world points, and empty and single-cell paths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/nav/NavTestUtil.h"
#include "platform/nav/PathPlanner.h"
#include "platform/nav/PathSmoother.h"

using engine::NavCell;
using engine::NavLattice;
using engine::PathPlanner;
using engine::PathResult;
using engine::PathSmoother;
using engine::PathStatus;
using engine::Vector3;

namespace {

// Sums straight-line leg lengths in cells, so the result compares directly with the planner's
// length, where a diagonal step counts as the square root of 2. Empty and single-cell paths give
// 0.
double EuclideanLength(const std::vector<NavCell>& cells) {
    double length = 0.0;
    for (std::size_t i = 1; i < cells.size(); ++i)
        length += std::hypot(cells[i].x - cells[i - 1].x, cells[i].z - cells[i - 1].z);
    return length;
}

// Samples the segment between two cell centres densely and checks that every
// point, and every cell within a hair of it, is walkable: an independent
// check of "the segment touches no blocked cell".
bool SegmentIsClear(const NavLattice& lattice, NavCell a, NavCell b) {
    // Cell (x, z) covers x to x + 1 and z to z + 1, so its centre is half a cell further on.
    const double ax = a.x + 0.5, az = a.z + 0.5, bx = b.x + 0.5, bz = b.z + 0.5;
    // The added 1 keeps the count above zero when both cells are the same, where t would otherwise
    // be 0 / 0. From (0,0) to (3,1) this gives 64 * 5 = 320 intervals.
    const int samples = 64 * (std::abs(b.x - a.x) + std::abs(b.z - a.z) + 1);
    for (int i = 0; i <= samples; ++i) {
        const double t = static_cast<double>(i) / samples;
        const double x = ax + (bx - ax) * t, z = az + (bz - az) * t;
        // Four points just around the sample catch a line that only touches a corner: on
        // (2,3)-(3,2) the middle sample is the point (3,3), and the four offsets fall in the four
        // cells that meet there. Floor is needed because lattices can have negative cells, and a
        // plain cast would turn -0.3 into 0 instead of -1.
        for (double ex : {-1e-6, 1e-6})
            for (double ez : {-1e-6, 1e-6})
                if (!lattice.IsWalkable(NavCell(static_cast<std::int32_t>(std::floor(x + ex)),
                                                static_cast<std::int32_t>(std::floor(z + ez)))))
                    return false;
    }
    return true;
}

}  // namespace

TEST(PathSmoother, LineOfSightRefusesCutCorners) {
    const NavLattice lattice = navtest::FromAscii({
        ".....",
        ".#...",
        ".....",
        "...#.",
        ".....",
    });
    EXPECT_TRUE(PathSmoother::LineOfSight(lattice, NavCell(0, 0), NavCell(4, 0)));
    EXPECT_TRUE(PathSmoother::LineOfSight(lattice, NavCell(2, 0), NavCell(2, 4)));
    EXPECT_FALSE(
        PathSmoother::LineOfSight(lattice, NavCell(0, 0), NavCell(2, 2)));  // through (1,1)
    EXPECT_FALSE(
        PathSmoother::LineOfSight(lattice, NavCell(2, 0), NavCell(0, 2)));  // through (1,1)
    EXPECT_FALSE(PathSmoother::LineOfSight(lattice, NavCell(0, 2), NavCell(2, 0)));  // symmetric
    // From centre (0.5,4.5) to (4.5,2.5) the line crosses x = 3 at z = 3.25, inside the blocked
    // cell.
    EXPECT_FALSE(PathSmoother::LineOfSight(lattice, NavCell(0, 4), NavCell(4, 2)));  // clips (3,3)
    EXPECT_TRUE(PathSmoother::LineOfSight(lattice, NavCell(3, 0), NavCell(4, 1)));
    // Only touching a blocked cell's corner is refused too, as the planner's
    // diagonal step is: (2,3)-(3,2) and (1,4)-(3,2) pass the corner of (3,3).
    EXPECT_FALSE(PathSmoother::LineOfSight(lattice, NavCell(2, 3), NavCell(3, 2)));
    EXPECT_FALSE(PathSmoother::LineOfSight(lattice, NavCell(1, 4), NavCell(3, 2)));
    // The line passes the point (1,1), which is a corner of blocked cell (1,1).
    EXPECT_FALSE(PathSmoother::LineOfSight(lattice, NavCell(0, 1), NavCell(1, 0)));
    EXPECT_TRUE(PathSmoother::LineOfSight(lattice, NavCell(2, 1), NavCell(4, 2)));
    EXPECT_FALSE(PathSmoother::LineOfSight(lattice, NavCell(1, 1), NavCell(1, 1)));  // blocked end
    // A free cell sees itself, while the blocked one above does not.
    EXPECT_TRUE(PathSmoother::LineOfSight(lattice, NavCell(0, 0), NavCell(0, 0)));

    // Two blocked cells touching at a corner: no squeezing between them.
    const NavLattice pinch = navtest::FromAscii({
        "....",
        ".#..",
        "..#.",
        "....",
    });
    // Both lines pass through the point (2,2), the corner that the two blocked cells share.
    EXPECT_FALSE(PathSmoother::LineOfSight(pinch, NavCell(3, 0), NavCell(0, 3)));
    EXPECT_FALSE(PathSmoother::LineOfSight(pinch, NavCell(2, 0), NavCell(1, 3)));
}

TEST(PathSmoother, SmoothedPathsStayClearAndGetNoLonger) {
    // The fixed seed repeats the same number sequence on each run, so a failure can be reproduced
    // with the same build.
    std::mt19937 rng(11);
    for (int map = 0; map < 6; ++map) {
        std::vector<std::string> rows(48, std::string(64, '.'));
        // The share of blocked cells rises from 5 percent on the first map to 30 percent on the
        // last.
        std::bernoulli_distribution blocked(0.05 + 0.05 * map);
        for (auto& row : rows)
            for (char& c : row) c = blocked(rng) ? '#' : '.';
        // The offset puts the 64 by 48 map at x -20 to 43 and z 7 to 54, the ranges drawn from
        // below, so negative cells are covered too.
        const NavLattice lattice = navtest::FromAscii(rows, NavCell(-20, 7));
        PathPlanner planner(lattice);
        PathResult r;
        std::vector<NavCell> smooth;
        std::uniform_int_distribution<int> rx(-20, 43), rz(7, 54);
        int smoothed = 0;
        for (int q = 0; q < 150; ++q) {
            const NavCell s(rx(rng), rz(rng)), g(rx(rng), rz(rng));
            // Random ends may be blocked or cut off from each other; such pairs say nothing about
            // smoothing.
            if (planner.FindPath(s, g, r) != PathStatus::Found) continue;
            PathSmoother::Smooth(lattice, r.cells, smooth);
            // Must stop the test here, since front and back of an empty vector are undefined.
            ASSERT_FALSE(smooth.empty());
            EXPECT_EQ(smooth.front(), s);
            EXPECT_EQ(smooth.back(), g);
            EXPECT_LE(smooth.size(), r.cells.size());
            for (std::size_t i = 1; i < smooth.size(); ++i) {
                EXPECT_TRUE(PathSmoother::LineOfSight(lattice, smooth[i - 1], smooth[i]));
                EXPECT_TRUE(SegmentIsClear(lattice, smooth[i - 1], smooth[i]))
                    << "(" << smooth[i - 1].x << "," << smooth[i - 1].z << ")->(" << smooth[i].x
                    << "," << smooth[i].z << ")";
            }
            // The small allowance is for rounding when a path is left as it was and both lengths
            // should be equal.
            EXPECT_LE(EuclideanLength(smooth), r.length + 1e-9);
            if (smooth.size() < r.cells.size()) ++smoothed;
        }
        // Without this a map could pass with each query skipped or each path returned unchanged.
        EXPECT_GT(smoothed, 0);
    }
}

TEST(PathSmoother, SmoothsAnOpenDetourToOneLeg) {
    const NavLattice lattice = navtest::FromAscii({
        "..........",
        "..........",
        "..........",
    });
    PathPlanner planner(lattice);
    PathResult r;
    ASSERT_EQ(planner.FindPath(NavCell(0, 0), NavCell(9, 2), r), PathStatus::Found);
    EXPECT_EQ(r.cells.size(), 3u);  // diagonal, then straight
    std::vector<NavCell> smooth;
    PathSmoother::Smooth(lattice, r.cells, smooth);
    EXPECT_EQ(smooth, (std::vector<NavCell>{{0, 0}, {9, 2}}));
    // The planner needs 2 diagonal and 7 straight steps, about 9.83, against about 9.22 for the
    // direct line.
    EXPECT_LT(EuclideanLength(smooth), r.length);
}

TEST(PathSmoother, WorldWaypointsAtCellCentres) {
    // With cell size 2 and this origin, cell (3,1) has its centre at x = -10 + 3.5 * 2 = -3 and z
    // = 4 + 1.5 * 2 = 7. The height comes from the argument to ToWorld.
    NavLattice lattice(2.0f, Vector3(-10.0f, 0.0f, 4.0f));
    lattice.AddRect(engine::NavRect{0, 0, 4, 4}, [](NavCell) { return true; });
    std::vector<Vector3> world;
    const std::vector<NavCell> cells = {{0, 0}, {3, 1}};
    PathSmoother::ToWorld(lattice, cells, 1.5f, world);
    ASSERT_EQ(world.size(), 2u);
    EXPECT_FLOAT_EQ(world[0].x, -9.0f);
    EXPECT_FLOAT_EQ(world[0].y, 1.5f);
    EXPECT_FLOAT_EQ(world[0].z, 5.0f);
    EXPECT_FLOAT_EQ(world[1].x, -3.0f);
    EXPECT_FLOAT_EQ(world[1].z, 7.0f);
    // Filled beforehand to show that Smooth replaces old output even when the path is empty.
    std::vector<NavCell> smooth = {{1, 1}};
    PathSmoother::Smooth(lattice, std::vector<NavCell>{}, smooth);
    EXPECT_TRUE(smooth.empty());
    PathSmoother::Smooth(lattice, std::vector<NavCell>{{2, 2}}, smooth);
    EXPECT_EQ(smooth, (std::vector<NavCell>{{2, 2}}));
}

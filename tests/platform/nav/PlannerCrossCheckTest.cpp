// The planner against the independent plain A* of bench/baseline on random
// maps: equal lengths on every query, in both jump modes, and legal paths.
#include <gtest/gtest.h>

#include <random>

#include "../../../bench/baseline/PlainAStar.h"
#include "platform/nav/NavTestUtil.h"
#include "platform/nav/PathPlanner.h"

using engine::JumpMode;
using engine::NavCell;
using engine::NavLattice;
using engine::NavRect;
using engine::PathPlanner;
using engine::PathResult;
using engine::PathStatus;

namespace {

// Cells are stored row by row, so cell (x, z) is at z * width + x, with 1 for walkable and 0 for
// blocked. CrossCheck gives the same array to the lattice and to the plain A*, so both read one
// layout.
struct RandomMap {
    std::int32_t width;
    std::int32_t height;
    std::vector<std::uint8_t> cells;
};

// Blocked cells with the given density, plus some long walls with gaps so
// that the maps have rooms, corridors and unreachable pockets.
RandomMap MakeMap(std::mt19937& rng, std::int32_t width, std::int32_t height, double density) {
    RandomMap map{width, height,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 1)};
    std::bernoulli_distribution blocked(density);
    for (auto& c : map.cells) c = blocked(rng) ? 0 : 1;
    std::uniform_int_distribution<int> coin(0, 1);
    // A wall spans the whole map, and walls may cross or coincide. A gap does not open its cell:
    // it leaves what the density pass put there, so a gap can still be blocked. A 97-cell wall has
    // about ten gaps on average.
    for (int wall = 0; wall < 4; ++wall) {
        const bool vertical = coin(rng) != 0;
        // The bounds of this distribution are inclusive, hence the - 1; without it a wall at width
        // or height would write outside the row or the array.
        const std::int32_t at =
            std::uniform_int_distribution<std::int32_t>(0, (vertical ? width : height) - 1)(rng);
        const std::int32_t len = vertical ? height : width;
        for (std::int32_t i = 0; i < len; ++i) {
            if (std::uniform_int_distribution<int>(0, 9)(rng) == 0) continue;  // gap
            const std::int32_t x = vertical ? at : i, z = vertical ? i : at;
            map.cells[static_cast<std::size_t>(z) * width + x] = 0;
        }
    }
    return map;
}

// Returns the number of queries that had a route.
int CrossCheck(const RandomMap& map, NavCell origin, int queries, std::mt19937& rng) {
    NavLattice lattice;
    lattice.AddRect(NavRect{origin.x, origin.z, map.width, map.height}, map.cells);
    baseline::PlainAStar astar(map.width, map.height, map.cells);
    PathPlanner tables(lattice, JumpMode::Tables);
    PathPlanner scan(lattice, JumpMode::Scan);
    // Both results are reused from query to query, so the checks on a found path would also notice
    // cells left over from an earlier one.
    PathResult a, b;
    std::uniform_int_distribution<std::int32_t> rx(0, map.width - 1), rz(0, map.height - 1);
    int found = 0;
    for (int q = 0; q < queries; ++q) {
        const std::int32_t sx = rx(rng), sz = rz(rng), gx = rx(rng), gz = rz(rng);
        // With origin (-40, 13), the map cell (5, 2) becomes the world cell (-35, 15).
        const NavCell start(origin.x + sx, origin.z + sz), goal(origin.x + gx, origin.z + gz);
        const auto expected = astar.Find(sx, sz, gx, gz);
        const PathStatus sa = tables.FindPath(start, goal, a);
        const PathStatus sb = scan.FindPath(start, goal, b);
        SCOPED_TRACE(::testing::Message() << "query " << q << " (" << sx << "," << sz << ")->("
                                          << gx << "," << gz << ")");
        // The start is looked at before the goal, so a query with both ends blocked has to report
        // StartBlocked.
        if (!lattice.IsWalkable(start)) {
            EXPECT_EQ(sa, PathStatus::StartBlocked);
            continue;
        }
        if (!lattice.IsWalkable(goal)) {
            EXPECT_EQ(sa, PathStatus::GoalBlocked);
            continue;
        }
        EXPECT_EQ(sa == PathStatus::Found, expected.found);
        EXPECT_EQ(sb, sa);
        if (sa != PathStatus::Found || sb != PathStatus::Found) continue;
        if (!expected.found) {
            EXPECT_EQ(a.stats.expanded, 0u);  // refused by the region check
            continue;
        }
        ++found;
        // Lengths are compared rather than cells, because several shortest paths may tie and the
        // searches may pick different ones.
        EXPECT_NEAR(a.length, expected.length, 1e-9);
        EXPECT_NEAR(b.length, expected.length, 1e-9);
        std::string why;
        EXPECT_TRUE(navtest::IsLegalPath(lattice, a.cells, &why)) << why;
        EXPECT_TRUE(navtest::IsLegalPath(lattice, b.cells, &why)) << why;
        EXPECT_EQ(a.cells.front(), start);
        EXPECT_EQ(a.cells.back(), goal);
        // Measures the returned cells again, so that a right length reported with a longer path
        // does not pass.
        EXPECT_NEAR(PathPlanner::PathLength(a.cells), a.length, 1e-9);
    }
    return found;
}

}  // namespace

TEST(PlannerCrossCheck, RandomMapsOfManyDensities) {
    std::mt19937 rng(20240601);
    for (double density : {0.0, 0.05, 0.15, 0.25, 0.35}) {
        SCOPED_TRACE(::testing::Message() << "density " << density);
        // From this origin x runs from -40 to 56, so the queries cross zero. The lower bound of 30
        // routes keeps the test from passing on blocked queries alone.
        const RandomMap map = MakeMap(rng, 97, 61, density);
        EXPECT_GT(CrossCheck(map, NavCell(-40, 13), 300, rng), 30);
    }
}

TEST(PlannerCrossCheck, LongOpenLinesBeyondTheTableRange) {
    // Lines longer than the jump tables' 8-bit distances (see NavJumpTable).
    std::mt19937 rng(7);
    const RandomMap sparse = MakeMap(rng, 600, 200, 0.002);
    EXPECT_GT(CrossCheck(sparse, NavCell(0, 0), 80, rng), 60);
    RandomMap empty{300, 300, std::vector<std::uint8_t>(300 * 300, 1)};
    // Nothing is blocked here, so all 50 queries must have a route, including one whose start and
    // goal coincide.
    EXPECT_EQ(CrossCheck(empty, NavCell(-1000, -1000), 50, rng), 50);
}

TEST(PlannerCrossCheck, TinyMaps) {
    std::mt19937 rng(3);
    int found = 0;
    for (int i = 0; i < 200; ++i) {
        const std::int32_t w = std::uniform_int_distribution<std::int32_t>(1, 9)(rng);
        const std::int32_t h = std::uniform_int_distribution<std::int32_t>(1, 9)(rng);
        // These maps skip MakeMap and its walls, which would fill most of so small a map. Sizes go
        // down to 1 by 1, where start and goal are the same cell.
        RandomMap map{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h)};
        std::bernoulli_distribution blocked(0.3);
        for (auto& c : map.cells) c = blocked(rng) ? 0 : 1;
        found += CrossCheck(map, NavCell(5, -3), 20, rng);
        // Stops at the first map that fails, since later maps would bury its trace.
        if (HasFailure()) return;
    }
    // 200 maps of 20 queries make 4000 queries, of which more than a tenth must have a route.
    EXPECT_GT(found, 400);
}

/*
 * These tests drive NavLattice directly, without a scene: they fill small lattices from rectangles
 * or ASCII maps, change cells, and read back walkability, coverage, bounds, regions and nearest
 * cells. In the ASCII maps a dot is walkable and a hash blocked; the column is x and the row,
 * counted from the top, is z. Each test owns its lattice, so their order does not matter. Region
 * answers are asked for straight after an edit, with no rebuild call between, so the lattice must
 * keep them current itself.
 */
#include <gtest/gtest.h>

#include "platform/nav/NavLattice.h"
#include "platform/nav/NavTestUtil.h"

using engine::NavCell;
using engine::NavLattice;
using engine::NavRect;
using engine::Vector3;

// Cells are half a unit wide and cell (0, 0) has its low corner at x = 10, z = -4. Height plays no
// part in finding a cell.
TEST(NavLattice, WorldToCellAndBack) {
    NavLattice lattice(0.5f, Vector3(10.0f, 3.0f, -4.0f));
    EXPECT_EQ(lattice.CellAt(Vector3(10.0f, 0.0f, -4.0f)), NavCell(0, 0));
    EXPECT_EQ(lattice.CellAt(Vector3(10.49f, 99.0f, -3.51f)), NavCell(0, 0));
    EXPECT_EQ(lattice.CellAt(Vector3(10.5f, 0.0f, -3.5f)), NavCell(1, 1));
    // (9.99 - 10) / 0.5 is -0.02, which truncation would put in cell 0 together with points inside
    // the lattice.
    EXPECT_EQ(lattice.CellAt(Vector3(9.99f, 0.0f, -4.01f)),
              NavCell(-1, -1));  // floor, not truncation
    // x gives (7 - 10) / 0.5 = -6 and z gives (1 + 4) / 0.5 = 10. The centre adds half a cell: 10
    // - 5.5 * 0.5 = 7.25 and -4 + 10.5 * 0.5 = 1.25. Its height is the one passed in, not the
    // origin's 3.
    EXPECT_EQ(lattice.CellAt(Vector3(7.0f, 0.0f, 1.0f)), NavCell(-6, 10));
    const Vector3 c = lattice.CellCenter(NavCell(-6, 10), 2.5f);
    EXPECT_FLOAT_EQ(c.x, 7.25f);
    EXPECT_FLOAT_EQ(c.y, 2.5f);
    EXPECT_FLOAT_EQ(c.z, 1.25f);
    EXPECT_EQ(lattice.CellAt(c), NavCell(-6, 10));
    // Far away and non-finite points give far (blocked) cells, not UB.
    EXPECT_FALSE(lattice.IsWalkable(lattice.CellAt(Vector3(1e30f, 0.0f, -1e30f))));
    EXPECT_FALSE(lattice.IsWalkable(lattice.CellAt(Vector3(NAN, 0.0f, 0.0f))));
}

TEST(NavLattice, EmptyLatticeIsAllBlocked) {
    NavLattice lattice;
    EXPECT_TRUE(lattice.Bounds().Empty());
    EXPECT_FALSE(lattice.IsWalkable(NavCell(0, 0)));
    EXPECT_FALSE(lattice.IsCovered(NavCell(0, 0)));
    // Region 0 means no region: blocked and uncovered cells both report it.
    EXPECT_EQ(lattice.RegionOf(NavCell(0, 0)), 0u);
    EXPECT_FALSE(lattice.SetWalkable(NavCell(0, 0), true));
    EXPECT_FALSE(lattice.NearestWalkable(NavCell(0, 0), 10));
}

TEST(NavLattice, AddRectFromBufferAndCallback) {
    NavLattice lattice;
    // Rows follow one another by z, x fastest. Cell (4, 6) is therefore entry (6 - 5) * 3 + (4 -
    // 2) = 5, the last zero.
    const std::vector<std::uint8_t> cells = {1, 0, 1, 1, 1, 0};
    EXPECT_TRUE(lattice.AddRect(NavRect{2, 5, 3, 2}, cells));
    EXPECT_TRUE(lattice.IsWalkable(NavCell(2, 5)));
    EXPECT_FALSE(lattice.IsWalkable(NavCell(3, 5)));
    EXPECT_TRUE(lattice.IsWalkable(NavCell(4, 5)));
    EXPECT_FALSE(lattice.IsWalkable(NavCell(4, 6)));
    EXPECT_TRUE(lattice.IsCovered(NavCell(4, 6)));
    EXPECT_EQ(lattice.Bounds(), (NavRect{2, 5, 3, 2}));
    EXPECT_EQ(lattice.WalkableCount(), 4u);

    // Wrong buffer size: nothing added.
    EXPECT_FALSE(lattice.AddRect(NavRect{0, 0, 2, 2}, std::span<const std::uint8_t>(cells)));
    // Six bytes cannot fill four cells. Had the bounds grown before the size was checked, they
    // would now be {0, 0, 5, 7}.
    EXPECT_EQ(lattice.Bounds(), (NavRect{2, 5, 3, 2}));

    // Callback, at negative coordinates: the store grows and keeps what it had.
    EXPECT_TRUE(lattice.AddRect(NavRect{-3, -2, 2, 2}, [](NavCell c) { return c.x == -3; }));
    // The union runs in x from -3 to 5 and in z from -2 to 7, hence 8 by 9.
    EXPECT_EQ(lattice.Bounds(), (NavRect{-3, -2, 8, 9}));
    EXPECT_TRUE(lattice.IsWalkable(NavCell(-3, -2)));
    EXPECT_TRUE(lattice.IsWalkable(NavCell(-3, -1)));
    EXPECT_FALSE(lattice.IsWalkable(NavCell(-2, -1)));
    EXPECT_TRUE(lattice.IsWalkable(NavCell(2, 5)));
    EXPECT_FALSE(lattice.IsWalkable(NavCell(3, 5)));
    EXPECT_TRUE(lattice.IsWalkable(NavCell(3, 6)));
    // The four from the buffer plus the two cells of column -3.
    EXPECT_EQ(lattice.WalkableCount(), 6u);

    // Cells between the rectangles are inside the bounds but covered by none:
    // blocked, and they cannot be opened.
    EXPECT_FALSE(lattice.IsCovered(NavCell(0, 0)));
    EXPECT_FALSE(lattice.IsWalkable(NavCell(0, 0)));
    EXPECT_FALSE(lattice.SetWalkable(NavCell(0, 0), true));
    EXPECT_FALSE(lattice.IsWalkable(NavCell(0, 0)));
    EXPECT_FALSE(lattice.SetWalkable(NavCell(100, 100), true));
}

TEST(NavLattice, SetWalkableAndOverlappingRects) {
    NavLattice lattice;
    lattice.AddRect(NavRect{0, 0, 4, 4}, [](NavCell) { return true; });
    // Only growth is checked, not by how much a change raises the number.
    const auto before = lattice.Revision();
    EXPECT_TRUE(lattice.SetWalkable(NavCell(1, 1), false));
    EXPECT_FALSE(lattice.IsWalkable(NavCell(1, 1)));
    EXPECT_GT(lattice.Revision(), before);
    EXPECT_TRUE(lattice.SetWalkable(NavCell(1, 1), true));
    EXPECT_TRUE(lattice.IsWalkable(NavCell(1, 1)));
    // A later rectangle overwrites the cells it covers.
    lattice.AddRect(NavRect{2, 2, 4, 4}, [](NavCell) { return false; });
    EXPECT_FALSE(lattice.IsWalkable(NavCell(3, 3)));
    EXPECT_TRUE(lattice.IsWalkable(NavCell(1, 1)));
    // Covered though blocked: coverage records that a rectangle includes the cell, not that it is
    // open.
    EXPECT_TRUE(lattice.IsCovered(NavCell(5, 5)));
}

TEST(NavLattice, RefusesBoundsBeyondTheMaximumSpan) {
    NavLattice lattice;
    EXPECT_TRUE(lattice.AddRect(NavRect{0, 0, 2, 2}, [](NavCell) { return true; }));
    EXPECT_FALSE(
        lattice.AddRect(NavRect{NavLattice::kMaxSpan, 0, 1, 1}, [](NavCell) { return true; }));
    // 2147483000 + 1000 does not fit in 32 bits, so the end must not be computed in a way that
    // wraps to a small number and passes the check.
    EXPECT_FALSE(lattice.AddRect(NavRect{2147483000, 0, 1000, 1}, [](NavCell) { return true; }));
    EXPECT_EQ(lattice.Bounds(), (NavRect{0, 0, 2, 2}));
    // The bounds now end exactly at the maximum, which is still allowed; one cell further was
    // refused above.
    EXPECT_TRUE(
        lattice.AddRect(NavRect{NavLattice::kMaxSpan - 1, 0, 1, 1}, [](NavCell) { return true; }));
}

TEST(NavLattice, ClearForgetsEverything) {
    NavLattice lattice = navtest::FromAscii({"...", "..."});
    lattice.Clear();
    EXPECT_TRUE(lattice.Bounds().Empty());
    EXPECT_FALSE(lattice.IsWalkable(NavCell(0, 0)));
    EXPECT_EQ(lattice.RegionOf(NavCell(0, 0)), 0u);
    lattice.AddRect(NavRect{0, 0, 1, 1}, [](NavCell) { return true; });
    EXPECT_NE(lattice.RegionOf(NavCell(0, 0)), 0u);
}

TEST(NavRegions, ConnectedExactlyWhenThePlannerCanWalk) {
    NavLattice lattice = navtest::FromAscii({
        "..#....",
        "..#.##.",
        "###.#..",
        "...#...",
    });
    // Left pocket, right part, and the bottom-left row: only diagonal
    // contacts between them, which the no-corner-cutting rule refuses.
    EXPECT_TRUE(lattice.Connected(NavCell(0, 0), NavCell(1, 1)));
    EXPECT_FALSE(lattice.Connected(NavCell(1, 1), NavCell(3, 0)));
    // The way runs along the top row to column 6 and then down it.
    EXPECT_TRUE(lattice.Connected(NavCell(3, 0), NavCell(6, 3)));
    EXPECT_TRUE(lattice.Connected(NavCell(3, 2), NavCell(3, 0)));
    EXPECT_FALSE(lattice.Connected(NavCell(2, 3), NavCell(3, 2)));  // corner contact only
    EXPECT_FALSE(lattice.Connected(NavCell(0, 3), NavCell(0, 0)));
    EXPECT_EQ(lattice.RegionOf(NavCell(2, 0)), 0u);
    // A blocked cell is not connected even to itself, so equal labels alone are not enough: two
    // zeros must not match.
    EXPECT_FALSE(lattice.Connected(NavCell(2, 0), NavCell(2, 0)));  // blocked
    // The left pocket has 4 cells, the right part 12 and the bottom-left row 3.
    EXPECT_EQ(lattice.Regions().LabelCount(), 3u);
}

TEST(NavRegions, FollowChangesOfTheLattice) {
    NavLattice lattice = navtest::FromAscii({
        "...#...",
        "...#...",
        "...#...",
    });
    EXPECT_FALSE(lattice.Connected(NavCell(0, 0), NavCell(6, 0)));
    lattice.SetWalkable(NavCell(3, 1), true);  // a door opens: merges two regions
    EXPECT_TRUE(lattice.Connected(NavCell(0, 0), NavCell(6, 2)));
    lattice.SetWalkable(NavCell(3, 1), false);  // and closes: splits them again
    EXPECT_FALSE(lattice.Connected(NavCell(0, 0), NavCell(6, 0)));
    // Closing this corner cannot split the left side, since (1, 0) and (0, 1) still meet through
    // (1, 1). Only the cell's own label has to go.
    lattice.SetWalkable(NavCell(0, 0), false);  // cheap cases stay current
    EXPECT_EQ(lattice.RegionOf(NavCell(0, 0)), 0u);
    EXPECT_TRUE(lattice.Connected(NavCell(1, 0), NavCell(2, 2)));
    lattice.SetWalkable(NavCell(0, 0), true);
    EXPECT_TRUE(lattice.Connected(NavCell(0, 0), NavCell(2, 2)));
    // A new rectangle that bridges the two sides.
    lattice.AddRect(NavRect{0, 3, 7, 1}, [](NavCell) { return true; });
    // The way leads down column 0 to row 3, along it, and up column 6; the wall in column 3 is
    // still closed.
    EXPECT_TRUE(lattice.Connected(NavCell(0, 0), NavCell(6, 0)));
}

TEST(NavLattice, NearestWalkableIsNearestAndDeterministic) {
    NavLattice lattice = navtest::FromAscii({
        ".......",
        ".#####.",
        ".#####.",
        ".#####.",
        ".......",
    });
    EXPECT_EQ(lattice.NearestWalkable(NavCell(0, 0), 5), NavCell(0, 0));  // walkable: itself
    // From the middle of the block every ring-2 cell is a tie at distance 2
    // (straight up or down); the smaller z wins.
    EXPECT_EQ(lattice.NearestWalkable(NavCell(3, 2), 5), NavCell(3, 0));
    // One step up is open, while the side column is two steps away.
    EXPECT_EQ(lattice.NearestWalkable(NavCell(2, 1), 5), NavCell(2, 0));
    EXPECT_EQ(lattice.NearestWalkable(NavCell(5, 2), 5), NavCell(6, 2));
    // The nearest open cells are 2 away and the limit is 1.
    EXPECT_FALSE(lattice.NearestWalkable(NavCell(3, 2), 1));  // out of reach
    // Outside the lattice: the nearest cell of the bounds.
    EXPECT_EQ(lattice.NearestWalkable(NavCell(-3, 2), 5), NavCell(0, 2));
    // The corner is 4 columns and 10 rows off, within 20. From (100, 100) the nearest corner is 94
    // away on x alone, so the next query finds nothing.
    EXPECT_EQ(lattice.NearestWalkable(NavCell(10, -10), 20), NavCell(6, 0));
    EXPECT_FALSE(lattice.NearestWalkable(NavCell(100, 100), 20));
}

TEST(NavLattice, NearestWalkableWithinARegion) {
    NavLattice lattice = navtest::FromAscii({
        "..#.",
        "..#.",
        "..#.",
    });
    // The labels are read from the lattice because the test does not rely on how regions are
    // numbered.
    const std::uint32_t left = lattice.RegionOf(NavCell(0, 0));
    const std::uint32_t right = lattice.RegionOf(NavCell(3, 0));
    EXPECT_EQ(lattice.NearestWalkable(NavCell(2, 1), 3),
              NavCell(1, 1));  // tie at distance 1: the smaller x
    // The region filter outranks the tie rule: (1, 1) is as near but lies on the wrong side.
    EXPECT_EQ(lattice.NearestWalkable(NavCell(2, 1), 3, right), NavCell(3, 1));
    EXPECT_EQ(lattice.NearestWalkable(NavCell(2, 1), 3, left), NavCell(1, 1));
    // The starting cell is walkable, yet it is passed over because it belongs to the other region;
    // the answer is 2 away.
    EXPECT_EQ(lattice.NearestWalkable(NavCell(3, 1), 3, left), NavCell(1, 1));
}

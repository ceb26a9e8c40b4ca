// Building grids from the scene's static colliders, and which built grids
// carry paths.
#include "platform/nav/NavSceneFixture.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;
using navtest::NavScene;

namespace {

class NavGridTest : public NavScene {
  protected:
    // Asks the world's lattice rather than the grid, so it shows what path queries see. Cells come
    // out row by row, x fastest; expected lists must use the same order because vectors compare
    // element by element.
    std::vector<NavCell> BlockedCells(const NavGrid& g) {
        std::vector<NavCell> out;
        const NavRect& r = g.cells();
        for (std::int32_t z = r.z; z < r.EndZ(); ++z)
            for (std::int32_t x = r.x; x < r.EndX(); ++x)
                if (!world().lattice().IsWalkable({x, z})) out.emplace_back(x, z);
        return out;
    }
};

TEST_F(NavGridTest, StaticBoxBlocksTheCellsUnderItGrownByClearance) {
    // Centre -0.5 and height 1 put the top at 0. It spans x from -10 to 50, so it lies under both
    // grids built below.
    Box({20, -0.5f, 5}, {60, 1, 20}, "Ground");  // its top is the grid's plane: never blocks
    struct Case {
        float clearance;
        NavRect blocked;  // relative to the grid
    };
    // With no clearance the box over [4, 6] takes cells 4 and 5 on each axis, 4 in all. Grown by
    // 0.3 it reaches from 3.7 to 6.3 and touches cells 3 to 6, 16 in all.
    const Case cases[] = {{0.0f, {4, 4, 2, 2}}, {0.3f, {3, 3, 4, 4}}};
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.clearance);
        // The second grid starts at x = 20, clear of the first, so its cells are the relative ones
        // plus 20.
        const float ox = 20.0f * static_cast<float>(i);
        Box({ox + 5, 1, 5}, {2, 2, 2});  // covers x and z in [4, 6] of its grid
        NavGrid* g = Grid({ox, 0, 0}, 10, 10, true, c.clearance);
        ASSERT_TRUE(g->isBuilt());
        std::vector<NavCell> want;
        for (std::int32_t z = c.blocked.z; z < c.blocked.EndZ(); ++z)
            for (std::int32_t x = c.blocked.x; x < c.blocked.EndX(); ++x)
                want.emplace_back(x + 20 * i, z);
        EXPECT_EQ(BlockedCells(*g), want);
        EXPECT_EQ(g->blockedCount(), static_cast<int>(want.size()));
    }
}

TEST_F(NavGridTest, OnlyStaticSolidCollidersOnBlockingLayersBlock) {
    GameObject* body = Box({2.5f, 1, 2.5f}, {1, 2, 1}, "Crate");
    // The body is what makes this crate non-static; its box alone would block.
    body->AddComponent<Rigidbody>();
    Box({5.5f, 1, 5.5f}, {1, 2, 1}, "Trigger")->GetComponent<BoxCollider>()->SetTrigger(true);
    GameObject* other = Box({7.5f, 1, 7.5f}, {1, 2, 1}, "OtherLayer");
    other->SetLayer(9);
    Box({8.5f, 0.1f, 1.5f}, {1, 0.2f, 1}, "Kerb");  // below the step height

    // Left unbuilt so that the layer mask is in place before Initialize reads the colliders. The
    // mask clears bit 9 only, the layer of the last full-height box.
    NavGrid* g = Grid({0, 0, 0}, 10, 10, false);
    g->blockingLayers = ~(1 << 9);
    g->Initialize();
    EXPECT_EQ(g->blockedCount(), 0);
    EXPECT_TRUE(BlockedCells(*g).empty());
}

TEST_F(NavGridTest, InitialisingABuiltGridDoesNothing) {
    NavGrid* g = Grid({0, 0, 0}, 8, 8);
    // The box added next covers x and z in [3, 5], so a second build would block cell (4, 4). The
    // unchanged revision shows that the lattice was not written at all.
    const std::uint64_t revision = world().lattice().Revision();
    Box({4, 1, 4}, {2, 2, 2});
    g->Initialize();
    EXPECT_EQ(world().lattice().Revision(), revision);
    EXPECT_EQ(g->blockedCount(), 0);
    EXPECT_TRUE(world().lattice().IsWalkable({4, 4}));
}

TEST_F(NavGridTest, GridSetToBuildOnLoadBuildsAtStart) {
    NavGrid* g = Grid({0, 0, 0}, 4, 4, false);
    g->buildOnLoad = true;
    EXPECT_FALSE(g->isBuilt());
    // A tick of zero length is enough to start the component.
    engine.Tick(0.0);
    EXPECT_TRUE(g->isBuilt());
}

TEST_F(NavGridTest, AdjacentGridsJoinOnlyWhenBothConnect) {
    struct Case {
        bool firstConnects, secondConnects;
        PathStatus expected;
    };
    const Case cases[] = {{true, true, PathStatus::Found},
                          {false, true, PathStatus::NoRoute},
                          {true, false, PathStatus::NoRoute}};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.firstConnects << c.secondConnects);
        const float oz =
            20.0f * static_cast<float>(i);  // each pair on its own, far from the others
        // The pair shares the edge x = 10: the first has cells 0 to 9, the second 10 to 19. Either
        // flag being off is enough to close that edge.
        NavGrid* a = Grid({0, 0, oz}, 10, 10, false);
        NavGrid* b = Grid({10, 0, oz}, 10, 10, false);
        a->connectToAdjacent = c.firstConnects;
        b->connectToAdjacent = c.secondConnects;
        a->Initialize();
        b->Initialize();
        std::vector<Vector3> path;
        EXPECT_EQ(world().FindPath({2, 0, oz + 5}, {17, 0, oz + 5}, path), c.expected);
        if (c.expected == PathStatus::Found) {
            ASSERT_GE(path.size(), 2u);
            EXPECT_NEAR(path.back().x, 17.5f, 1e-4f);  // the goal cell's centre
        }
    }
}

TEST_F(NavGridTest, DebugViewShowsGridsBlockedCellsAndPaths) {
    Box({2.5f, 1, 2.5f}, {1, 2, 1});
    Grid({0, 0, 0}, 6, 6);
    NavUnit& u = Walker({0.5f, 0, 0.5f});
    u.MoveTo({5.5f, 0, 5.5f});
    Steps(1);
    NavDebugView view;
    world().FillDebugView(view);
    ASSERT_EQ(view.grids.size(), 1u);
    EXPECT_EQ(view.grids[0].cells, (NavRect{0, 0, 6, 6}));
    // The box fills [2, 3] exactly; touching the edge of cell 3 does not block it.
    EXPECT_EQ(view.grids[0].blocked, std::vector<NavCell>{NavCell(2, 2)});
    ASSERT_EQ(view.units.size(), 1u);
    ASSERT_GE(view.units[0].path.size(), 2u);
    EXPECT_NEAR(view.units[0].path.back().x, 5.5f, 1e-4f);
}

}  // namespace

// Units following orders over built grids: paths, arrivals, waiting, the
// mover calls and switching steering off.
#include "platform/nav/NavSceneFixture.h"

using namespace engine;
using navtest::FlatDistance;
using navtest::NavScene;

namespace {

// A mover that records its calls and moves the transform by the velocity
// it is given, or by its own push while one is set (as a pushed zombie does).
class RecordingMover : public Behaviour, public NavMover {
  public:
    // Call counts. Tests save them, run a span of steps and compare, so a call that goes on when
    // it should not shows up as a changed count.
    int moves = 0, rotates = 0, stops = 0;
    Vector3 lastVelocity{0.0f};
    Vector3 push{0.0f};
    // When false, Move is still counted but the body stays put, so the unit goes on asking and
    // makes no progress.
    bool movesBody = true;

    // lastVelocity keeps what the unit asked for even when a push decides the actual motion, so a
    // test can tell the two apart.
    void Move(Vector3 velocity, float dt) override {
        ++moves;
        lastVelocity = velocity;
        // The squared length tests for a non-zero push. A push replaces the velocity and is not
        // added to it.
        const Vector3 v = glm::dot(push, push) > 0.0f ? push : velocity;
        if (movesBody) transform().SetPosition(transform().position() + v * dt);
    }
    void Rotate(Vector3, float, float) override { ++rotates; }
    void Stop() override { ++stops; }
};

class NavSteeringTest : public NavScene {
  protected:
    // The unit already exists when the mover is added, so tests call this before that unit's first
    // step.
    RecordingMover* MoverOf(NavUnit& u) { return u.gameObject().AddComponent<RecordingMover>(); }
    // Searches the whole log, so an arrival from an earlier order still counts until the entries
    // are cleared.
    bool Arrived(const GameObject& o) {
        for (const auto& e : log.entries)
            if (e.object == &o && e.kind == NavEventKind::DestinationReached) return true;
        return false;
    }
};

TEST_F(NavSteeringTest, WalksAroundAWallThroughWalkableCellsOnly) {
    WallX(0, 8, 5);  // open only at x 8..10
    Grid({0, 0, 0}, 10, 10);
    NavUnit& u = Walker({2.5f, 0, 2.5f});
    u.MoveTo({2.5f, 0, 8.5f});
    float maxX = 0;
    // StepUntil calls this before each step, so the start, the positions along the way and the
    // final one are all checked against the lattice.
    const int steps = StepUntil([&] {
        const Vector3 p = u.transform().position();
        EXPECT_TRUE(world().lattice().IsWalkable(world().lattice().CellAt(p)))
            << p.x << ", " << p.z;
        maxX = std::max(maxX, p.x);
        return Arrived(u.gameObject());
    });
    // StepUntil returns its limit of 2000 when the condition never holds, so a smaller number
    // means that the unit arrived.
    EXPECT_LT(steps, 2000);
    // The wall fills x 0 to 8 across the way, so a unit that got past it must have been beyond x =
    // 8 at some moment.
    EXPECT_GT(maxX, 8.0f);
    EXPECT_LE(FlatDistance(u.transform().position(), {2.5f, 0, 8.5f}), u.arrivalDistance);
    EXPECT_EQ(u.state(), NavUnitState::Idle);
}

// Two units get the same pair of orders, one appending the second and one replacing the first, so
// the difference in their events comes from the append flag alone.
TEST_F(NavSteeringTest, AppendedPointsReportWaypointThenDestinationAndReplacingDropsThem) {
    Grid({0, 0, 0}, 20, 10);
    NavUnit& appended = Walker({1.5f, 0, 1.5f}, "Appended");
    NavUnit& replaced = Walker({11.5f, 0, 1.5f}, "Replaced");
    RecordingMover* mover = MoverOf(appended);
    appended.MoveTo({5.5f, 0, 1.5f});
    appended.MoveTo({5.5f, 0, 7.5f}, true);
    replaced.MoveTo({15.5f, 0, 1.5f});
    replaced.MoveTo({15.5f, 0, 7.5f}, false);
    EXPECT_EQ(appended.remainingPoints().size(), 2u);
    EXPECT_TRUE(log.entries.empty());  // nothing is reported from inside an order

    StepUntil([&] { return Arrived(appended.gameObject()) && Arrived(replaced.gameObject()); });
    using K = NavEventKind;
    EXPECT_EQ(log.Kinds(&appended.gameObject()),
              (std::vector<K>{K::WaypointReached, K::DestinationReached}));
    EXPECT_EQ(log.Kinds(&replaced.gameObject()), std::vector<K>{K::DestinationReached});
    // The waypoint comes first in the log because the appended unit has 4 units to go to it, while
    // the replaced one has about 7.2 to its only goal (4 in x, 6 in z).
    ASSERT_EQ(log.entries.size(), 3u);
    EXPECT_EQ(log.entries[0].point, Vector3(5.5f, 0, 1.5f));

    EXPECT_EQ(mover->stops, 0);  // told to stop the step after arriving, not before
    Steps(1);
    EXPECT_EQ(mover->stops, 1);
    const int moves = mover->moves;
    Steps(5);
    EXPECT_EQ(mover->moves, moves);  // an idle unit is not moved
    EXPECT_EQ(mover->stops, 1);
}

TEST_F(NavSteeringTest, WaitKeepsCallingMoveUntilResumeWhichGoesOnFromWhereTheUnitStands) {
    Grid({0, 0, 0}, 20, 20);
    NavUnit& u = Walker({2.5f, 0, 2.5f});
    RecordingMover* mover = MoverOf(u);
    u.MoveTo({17.5f, 0, 2.5f});
    Steps(10);
    ASSERT_GT(mover->moves, 0);

    u.Wait();
    mover->push = Vector3(0, 0, 3);  // pushed sideways while waiting
    // Counted after Wait, so the calls of the first ten steps do not matter.
    const int moves = mover->moves, rotates = mover->rotates;
    Steps(25);
    EXPECT_EQ(mover->moves, moves + 25);
    // The body is moving with the push, yet the unit itself asks for zero velocity.
    EXPECT_EQ(mover->lastVelocity, Vector3(0.0f));
    EXPECT_EQ(mover->rotates, rotates);
    EXPECT_TRUE(log.entries.empty());
    // 25 steps of 0.02 at speed 3 carry the unit 1.5 along z, from about 2.5 to about 4.0.
    EXPECT_GT(u.transform().position().z, 3.5f);

    mover->push = Vector3(0.0f);
    u.Resume();
    StepUntil([&] { return Arrived(u.gameObject()); });
    // The order survives the wait: the unit reaches the goal it had before, although it sets out
    // from a different z.
    EXPECT_LE(FlatDistance(u.transform().position(), {17.5f, 0, 2.5f}), u.arrivalDistance);
    EXPECT_EQ(log.Kinds(), std::vector<NavEventKind>{NavEventKind::DestinationReached});

    // Waiting without an order still calls Move, as a push on a standing unit needs.
    u.Wait();
    const int idleMoves = mover->moves;
    Steps(3);
    EXPECT_EQ(mover->moves, idleMoves + 3);
}

TEST_F(NavSteeringTest, SwitchingSteeringOffEndsMoverCalls) {
    enum class Off { Unit, Object };
    // Both passes share one engine and the first pass's objects stay in it, so the second builds
    // its grid at z = 20, clear of the first one's z 0 to 10.
    for (Off off : {Off::Unit, Off::Object}) {
        SCOPED_TRACE(static_cast<int>(off));
        NavScene::log.entries.clear();
        Grid({0, 0, off == Off::Unit ? 0.0f : 20.0f}, 20, 10);
        const float z = off == Off::Unit ? 2.5f : 22.5f;
        NavUnit& u = Walker({2.5f, 0, z});
        RecordingMover* mover = MoverOf(u);
        u.MoveTo({17.5f, 0, z});
        Steps(5);
        if (off == Off::Unit)
            u.SetEnabled(false);
        else
            u.gameObject().SetActive(false);
        // Taken after the switch, so a call made by the switching itself is allowed; only calls
        // from later steps fail the test.
        const int moves = mover->moves, rotates = mover->rotates, stops = mover->stops;
        Steps(200);
        EXPECT_EQ(mover->moves, moves);
        EXPECT_EQ(mover->rotates, rotates);
        EXPECT_EQ(mover->stops, stops);
        // In 200 steps, or 4 seconds, the unit must report neither an arrival nor being stuck.
        EXPECT_TRUE(log.entries.empty());
    }
}

// Pooled and sleeping zombies switch their objects off and on all the time;
// the unit list must take them out and back in whichever place they hold.
TEST_F(NavSteeringTest, UnitSwitchedOffAndOnAgainWalksOnAndCanBeSwitchedOffAgain) {
    Grid({0, 0, 0}, 20, 20);
    for (std::size_t cycled : {0u, 2u}) {  // first and last in the list
        SCOPED_TRACE(cycled);
        std::vector<NavUnit*> units;
        for (int i = 0; i < 3; ++i) units.push_back(&Walker({2.5f, 0, 2.5f + 5.0f * i}));
        // Read anew on each pass. The checks use differences from it, so units already listed do
        // not matter.
        const std::size_t count = world().UnitCount();
        NavUnit& u = *units[cycled];
        u.gameObject().SetActive(false);
        EXPECT_EQ(world().UnitCount(), count - 1);
        u.gameObject().SetActive(true);
        EXPECT_EQ(world().UnitCount(), count);
        // The goal keeps the unit's own z, which gives a straight walk of 15 along x.
        const Vector3 goal(17.5f, 0, u.transform().position().z);
        u.MoveTo(goal);
        // The count alone would not show that the unit is stepped again after its return; arriving
        // within 500 steps does.
        EXPECT_LT(StepUntil([&] { return Arrived(u.gameObject()); }, 500), 500);
        u.gameObject().SetActive(false);
        EXPECT_EQ(world().UnitCount(), count - 1);
        // The cycled unit is already off here, so it is switched off twice. The count must fall by
        // three in all, not four.
        for (NavUnit* other : units) other->gameObject().SetActive(false);
        EXPECT_EQ(world().UnitCount(), count - 3);
        log.entries.clear();
    }
}

TEST_F(NavSteeringTest, UnitWithoutMoverMovesAndTurnsItsTransform) {
    Grid({0, 0, 0}, 10, 10);
    NavUnit& u = Walker({1.5f, 0, 2.5f});
    u.MoveTo({8.5f, 0, 2.5f});
    StepUntil([&] { return Arrived(u.gameObject()); });
    EXPECT_LE(FlatDistance(u.transform().position(), {8.5f, 0, 2.5f}), u.arrivalDistance);
    // For a unit-length forward vector, 0.99 allows about 8 degrees off the x axis.
    EXPECT_GT(u.transform().forward().x, 0.99f);  // facing its way (+x)
}

TEST_F(NavSteeringTest, NothingIsPlannedOverAGridUntilItIsBuilt) {
    NavGrid* g = Grid({0, 0, 0}, 10, 10, false);
    NavUnit& u = Walker({1.5f, 0, 1.5f});
    u.MoveTo({8.5f, 0, 8.5f});
    Steps(20);
    EXPECT_EQ(log.Kinds(),
              std::vector<NavEventKind>{NavEventKind::NoRoute});  // once, not every step
    EXPECT_EQ(u.state(), NavUnitState::Blocked);
    // Exact comparison is meant: a unit without a route must not move at all.
    EXPECT_EQ(u.transform().position(), Vector3(1.5f, 0, 1.5f));

    // No second MoveTo follows. The blocked unit has to keep its order and find the route itself
    // once the grid exists.
    g->Initialize();
    StepUntil([&] { return Arrived(u.gameObject()); });
    EXPECT_LE(FlatDistance(u.transform().position(), {8.5f, 0, 8.5f}), u.arrivalDistance);
}

// The goal lies in blocked cell (6,6). The centres of the free cells (6,7) and (7,6) are about
// 1.14 and 1.30 from it, which is why the last check allows 1.5.
TEST_F(NavSteeringTest, BlockedDestinationEndsAtTheNearestWalkableCell) {
    Box({6, 1, 6}, {2, 2, 2});  // cells 5..6 blocked
    Grid({0, 0, 0}, 12, 12);
    NavUnit& u = Walker({1.5f, 0, 1.5f});
    const Vector3 goal(6.2f, 0, 6.4f);
    u.MoveTo(goal);
    StepUntil([&] { return Arrived(u.gameObject()); });
    ASSERT_TRUE(Arrived(u.gameObject()));
    const auto nearest = world().NearestWalkable(goal);
    ASSERT_TRUE(nearest.has_value());
    // Arrival is measured from the centre of the substitute cell, not from the point that was
    // ordered.
    EXPECT_LE(FlatDistance(u.transform().position(), world().lattice().CellCenter(*nearest)),
              u.arrivalDistance);
    EXPECT_LT(FlatDistance(u.transform().position(), goal), 1.5f);
}

// The two walls and two boxes form a closed ring one cell thick around cells 13 to 17 in x and z.
// The target is walkable but cannot be reached.
TEST_F(NavSteeringTest, WalledInTargetReportsNoRouteAndTheUnitStands) {
    WallX(12, 19, 12);
    WallX(12, 19, 18);
    Box({12.5f, 1, 15.5f}, {1, 2, 5});
    Box({18.5f, 1, 15.5f}, {1, 2, 5});
    Grid({0, 0, 0}, 20, 20);
    NavUnit& u = Walker({2.5f, 0, 2.5f});
    RecordingMover* mover = MoverOf(u);
    u.MoveTo({15.5f, 0, 15.5f});
    Steps(10);
    // Ten steps and one entry: the failure is reported once, not on each step.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].kind, NavEventKind::NoRoute);
    EXPECT_EQ(log.entries[0].object, &u.gameObject());
    // Move is not called even with zero velocity, unlike for a waiting unit.
    EXPECT_EQ(mover->moves, 0);
    EXPECT_EQ(u.transform().position(), Vector3(2.5f, 0, 2.5f));
}

TEST_F(NavSteeringTest, UnitThatMakesNoProgressReportsStuckAndPlansAgain) {
    Grid({0, 0, 0}, 20, 10);
    NavUnit& u = Walker({2.5f, 0, 2.5f});
    // Half a second is 25 steps of 0.02. The checks fall after 24 steps (0.48 s, no report), 28
    // (0.56 s, one) and 54 (1.08 s, two), so the timer must start again after each report.
    u.stuckTime = 0.5f;
    MoverOf(u)->movesBody = false;  // held in place
    u.MoveTo({17.5f, 0, 2.5f});
    Steps(24);
    EXPECT_EQ(log.Count(NavEventKind::Stuck), 0);
    Steps(4);
    EXPECT_EQ(log.Count(NavEventKind::Stuck), 1);
    Steps(26);
    EXPECT_EQ(log.Count(NavEventKind::Stuck), 2);
    // Being stuck does not end the order.
    EXPECT_EQ(u.state(), NavUnitState::Moving);
}

// Eight units start on a circle of radius 6, 45 degrees and so about 4.6 apart, and all head for
// its centre.
TEST_F(NavSteeringTest, CrowdOnOnePointKeepsApart) {
    Grid({0, 0, 0}, 20, 20);
    std::vector<NavUnit*> crowd;
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * math::kPi / 4.0f;
        NavUnit& u = Walker({10 + 6 * std::cos(a), 0, 10 + 6 * std::sin(a)});
        // Walker switches separation off, so it has to be set here for the units to keep apart.
        u.separation = 1.0f;
        u.MoveTo({10, 0, 10});
        crowd.push_back(&u);
    }
    // A fixed 5 seconds rather than a wait for arrivals, since the units cannot all stand on the
    // one point.
    Steps(250);
    float closest = 1e9f;
    for (std::size_t i = 0; i < crowd.size(); ++i)
        for (std::size_t j = i + 1; j < crowd.size(); ++j)
            closest = std::min(closest, FlatDistance(crowd[i]->transform().position(),
                                                     crowd[j]->transform().position()));
    EXPECT_GT(closest, 0.4f);  // radii 0.4 each: overlapping a little is allowed, stacking is not
    // Guards against passing by staying away: this unit began 6 from the centre and must have come
    // in.
    EXPECT_LT(FlatDistance(crowd[0]->transform().position(), {10, 0, 10}), 2.5f);
}

}  // namespace

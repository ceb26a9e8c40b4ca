#pragma once
// The engine's navigation (Engine::Get().Subsystem<NavWorld>(), or
// NavWorld::Get()): the lattice shared by all built grids, the planner, the
// units, their spatial hash and the event bus.
//
// Its steering step runs as the FixedStep hook at order 200, once per
// physics step: each switched-on unit plans if its order asks for it,
// follows its path with separation from nearby units and calls its mover;
// then the step's events are delivered. The step does not allocate once
// its buffers have grown to the number of units.
//
// Main thread only. Lives as long as the engine.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Math.h"
#include "platform/nav/NavDebugView.h"
#include "platform/nav/NavEventBus.h"
#include "platform/nav/NavLattice.h"
#include "platform/nav/PathPlanner.h"

namespace engine {

class Collider;
class NavGrid;
class NavUnit;

class NavWorld final : public Subsystem {
  public:
    static NavWorld& Get();

    NavWorld();
    ~NavWorld() override;

    // Cells a blocked or unbuilt goal (or start) may move to the nearest
    // walkable cell by (Chebyshev distance, see PathRequest::snapRadius).
    std::int32_t snapRadius = 24;

    NavEventBus& events() { return bus_; }
    // Empty (and of cell size 1) until the first grid is built.
    const NavLattice& lattice() const { return *lattice_; }
    const std::vector<NavGrid*>& grids() const { return grids_; }

    // Plans from `from` to `to` over the built grids and writes the smoothed
    // world waypoints (from the start's cell centre to the goal's, at the
    // height of `to`) into `out` (storage reused). A goal in a blocked or
    // unbuilt cell is moved to the nearest reachable walkable cell within
    // snapRadius; the last waypoint is then that cell's centre.
    PathStatus FindPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& out);
    // The walkable cell nearest to `world` within snapRadius, or none.
    std::optional<NavCell> NearestWalkable(const Vector3& world) const;

    // One steering step of dt seconds (the hook calls it with the physics step).
    void Step(float dt);

    std::size_t UnitCount() const { return units_.size(); }
    void FillDebugView(NavDebugView& out) const;

    // From NavGrid and NavUnit.
    void BuildGrid(NavGrid& grid);
    void RemoveGrid(NavGrid& grid);
    void AddUnit(NavUnit& unit);
    void RemoveUnit(NavUnit& unit);

  private:
    void FixCellSize(float cellSize);
    void ProbeCells(const NavGrid& grid, const NavRect& rect);
    void SeverEdges(const NavGrid& grid, const NavRect& rect);
    const NavGrid* GridCovering(NavCell cell, const NavGrid* except) const;

    void PlanUnit(NavUnit& unit);
    void SteerUnit(NavUnit& unit, float dt);
    void FollowPath(NavUnit& unit, float dt);
    void Drive(NavUnit& unit, const Vector3& velocity, const Vector3& facing, float dt);
    void WatchProgress(NavUnit& unit, float dt);
    Vector3 Separation(const NavUnit& unit, const Vector3& position) const;
    void RebuildHash();
    void Arrive(NavUnit& unit);
    void Post(NavUnit& unit, NavEventKind kind, const Vector3& point);

    std::unique_ptr<NavLattice> lattice_;
    std::unique_ptr<PathPlanner> planner_;
    bool latticeFixed_ = false;  // the first grid fixed the cell size
    NavEventBus bus_;
    std::vector<NavGrid*> grids_;
    std::vector<NavUnit*> units_;  // nullptr: removed during the step
    bool stepping_ = false;
    int hookId_ = 0;

    // Reused between plans.
    PathResult result_;
    std::vector<NavCell> smoothed_;
    std::vector<std::uint8_t> cellScratch_;
    std::vector<Collider*> overlaps_;
    std::vector<Collider*> candidates_;

    // Spatial hash of unit positions for separation, rebuilt each step:
    // units sorted by bucket, bucketStart_ indexed by a hash of the bucket.
    struct HashEntry {
        std::int32_t cx, cz;  // hash cell
        const NavUnit* unit;
        Vector3 position;
        float radius;
    };
    std::uint32_t BucketOf(std::int32_t cx, std::int32_t cz) const;
    float hashCell_ = 2.0f;
    std::vector<HashEntry> hashScratch_;
    std::vector<HashEntry> hash_;  // sorted by bucket
    std::vector<std::uint32_t> bucketStart_;
    std::vector<std::uint32_t> bucketCount_;
};

}  // namespace engine

/*
 * Turns the rigidbody-free colliders around each grid into walkable or blocked cells of one shared
 * lattice, answers path queries over it and keeps the list of units that the steering step walks.
 * A build fills one scratch buffer in a fixed order: cells are probed, border cells next to
 * unconnected grids are blocked, and only then does the lattice take the result. The first grid
 * that has cells fixes the cell size for all later ones. Path queries go through planner, smoother
 * and world conversion, sharing buffers that the next query overwrites.
 */
#include "platform/nav/NavWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavUnit.h"
#include "platform/nav/PathSmoother.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace engine {

NavWorld& NavWorld::Get() {
    return Engine::Get().Subsystem<NavWorld>();
}

// The planner is made from the lattice, so lattice_ has to stay declared before planner_: members
// are initialized in declaration order.
NavWorld::NavWorld()
    : lattice_(std::make_unique<NavLattice>(1.0f)),
      planner_(std::make_unique<PathPlanner>(*lattice_)) {
    hookId_ = Engine::Get().AddHook(HookPhase::FixedStep, 200, [this] { Step(Time::deltaTime()); });
}

NavWorld::~NavWorld() {
    // The hook captures this and must not outlive the object; with no engine instance left there
    // is nothing to unregister from.
    if (Engine::HasInstance()) Engine::Get().RemoveHook(hookId_);
}

void NavWorld::FixCellSize(float cellSize) {
    if (latticeFixed_) return;
    latticeFixed_ = true;
    // Written as a negated comparison so that NaN is caught along with zero and negative sizes.
    if (!(cellSize > 0.0f)) {
        Log::Warn("nav: grid cell size ", cellSize, " is not positive; using 1");
        cellSize = 1.0f;
    }
    // Before the first grid nothing refers to the lattice but the planner.
    lattice_ = std::make_unique<NavLattice>(cellSize);
    // The old planner still refers to the lattice just destroyed, so the two have to be replaced
    // together.
    planner_ = std::make_unique<PathPlanner>(*lattice_);
}

void NavWorld::BuildGrid(NavGrid& grid) {
    if (grid.built_) return;
    if (grid.cellsX <= 0 || grid.cellsZ <= 0) {
        Log::Warn("nav: grid '", grid.gameObject().path(), "' has no cells (", grid.cellsX, " x ",
                  grid.cellsZ, "); not built");
        return;
    }
    FixCellSize(grid.cellSize);
    const float s = lattice_->CellSize();
    // The cell counts stay as given when the size differs: 10 cells asked for at 0.5 but built at
    // 1 cover 10 world units instead of 5.
    if (std::fabs(grid.cellSize - s) > 1e-4f * s)
        Log::Warn("nav: grid '", grid.gameObject().path(), "' asks for cell size ", grid.cellSize,
                  " but the lattice has ", s, "; built with ", s);
    const Vector3 origin = grid.transform().position();
    // The grid's position is its minimum corner, moved to the nearest lattice line: with s = 2, an
    // origin x of 7.6 gives lround(3.8) = 4, so the grid starts at x = 8.
    const NavRect rect{static_cast<std::int32_t>(std::lround(origin.x / s)),
                       static_cast<std::int32_t>(std::lround(origin.z / s)), grid.cellsX,
                       grid.cellsZ};
    ProbeCells(grid, rect);
    SeverEdges(grid, rect);
    // On failure the grid stays out of grids_ and built_ stays false, so a later RemoveGrid does
    // nothing and BuildGrid may be tried again.
    if (!lattice_->AddRect(rect, cellScratch_)) {
        Log::Warn("nav: grid '", grid.gameObject().path(),
                  "' lies too far from the other grids; not built");
        return;
    }
    grid.built_ = true;
    grid.rect_ = rect;
    // Counts border cells blocked by SeverEdges as well as those that hit a collider.
    grid.blocked_ = static_cast<int>(std::count(cellScratch_.begin(), cellScratch_.end(), 0));
    grids_.push_back(&grid);
    Log::Info("nav: grid '", grid.gameObject().path(), "' built: ", rect.width, " x ", rect.height,
              " cells at (", rect.x, ", ", rect.z, "), ", grid.blocked_, " blocked");
}

// Fills cellScratch_ row by row along x, 1 for walkable and 0 for blocked. Colliders attached to a
// rigidbody never block a cell, nor does anything that ends below stepHeight above the grid's
// position.
void NavWorld::ProbeCells(const NavGrid& grid, const NavRect& rect) {
    const float s = lattice_->CellSize();
    const float y0 = grid.transform().position().y + grid.stepHeight;
    // Keeps the probe box at a positive height even when probeHeight is not above stepHeight.
    const float y1 = std::max(grid.transform().position().y + grid.probeHeight, y0 + 0.01f);
    const float grow = std::max(grid.clearance, 0.0f);
    cellScratch_.assign(static_cast<std::size_t>(rect.width) * rect.height, 1);

    // One query for the whole grid finds the few colliders worth probing
    // cell by cell; open ground then costs nothing per cell.
    const Vector3 lo(rect.x * s - grow, y0, rect.z * s - grow);
    const Vector3 hi(rect.EndX() * s + grow, y1, rect.EndZ() * s + grow);
    Physics::OverlapBox((lo + hi) * 0.5f, (hi - lo) * 0.5f, math::Identity(), grid.blockingLayers,
                        overlaps_);
    // The candidates need their own list because the per-cell queries below overwrite overlaps_.
    candidates_.clear();
    for (Collider* c : overlaps_)
        if (c->attachedRigidbody() == nullptr) candidates_.push_back(c);

    // Shrunk a hair so that a box merely touching a cell's edge does not block it.
    const float half = s * 0.5f + grow - 1e-3f * s;
    const Vector3 halfExtents(half, (y1 - y0) * 0.5f, half);
    for (Collider* c : candidates_) {
        const Bounds b = c->bounds();
        // The range of cells whose grown box can reach the collider's bounds, end exclusive. With
        // s = 1, grow = 0.4 and bounds from 2.3 to 3.1, x0 = floor(1.9) = 1 and x1 = ceil(3.5) =
        // 4, so cells 1 to 3 are probed.
        const auto x0 =
            std::max(rect.x, static_cast<std::int32_t>(std::floor((b.min.x - grow) / s)));
        const auto x1 =
            std::min(rect.EndX(), static_cast<std::int32_t>(std::ceil((b.max.x + grow) / s)));
        const auto z0 =
            std::max(rect.z, static_cast<std::int32_t>(std::floor((b.min.z - grow) / s)));
        const auto z1 =
            std::min(rect.EndZ(), static_cast<std::int32_t>(std::ceil((b.max.z + grow) / s)));
        for (std::int32_t z = z0; z < z1; ++z) {
            for (std::int32_t x = x0; x < x1; ++x) {
                std::uint8_t& cell =
                    cellScratch_[static_cast<std::size_t>(z - rect.z) * rect.width +
                                 static_cast<std::size_t>(x - rect.x)];
                // Neighbouring candidates often share cells; one already blocked needs no second
                // query.
                if (!cell) continue;
                const Vector3 centre((x + 0.5f) * s, (y0 + y1) * 0.5f, (z + 0.5f) * s);
                Physics::OverlapBox(centre, halfExtents, math::Identity(), grid.blockingLayers,
                                    overlaps_);
                for (Collider* hit : overlaps_)
                    if (hit->attachedRigidbody() == nullptr) cell = 0;
            }
        }
    }
}

// Where grids overlap, the one earliest in grids_ answers.
const NavGrid* NavWorld::GridCovering(NavCell cell, const NavGrid* except) const {
    for (const NavGrid* g : grids_)
        if (g != except && g->rect_.Contains(cell)) return g;
    return nullptr;
}

// Blocks each border cell that touches, even diagonally, a cell of a built grid when either of the
// two grids declines to connect. Only the new grid gives up cells: if it ends at x = 3 and the
// other starts at x = 4, its column 3 is blocked. Needs the buffer filled by ProbeCells.
void NavWorld::SeverEdges(const NavGrid& grid, const NavRect& rect) {
    if (grids_.empty()) return;
    auto sever = [&](std::int32_t x, std::int32_t z) {
        for (std::int32_t dz = -1; dz <= 1; ++dz) {
            for (std::int32_t dx = -1; dx <= 1; ++dx) {
                const NavCell n(x + dx, z + dz);
                if (rect.Contains(n)) continue;
                const NavGrid* other = GridCovering(n, &grid);
                if (other && (!grid.connectToAdjacent || !other->connectToAdjacent)) {
                    cellScratch_[static_cast<std::size_t>(z - rect.z) * rect.width +
                                 static_cast<std::size_t>(x - rect.x)] = 0;
                    return;
                }
            }
        }
    };
    for (std::int32_t x = rect.x; x < rect.EndX(); ++x) {
        sever(x, rect.z);
        sever(x, rect.EndZ() - 1);
    }
    // The corners were handled with the two rows above, so the columns leave them out.
    for (std::int32_t z = rect.z + 1; z < rect.EndZ() - 1; ++z) {
        sever(rect.x, z);
        sever(rect.EndX() - 1, z);
    }
}

void NavWorld::RemoveGrid(NavGrid& grid) {
    auto it = std::find(grids_.begin(), grids_.end(), &grid);
    if (it == grids_.end()) return;
    // Must come before the loop below, or GridCovering would still find this grid and no cell
    // would be cleared.
    grids_.erase(it);
    const NavRect r = grid.rect_;
    for (std::int32_t z = r.z; z < r.EndZ(); ++z)
        for (std::int32_t x = r.x; x < r.EndX(); ++x)
            if (!GridCovering(NavCell(x, z), nullptr)) lattice_->SetWalkable(NavCell(x, z), false);
    grid.built_ = false;
}

// A failed query leaves out empty. Neither point may refer into out, which is cleared first while
// to.y is read at the end. PlanUnit reads result_.goal after a Found to learn whether the goal was
// moved, so result_ must stay untouched until then.
PathStatus NavWorld::FindPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& out) {
    out.clear();
    if (lattice_->Bounds().Empty()) return PathStatus::StartBlocked;
    const PathRequest request{lattice_->CellAt(from), lattice_->CellAt(to), snapRadius};
    const PathStatus status = planner_->FindPath(request, result_);
    if (status != PathStatus::Found) return status;
    PathSmoother::Smooth(*lattice_, result_.cells, smoothed_);
    PathSmoother::ToWorld(*lattice_, smoothed_, to.y, out);
    return status;
}

std::optional<NavCell> NavWorld::NearestWalkable(const Vector3& world) const {
    if (lattice_->Bounds().Empty()) return std::nullopt;
    return lattice_->NearestWalkable(lattice_->CellAt(world), snapRadius);
}

// A slot of -1 means not listed, which makes a repeated add harmless. A unit added during a step
// is still steered in that step, but the spatial hash was built before it, so others do not keep
// away from it until the next one.
void NavWorld::AddUnit(NavUnit& unit) {
    if (unit.slot_ >= 0) return;
    unit.slot_ = static_cast<std::int32_t>(units_.size());
    units_.push_back(&unit);
    bus_.ExpectUnits(units_.size());
}

void NavWorld::RemoveUnit(NavUnit& unit) {
    if (unit.slot_ < 0) return;
    const auto slot = static_cast<std::size_t>(unit.slot_);
    unit.slot_ = -1;
    if (stepping_) {
        units_[slot] = nullptr;  // compacted after the step, so the loop's indices hold
        return;
    }
    // The last unit fills the hole; when the removed unit is the last one it
    // must not be handed its own slot back.
    NavUnit* last = units_.back();
    // With units A, B, C, removing A moves C into slot 0 and leaves C, B; the order of the list is
    // not kept.
    units_.pop_back();
    if (last != &unit) {
        units_[slot] = last;
        if (last) last->slot_ = static_cast<std::int32_t>(slot);
    }
}

void NavWorld::FillDebugView(NavDebugView& out) const {
    out.grids.clear();
    out.units.clear();
    const float s = lattice_->CellSize();
    for (const NavGrid* g : grids_) {
        NavDebugView::Grid& d = out.grids.emplace_back();
        d.cells = g->rect_;
        d.cellSize = s;
        d.origin = Vector3(g->rect_.x * s, g->transform().position().y, g->rect_.z * s);
        // Read from the lattice, since cellScratch_ holds only the grid probed last.
        for (std::int32_t z = d.cells.z; z < d.cells.EndZ(); ++z)
            for (std::int32_t x = d.cells.x; x < d.cells.EndX(); ++x)
                if (!lattice_->IsWalkable(NavCell(x, z))) d.blocked.emplace_back(x, z);
    }
    for (const NavUnit* u : units_) {
        // Slots are null between a removal during the step and the compaction at its end.
        if (!u) continue;
        NavDebugView::Unit& d = out.units.emplace_back();
        d.position = u->transform().position();
        d.radius = u->radius;
        d.waiting = u->waiting_;
        d.path.push_back(d.position);
        // Waypoints already passed are left out, so the drawn line runs from the unit to what it
        // still has to walk.
        for (std::size_t i = u->pathIndex_; i < u->path_.size(); ++i) d.path.push_back(u->path_[i]);
    }
}

}  // namespace engine

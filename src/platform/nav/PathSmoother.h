#pragma once
// Line-of-sight smoothing of planned paths, and their world waypoints.
//
// Smoothing is a step of its own after planning, so the planner's optimal
// grid path (and its length) can be checked unsmoothed.
#include <span>
#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavCell.h"
#include "platform/nav/NavLattice.h"

namespace engine {

class PathSmoother {
  public:
    // True when the straight segment between the centres of a and b touches
    // only walkable cells: every cell the segment passes through, and, where
    // it passes exactly through a cell corner, all four cells at that corner
    // (a segment may not squeeze between two blocked cells that touch at a
    // corner, nor shave a blocked cell's corner). A single diagonal step is
    // therefore clear exactly when the planner may take it.
    static bool LineOfSight(const NavLattice& lattice, NavCell a, NavCell b);

    // Drops the turning points that the path can skip (greedy, front to
    // back): from each kept point the path goes straight to the last of the
    // following points that it still sees without a break. `path` is a
    // planner path (each leg straight or diagonal, so each leg has line of
    // sight); the result keeps its first and last cell, every leg of it has
    // line of sight, so it never crosses or touches a blocked cell, and it is
    // never longer. `out` may not alias `path`; its storage is reused.
    static void Smooth(const NavLattice& lattice, std::span<const NavCell> path,
                       std::vector<NavCell>& out);

    // World waypoints at cell centres, at height y. Its storage is reused.
    static void ToWorld(const NavLattice& lattice, std::span<const NavCell> cells, float y,
                        std::vector<Vector3>& out);
};

}  // namespace engine

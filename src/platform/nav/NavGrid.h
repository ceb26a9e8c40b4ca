#pragma once
// A navigation grid: a rectangle of cells on the ground, built on request
// from the static geometry under and above it.
//
// The grid's transform position is its origin: the grid covers cellsX x
// cellsZ cells from there along world +x and +z (the transform's rotation
// and scale are ignored). All built grids share one world-aligned lattice
// (NavWorld): the first grid built fixes the cell size, a later grid with
// another size is built with the lattice's (and says so in the log), and
// grid origins snap to the nearest lattice corner.
//
// A cell is blocked when a switched-on, non-trigger collider without a
// rigid body (a static collider) on one of blockingLayers overlaps the box
// over the cell grown by `clearance` on each side, from stepHeight to
// probeHeight above the origin's y (so the ground itself does not block).
//
// Only built grids carry paths. Building happens once: Initialize() on a
// built grid does nothing. A grid built with connectToAdjacent false keeps
// its edge cells that touch another built grid's cells blocked, so no path
// crosses between them (the same when the other grid does not connect).
// Destroying a built grid blocks the cells no other built grid covers.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/nav/NavCell.h"

namespace engine {

class NavGrid : public Behaviour {
  public:
    // --- settings (scene fields) ------------------------------------------
    int cellsX = 32;
    int cellsZ = 32;
    float cellSize = 1.0f;     // world units, > 0
    int blockingLayers = ~0;   // layer mask (LayerMask.h)
    float clearance = 0.2f;    // world units added around each cell's probe
    float stepHeight = 0.2f;   // world units above the origin that never block
    float probeHeight = 2.0f;  // world units above the origin probed for obstacles
    bool buildOnLoad = false;  // Initialize() when the scene starts
    bool connectToAdjacent = true;

    // Builds the cells from the physics world as it is now, registers the
    // grid with the navigation world, connects it as set above and announces
    // it in the log. Synchronous. Does nothing on a built grid.
    void Initialize();
    bool isBuilt() const { return built_; }
    // The grid's cells on the shared lattice (empty until built).
    const NavRect& cells() const { return rect_; }
    // Blocked cells counted at building.
    int blockedCount() const { return blocked_; }

    void Start() override;
    void OnDestroy() override;

  private:
    friend class NavWorld;
    bool built_ = false;
    NavRect rect_;
    int blocked_ = 0;
};

}  // namespace engine

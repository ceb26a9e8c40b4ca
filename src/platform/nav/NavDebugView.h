#pragma once
// What a debug renderer draws of navigation: the built grids, their blocked
// cells and each unit's path. Filled on request by NavWorld::FillDebugView;
// game code never needs it.
#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavCell.h"

namespace engine {

struct NavDebugView {
    struct Grid {
        NavRect cells;          // on the lattice
        Vector3 origin{0.0f};   // world corner of cell (cells.x, cells.z), at the grid's y
        float cellSize = 1.0f;  // world units
        std::vector<NavCell> blocked;
    };
    struct Unit {
        Vector3 position{0.0f};
        float radius = 0.0f;
        std::vector<Vector3> path;  // from the unit's position through its waypoints
        bool waiting = false;
    };
    std::vector<Grid> grids;
    std::vector<Unit> units;
};

}  // namespace engine

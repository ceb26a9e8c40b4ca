#include "platform/nav/PathSmoother.h"

#include <cstdlib>

namespace engine {

bool PathSmoother::LineOfSight(const NavLattice& lattice, NavCell a, NavCell b) {
    // Walks the cells of the segment from centre to centre. With the
    // segment scaled by 2*dx*dz, `error` compares how far it is to the next
    // vertical cell edge and to the next horizontal one; zero means both at
    // once: the segment crosses a corner, and all cells at it must be free.
    const std::int32_t dx = std::abs(b.x - a.x);
    const std::int32_t dz = std::abs(b.z - a.z);
    const std::int32_t sx = b.x > a.x ? 1 : -1;
    const std::int32_t sz = b.z > a.z ? 1 : -1;
    std::int64_t error = static_cast<std::int64_t>(dx) - dz;
    const std::int64_t dx2 = 2 * static_cast<std::int64_t>(dx);
    const std::int64_t dz2 = 2 * static_cast<std::int64_t>(dz);
    NavCell c = a;
    for (;;) {
        if (!lattice.IsWalkable(c)) return false;
        if (c == b) return true;
        if (error > 0) {
            c.x += sx;
            error -= dz2;
        } else if (error < 0) {
            c.z += sz;
            error += dx2;
        } else {
            if (!lattice.IsWalkable(NavCell(c.x + sx, c.z)) ||
                !lattice.IsWalkable(NavCell(c.x, c.z + sz)))
                return false;
            c.x += sx;
            c.z += sz;
            error += dx2 - dz2;
        }
    }
}

void PathSmoother::Smooth(const NavLattice& lattice, std::span<const NavCell> path,
                          std::vector<NavCell>& out) {
    out.clear();
    if (path.empty()) return;
    out.push_back(path.front());
    std::size_t anchor = 0;
    for (std::size_t i = 2; i < path.size(); ++i) {
        if (!LineOfSight(lattice, path[anchor], path[i])) {
            anchor = i - 1;  // the leg anchor -> i - 1 is clear (checked, or a planner leg)
            out.push_back(path[anchor]);
        }
    }
    if (path.size() > 1) out.push_back(path.back());
}

void PathSmoother::ToWorld(const NavLattice& lattice, std::span<const NavCell> cells, float y,
                           std::vector<Vector3>& out) {
    out.clear();
    for (const NavCell& c : cells) out.push_back(lattice.CellCenter(c, y));
}

}  // namespace engine

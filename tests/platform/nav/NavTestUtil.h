#pragma once
// Helpers shared by the nav tests.
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "../../../bench/gridbench/GridBenchMaps.h"
#include "platform/nav/NavLattice.h"

namespace navtest {

// A lattice from a picture: one string per row (z = 0 first), '.' walkable,
// anything else blocked; cell (0, 0) is the first character.
inline engine::NavLattice FromAscii(const std::vector<std::string>& rows,
                                    engine::NavCell at = {0, 0}) {
    engine::NavLattice lattice;
    const auto height = static_cast<std::int32_t>(rows.size());
    const auto width = height > 0 ? static_cast<std::int32_t>(rows[0].size()) : 0;
    std::vector<std::uint8_t> cells;
    for (const std::string& row : rows)
        for (char c : row) cells.push_back(c == '.' ? 1 : 0);
    lattice.AddRect(engine::NavRect{at.x, at.z, width, height}, cells);
    return lattice;
}

// A benchmark map on the lattice: map (x, y) is cell (x, y).
inline void AddMap(engine::NavLattice& lattice, const gridbench::Map& map) {
    lattice.AddRect(engine::NavRect{0, 0, map.width, map.height}, map.walkable);
}

// True when every leg of a planner path is straight or diagonal and every
// step of it is a legal move (free cells, no cut corner).
inline bool IsLegalPath(const engine::NavLattice& lattice, std::span<const engine::NavCell> cells,
                        std::string* why = nullptr) {
    auto fail = [&](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    if (cells.empty()) return fail("empty");
    if (!lattice.IsWalkable(cells[0])) return fail("start blocked");
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const int dx = cells[i].x - cells[i - 1].x, dz = cells[i].z - cells[i - 1].z;
        if (dx == 0 && dz == 0) return fail("repeated point");
        if (dx != 0 && dz != 0 && std::abs(dx) != std::abs(dz))
            return fail("leg neither straight nor diagonal");
        const int sx = (dx > 0) - (dx < 0), sz = (dz > 0) - (dz < 0);
        engine::NavCell c = cells[i - 1];
        while (!(c == cells[i])) {
            const engine::NavCell n(c.x + sx, c.z + sz);
            if (!lattice.IsWalkable(n)) return fail("blocked cell on leg " + std::to_string(i));
            if (sx != 0 && sz != 0 &&
                (!lattice.IsWalkable(engine::NavCell(c.x + sx, c.z)) ||
                 !lattice.IsWalkable(engine::NavCell(c.x, c.z + sz))))
                return fail("cut corner on leg " + std::to_string(i));
            c = n;
        }
    }
    return true;
}

}  // namespace navtest

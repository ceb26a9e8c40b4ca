#pragma once
// Precomputed jump distances of a NavLattice (the "JPS+" tables), so that
// the planner's jumps are table look-ups instead of scans.
//
// For every store cell (see NavLattice::Layout) and each of the 8 directions
// one signed 8-bit distance (8 bytes a cell, so that a search's cells stay
// in cache):
//  - straight directions: v > 0 when the first jump point ahead is v cells
//    away; v <= 0 when -v free cells and then a blocked one come first. A
//    jump point is a free cell with a side cell that is free while the side
//    cell next to the cell before it is blocked (the no-corner-cutting rule
//    that PathPlanner's scans use).
//  - diagonal directions: v > 0 when after v diagonal steps the planner
//    reaches a cell whose straight jump along either component of the
//    diagonal meets a jump point (at any distance); v <= 0 when -v legal
//    diagonal steps (both orthogonal cells free) come first and none of
//    those cells has one.
// Distances from -126 to 126 are exact; kContinue (-127) says that the next
// kContinueStep (126) cells, or diagonal steps, have no stop and the look-up
// goes on from there. The goal is not part of the tables: the planner
// handles it at query time.
//
// Building costs a few passes over the store (about 8 x cells).
#include <array>
#include <cstdint>
#include <vector>

#include "platform/nav/NavLattice.h"

namespace engine {

class NavJumpTable {
  public:
    // Direction slots. dx is along x, dz along z.
    enum Dir : std::uint8_t {
        kEast,
        kWest,
        kSouth,
        kNorth,
        kEastSouth,
        kEastNorth,
        kWestSouth,
        kWestNorth
    };
    // kEast: (+1, 0), kWest: (-1, 0), kSouth: (0, +1), kNorth: (0, -1),
    // kEastSouth: (+1, +1), kEastNorth: (+1, -1), kWestSouth: (-1, +1), kWestNorth: (-1, -1).
    static constexpr std::uint8_t Slot(std::int32_t dx, std::int32_t dz) {
        if (dz == 0) return dx > 0 ? kEast : kWest;
        if (dx == 0) return dz > 0 ? kSouth : kNorth;
        return static_cast<std::uint8_t>(kEastSouth + (dx < 0 ? 2 : 0) + (dz < 0 ? 1 : 0));
    }

    using Entry = std::array<std::int8_t, 8>;
    static constexpr std::int8_t kContinue = -127;
    static constexpr std::int8_t kContinueStep = 126;

    // Rebuilds from the lattice.
    void Build(const NavLattice& lattice);
    void Clear();

    bool Empty() const { return cells_.empty(); }
    // The 8 distances of a store cell, indexed by Dir.
    const Entry& At(std::size_t index) const { return cells_[index]; }

    // The lattice revisions this table was built for.
    std::uint64_t Revision() const { return revision_; }
    std::uint64_t LayoutRevision() const { return layoutRevision_; }

  private:
    std::vector<Entry> cells_;
    std::vector<std::uint8_t> jumps_;  // build scratch: bit per straight slot
    std::uint64_t revision_ = ~std::uint64_t{0};
    std::uint64_t layoutRevision_ = ~std::uint64_t{0};
};

}  // namespace engine

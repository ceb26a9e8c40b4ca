#pragma once
// Optimal 8-connected paths over a NavLattice.
//
// Moves: to the 8 neighbours; straight steps cost 1, diagonal steps sqrt(2);
// a diagonal step needs both orthogonal cells it passes free (no corner
// cutting). Lengths are in cells (multiply by NavLattice::CellSize() for
// world units).
//
// The search is A* (octile heuristic, ties to the larger g) over jump points:
// jump point search with the no-corner-cutting pruning rules. Straight jumps
// are look-ups in precomputed jump distances (JumpMode::Tables) or scans of
// the lattice's row and column bitmaps 64 cells a step (JumpMode::Scan).
// Diagonal jumps hand the straight jump points they find straight to the
// open list (no intermediate nodes). Each jump point's parent is the node
// whose jump found it; the path between the two runs diagonal first, then
// straight, which is how the turning points are rebuilt.
//
// The open list is a binary heap of 64-bit keys without decrease-key (a
// node reached again more cheaply is pushed again; see HeapKey for why the
// integer key keeps A*'s order exact).
//
// Before any search the lattice's region labels say whether start and goal
// are connected, so an unreachable goal costs no more than a reachable one.
//
// Every per-query buffer is kept between queries and per-node state is
// invalidated by a generation counter, so a warm planner does not allocate
// (the caller's PathResult is reused the same way). One planner per thread;
// the lattice must outlive it. Paths may be up to a million cells long.
//
// Memory: about 12 bytes a store cell (g, parent, flags), plus 8 for the
// jump tables in Tables mode.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/nav/NavCell.h"
#include "platform/nav/NavJumpTable.h"
#include "platform/nav/NavLattice.h"

namespace engine {

enum class PathStatus : std::uint8_t {
    Found,         // cells and length are set
    NoRoute,       // start and goal are in different regions
    StartBlocked,  // start blocked or outside, and no walkable cell within the snap radius
    GoalBlocked,   // goal blocked or outside, and no cell of the start's region within the snap
                   // radius
};

const char* ToString(PathStatus status);

// How the planner jumps. Both give the same paths.
enum class JumpMode : std::uint8_t {
    // Look-ups in jump tables (NavJumpTable) built from the lattice at the
    // first query after each change of it: fastest queries, but a change
    // costs a rebuild (a few ms for 512 x 512 cells) and 8 bytes a cell.
    Tables,
    // Scans of the lattice's bitmaps, 64 cells a step: no preprocessing.
    Scan,
};

struct PathStats {
    std::uint32_t expanded = 0;   // nodes taken off the open list
    std::uint32_t generated = 0;  // entries put on the open list
};

struct PathResult {
    PathStatus status = PathStatus::NoRoute;
    NavCell start;  // the start and goal planned for (after snapping)
    NavCell goal;
    std::vector<NavCell> cells;  // turning points, start first and goal last
    double length = 0.0;         // in cells
    PathStats stats;
};

struct PathRequest {
    NavCell start;
    NavCell goal;
    // A blocked or outside start moves to the nearest walkable cell, a
    // blocked or outside goal to the nearest cell of the start's region,
    // within this Chebyshev distance (see NavLattice::NearestWalkable).
    // 0: no snapping.
    std::int32_t snapRadius = 0;
};

class PathPlanner {
  public:
    explicit PathPlanner(const NavLattice& lattice, JumpMode mode = JumpMode::Tables)
        : lattice_(&lattice), mode_(mode) {}

    JumpMode Mode() const { return mode_; }

    PathStatus FindPath(const PathRequest& request, PathResult& out);
    PathStatus FindPath(NavCell start, NavCell goal, PathResult& out) {
        return FindPath(PathRequest{start, goal, 0}, out);
    }

    // Octile distance: the length of the shortest unobstructed path.
    static double OctileDistance(NavCell a, NavCell b);
    // Length of a path through the given turning points, each leg being
    // straight or diagonal (as FindPath returns them).
    static double PathLength(std::span<const NavCell> cells);

  private:
    // Open and closed flags of 64 cells, valid when `generation` equals
    // generation_ (else all unseen), so nothing is cleared between queries.
    // Dense enough to stay in cache: pushes to closed cells touch nothing else.
    struct StateWord {
        std::uint64_t open;
        std::uint64_t closed;
        std::uint32_t generation;
    };
    // Open-list entry. A node whose g improves is pushed again (no
    // decrease-key): the better entry is popped first and the stale one then
    // finds the node closed. The key orders by f, then by larger g (see
    // HeapKey). It carries what expanding the node needs.
    struct HeapEntry {
        std::uint64_t key;  // also holds the direction of the last step (low 4 bits)
        double g;
        std::uint32_t parent;
        std::uint16_t x;  // store coordinates (the store is at most 65535 cells across)
        std::uint16_t z;
    };

    bool Prepare();  // true: use the jump tables
    template <bool kTables>
    bool Search(std::uint32_t start, std::uint32_t goal, double& length);
    template <bool kTables>
    void Expand(const HeapEntry& entry);
    template <bool kTables>
    void JumpStraight(std::int32_t x, std::int32_t z, std::int32_t dx, std::int32_t dz, double g,
                      std::uint32_t parent);
    template <bool kTables>
    void JumpDiagonal(std::int32_t x, std::int32_t z, std::int32_t dx, std::int32_t dz, double g,
                      std::uint32_t parent);
    // First jump point from (x, z) going straight, as a position along the
    // row (dz == 0) or column, or -1 when the scan runs into a blocked cell.
    std::int32_t ScanRow(std::int32_t x, std::int32_t z, std::int32_t dx) const;
    std::int32_t ScanColumn(std::int32_t x, std::int32_t z, std::int32_t dz) const;
    bool Walkable(std::int32_t x, std::int32_t z) const {
        return (rows_[static_cast<std::size_t>(z) * rowWords_ + static_cast<std::size_t>(x >> 6)] >>
                (x & 63)) &
               1u;
    }
    // `dir` is the NavJumpTable slot of the last step into (x, z), or kStart.
    void Push(std::int32_t x, std::int32_t z, double g, std::uint32_t parent, std::uint8_t dir);
    void HeapPush(const HeapEntry& entry);
    HeapEntry HeapPop();
    void Reconstruct(std::uint32_t goal, PathResult& out) const;

    const NavLattice* lattice_;
    JumpMode mode_;
    NavJumpTable table_;
    std::uint64_t layoutRevision_ = ~std::uint64_t{0};
    std::vector<StateWord> states_;
    std::vector<double> g_;               // best g of open cells
    std::vector<std::uint32_t> parents_;  // parents of closed cells
    std::vector<HeapEntry> heap_;
    // Entries whose f equals that of the node being expanded: nothing can
    // come before them, so they skip the heap (taken last in, first out).
    std::vector<HeapEntry> level_;
    std::uint64_t levelF_ = 0;  // the f part (key >> 20) of the node being expanded
    std::uint32_t generation_ = 0;
    PathStats stats_;

    // Per-query copies of the lattice's layout.
    const std::uint64_t* rows_ = nullptr;
    const std::uint64_t* cols_ = nullptr;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t rowWords_ = 0;
    std::int32_t colWords_ = 0;
    std::int32_t goalX_ = 0;
    std::int32_t goalZ_ = 0;
};

}  // namespace engine

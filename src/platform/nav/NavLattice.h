#pragma once
// The one world-aligned cell lattice that all built navigation grids share.
//
// World <-> cell: cell (x, z) covers world [ox + x*s, ox + (x+1)*s) along x
// and [oz + z*s, oz + (z+1)*s) along z, where (ox, oz) is the origin's x and
// z and s the cell size. Heights are not the lattice's business: the world y
// of a cell centre is whatever the caller passes.
//
// Walkability is one bit per cell in a dense store over the bounding
// rectangle of the rectangles added so far, grown when a rectangle outside
// it is added. Cells outside every added rectangle are blocked and stay so.
// The store is kept twice, by rows and by columns, so that the planner can
// scan both directions 64 cells at a time.
//
// Connected regions (NavRegions) follow the walkability: cheap changes update
// them at once, other changes relabel them at the next region query, so a
// batch of changes costs one relabelling.
//
// Main thread only; queries are const but may relabel regions lazily.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavCell.h"
#include "platform/nav/NavRegions.h"

namespace engine {

class NavLattice {
  public:
    // Geometry of the dense store, for planners. It is padded by one blocked
    // cell on every side: store cell (lx, lz) is lattice cell
    // (originX + lx - 1, originZ + lz - 1); index = lz * width + lx.
    struct Layout {
        std::int32_t originX = 0;   // lattice x of the first real column (lx = 1)
        std::int32_t originZ = 0;   // lattice z of the first real row (lz = 1)
        std::int32_t width = 0;     // padded width (bounds width + 2), 0 when empty
        std::int32_t height = 0;    // padded height
        std::int32_t rowWords = 0;  // 64-bit words per row of RowBits()
        std::int32_t colWords = 0;  // 64-bit words per column of ColBits()
    };

    // The bounds may span at most this many cells along x and along z.
    static constexpr std::int32_t kMaxSpan = 65533;

    explicit NavLattice(float cellSize = 1.0f, const Vector3& origin = Vector3(0.0f));

    // --- world <-> cell -------------------------------------------------
    float CellSize() const { return cellSize_; }
    const Vector3& Origin() const { return origin_; }
    // The cell that contains the world point (its y is ignored).
    NavCell CellAt(const Vector3& world) const;
    // Centre of a cell at height y.
    Vector3 CellCenter(NavCell cell, float y = 0.0f) const;

    // --- building --------------------------------------------------------
    // Adds a rectangle whose walkability is walkable[(z - rect.z) * rect.width
    // + (x - rect.x)] != 0 (row-major, rows along z). Cells of the rectangle
    // take the new values even where an earlier rectangle covered them.
    // Adds nothing and returns false for an empty rectangle, a buffer of the
    // wrong size, or bounds that would span more than kMaxSpan cells.
    bool AddRect(const NavRect& rect, std::span<const std::uint8_t> walkable);
    // Same, asking isWalkable(NavCell) -> bool for every cell of the rectangle.
    template <class IsWalkable>
    requires std::predicate<IsWalkable&, NavCell>
    bool AddRect(const NavRect& rect, IsWalkable&& isWalkable) {
        if (!BeginRect(rect)) return false;
        for (std::int32_t z = rect.z; z < rect.EndZ(); ++z)
            for (std::int32_t x = rect.x; x < rect.EndX(); ++x)
                WriteCell(NavCell(x, z), static_cast<bool>(isWalkable(NavCell(x, z))));
        EndRect();
        return true;
    }
    // Sets one cell of an added rectangle. Returns false (and changes
    // nothing) for a cell outside every added rectangle.
    bool SetWalkable(NavCell cell, bool walkable);
    // Forgets every rectangle.
    void Clear();

    // --- queries ---------------------------------------------------------
    bool IsWalkable(NavCell cell) const {
        const std::int64_t i = StoreIndex(cell);
        return i >= 0 && Bit(rows_, RowWordIndex(cell), cell.x - layout_.originX + 1);
    }
    // Inside some added rectangle (walkable or not).
    bool IsCovered(NavCell cell) const {
        const std::int64_t i = StoreIndex(cell);
        return i >= 0 && Bit(covered_, RowWordIndex(cell), cell.x - layout_.originX + 1);
    }
    // Bounding rectangle of the added rectangles (empty before the first).
    NavRect Bounds() const { return bounds_; }
    std::size_t WalkableCount() const;

    // Region of a cell; 0 when blocked or outside. Cells with the same
    // non-zero region are connected by planner moves, others are not.
    std::uint32_t RegionOf(NavCell cell) const;
    bool Connected(NavCell a, NavCell b) const {
        const std::uint32_t ra = RegionOf(a);
        return ra != 0 && ra == RegionOf(b);
    }
    // Region labels by store index (see Layout), relabelled first if stale.
    const NavRegions& Regions() const;

    // The walkable cell nearest to `cell` (Euclidean distance of centres;
    // ties to the smaller z, then the smaller x) within Chebyshev distance
    // maxRadius, or none. `cell` itself when it is walkable. A non-zero
    // region keeps only cells of that region. Touches at most
    // (2 * maxRadius + 1)^2 cells, fewer when the lattice is smaller.
    std::optional<NavCell> NearestWalkable(NavCell cell, std::int32_t maxRadius,
                                           std::uint32_t region = 0) const;

    // --- for planners ------------------------------------------------------
    const Layout& GetLayout() const { return layout_; }
    // Walkability by rows: bit (lx & 63) of word [lz * rowWords + lx / 64].
    const std::uint64_t* RowBits() const { return rows_.data(); }
    // Walkability by columns: bit (lz & 63) of word [lx * colWords + lz / 64].
    const std::uint64_t* ColBits() const { return cols_.data(); }
    // Store index of a cell, or -1 outside the store.
    std::int64_t StoreIndex(NavCell cell) const {
        const std::int64_t lx = static_cast<std::int64_t>(cell.x) - layout_.originX + 1;
        const std::int64_t lz = static_cast<std::int64_t>(cell.z) - layout_.originZ + 1;
        if (lx < 0 || lz < 0 || lx >= layout_.width || lz >= layout_.height) return -1;
        return lz * layout_.width + lx;
    }
    NavCell CellOfIndex(std::size_t index) const {
        const auto w = static_cast<std::size_t>(layout_.width);
        return NavCell(static_cast<std::int32_t>(index % w) + layout_.originX - 1,
                       static_cast<std::int32_t>(index / w) + layout_.originZ - 1);
    }
    // Bumped by every change of walkability.
    std::uint64_t Revision() const { return revision_; }
    // Bumped whenever the store's geometry (Layout) changes.
    std::uint64_t LayoutRevision() const { return layoutRevision_; }

  private:
    static bool Bit(const std::vector<std::uint64_t>& bits, std::size_t word, std::int64_t lx) {
        return (bits[word + static_cast<std::size_t>(lx >> 6)] >> (lx & 63)) & 1u;
    }
    std::size_t RowWordIndex(NavCell cell) const {
        return static_cast<std::size_t>(cell.z - layout_.originZ + 1) *
               static_cast<std::size_t>(layout_.rowWords);
    }
    bool BeginRect(const NavRect& rect);  // grows the store, marks the rectangle covered
    void WriteCell(NavCell cell, bool walkable);
    void EndRect();
    void Relayout(const NavRect& bounds);
    void WriteBits(std::int32_t lx, std::int32_t lz, bool walkable);
    void UpdateRegionsFor(NavCell cell, bool walkable);

    float cellSize_;
    Vector3 origin_;
    NavRect bounds_;
    Layout layout_;
    std::vector<std::uint64_t> rows_;
    std::vector<std::uint64_t> cols_;
    std::vector<std::uint64_t> covered_;  // same layout as rows_
    std::uint64_t revision_ = 0;
    std::uint64_t layoutRevision_ = 0;

    mutable NavRegions regions_;
    mutable std::uint64_t regionsRevision_ = ~std::uint64_t{0};  // stale
};

}  // namespace engine

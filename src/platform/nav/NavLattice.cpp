/*
 * Stores walkability as two bit grids, one by rows and one by columns, beside a third that marks
 * which cells were ever added. Adding a rectangle runs in three steps: BeginRect grows the store
 * and marks coverage, WriteCell fills in the values, and EndRect bumps the revision. Region labels
 * count as current while regionsRevision_ equals revision_; a single-cell change tries to patch
 * them, and Regions() rebuilds them once the two differ. NearestWalkable searches outward over the
 * same bits and labels.
 */
#include "platform/nav/NavLattice.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace engine {

namespace {

std::int32_t FloorToCell(float value) {
    // Clamped so that far-away points give far-away (blocked) cells, not UB.
    constexpr double kLimit = 1 << 30;
    // Floor, not a plain cast, which rounds towards zero: -0.25 must give cell -1, not share cell
    // 0 with 0.25.
    const double f = std::floor(static_cast<double>(value));
    if (!(f > -kLimit)) return -(1 << 30);  // also NaN
    if (f > kLimit) return 1 << 30;
    return static_cast<std::int32_t>(f);
}

// The bounding rectangle of a and b, or nothing when it would span more
// than maxSpan cells (computed without overflow).
std::optional<NavRect> Union(const NavRect& a, const NavRect& b, std::int64_t maxSpan) {
    if (b.Empty()) return a;
    std::int64_t x0 = b.x, z0 = b.z;
    std::int64_t x1 = x0 + b.width, z1 = z0 + b.height;
    if (!a.Empty()) {
        x0 = std::min<std::int64_t>(x0, a.x);
        z0 = std::min<std::int64_t>(z0, a.z);
        x1 = std::max<std::int64_t>(x1, std::int64_t{a.x} + a.width);
        z1 = std::max<std::int64_t>(z1, std::int64_t{a.z} + a.height);
    }
    // Keep room for the padding and for cell coordinates of the border.
    if (x1 - x0 > maxSpan || z1 - z0 > maxSpan) return std::nullopt;
    // The margins keep originX - 1, the lattice x of the blocked border, and the exclusive end
    // coordinates inside 32 bits.
    if (x0 <= std::numeric_limits<std::int32_t>::min() + 1 ||
        z0 <= std::numeric_limits<std::int32_t>::min() + 1 ||
        x1 >= std::numeric_limits<std::int32_t>::max() - 1 ||
        z1 >= std::numeric_limits<std::int32_t>::max() - 1)
        return std::nullopt;
    return NavRect{static_cast<std::int32_t>(x0), static_cast<std::int32_t>(z0),
                   static_cast<std::int32_t>(x1 - x0), static_cast<std::int32_t>(z1 - z0)};
}

// `word` is the index of the row's or column's first word and `pos` the bit within it, so pos 70
// lands in word + 1, bit 6. Neither is range-checked.
void SetBit(std::vector<std::uint64_t>& bits, std::size_t word, std::int32_t pos, bool on) {
    std::uint64_t& w = bits[word + static_cast<std::size_t>(pos >> 6)];
    const std::uint64_t mask = std::uint64_t{1} << (pos & 63);
    w = on ? (w | mask) : (w & ~mask);
}

}  // namespace

// A zero, negative or NaN cell size becomes 1, so CellAt never divides by zero.
NavLattice::NavLattice(float cellSize, const Vector3& origin)
    : cellSize_(cellSize > 0.0f ? cellSize : 1.0f), origin_(origin) {}

NavCell NavLattice::CellAt(const Vector3& world) const {
    return NavCell(FloorToCell((world.x - origin_.x) / cellSize_),
                   FloorToCell((world.z - origin_.z) / cellSize_));
}

Vector3 NavLattice::CellCenter(NavCell cell, float y) const {
    return Vector3(origin_.x + (static_cast<float>(cell.x) + 0.5f) * cellSize_, y,
                   origin_.z + (static_cast<float>(cell.z) + 0.5f) * cellSize_);
}

// The new bounds must contain the old ones, as the union made in BeginRect does; otherwise the
// shifted positions below would fall outside the new arrays.
void NavLattice::Relayout(const NavRect& bounds) {
    Layout next;
    next.originX = bounds.x;
    next.originZ = bounds.z;
    // One blocked cell on each side. Bounds 64 cells wide give a width of 66, and so 2 words per
    // row.
    next.width = bounds.width + 2;
    next.height = bounds.height + 2;
    next.rowWords = (next.width + 63) / 64;
    next.colWords = (next.height + 63) / 64;

    std::vector<std::uint64_t> rows(static_cast<std::size_t>(next.height) * next.rowWords, 0);
    std::vector<std::uint64_t> cols(static_cast<std::size_t>(next.width) * next.colWords, 0);
    std::vector<std::uint64_t> covered(rows.size(), 0);

    // Copy the old store, cell by cell (growth is rare: once per grid built).
    if (!bounds_.Empty()) {
        // Shift from old to new store positions. If originX goes from 10 to 4, dx is 6 and old
        // column 1 becomes column 7; both stand for lattice x 10.
        const std::int32_t dx = layout_.originX - next.originX;
        const std::int32_t dz = layout_.originZ - next.originZ;
        for (std::int32_t lz = 1; lz + 1 < layout_.height; ++lz) {
            const std::size_t oldRow = static_cast<std::size_t>(lz) * layout_.rowWords;
            const std::int32_t nz = lz + dz;
            const std::size_t newRow = static_cast<std::size_t>(nz) * next.rowWords;
            for (std::int32_t lx = 1; lx + 1 < layout_.width; ++lx) {
                const std::int32_t nx = lx + dx;
                if (Bit(covered_, oldRow, lx)) SetBit(covered, newRow, nx, true);
                if (Bit(rows_, oldRow, lx)) {
                    SetBit(rows, newRow, nx, true);
                    SetBit(cols, static_cast<std::size_t>(nx) * next.colWords, nz, true);
                }
            }
        }
    }
    rows_ = std::move(rows);
    cols_ = std::move(cols);
    covered_ = std::move(covered);
    layout_ = next;
    bounds_ = bounds;
    ++layoutRevision_;
    // Labels are indexed by store position, which has just changed meaning, so they can't be
    // carried over.
    regionsRevision_ = ~std::uint64_t{0};
}

// Both failure exits come before the first write, so false leaves the lattice untouched. After
// true the caller must write every cell of the rectangle and call EndRect, or the revision won't
// show the change.
bool NavLattice::BeginRect(const NavRect& rect) {
    if (rect.Empty()) return false;
    const std::optional<NavRect> grown = Union(bounds_, rect, kMaxSpan);
    if (!grown) return false;
    if (*grown != bounds_) Relayout(*grown);
    for (std::int32_t z = rect.z; z < rect.EndZ(); ++z) {
        const std::size_t row = RowWordIndex(NavCell(rect.x, z));
        for (std::int32_t x = rect.x; x < rect.EndX(); ++x)
            SetBit(covered_, row, x - layout_.originX + 1, true);
    }
    return true;
}

// The two copies must change together, since planners read either one. The position must lie
// inside the store.
void NavLattice::WriteBits(std::int32_t lx, std::int32_t lz, bool walkable) {
    SetBit(rows_, static_cast<std::size_t>(lz) * layout_.rowWords, lx, walkable);
    SetBit(cols_, static_cast<std::size_t>(lx) * layout_.colWords, lz, walkable);
}

void NavLattice::WriteCell(NavCell cell, bool walkable) {
    WriteBits(cell.x - layout_.originX + 1, cell.z - layout_.originZ + 1, walkable);
}

void NavLattice::EndRect() {
    ++revision_;  // regions are relabelled at the next region query
}

// The size is checked before BeginRect so that a wrong buffer can't grow the store. Both factors
// are widened first because the product of two allowed spans can exceed 32 bits.
bool NavLattice::AddRect(const NavRect& rect, std::span<const std::uint8_t> walkable) {
    if (rect.Empty() || walkable.size() != static_cast<std::size_t>(rect.width) *
                                               static_cast<std::size_t>(rect.height))
        return false;
    if (!BeginRect(rect)) return false;
    std::size_t i = 0;
    for (std::int32_t z = rect.z; z < rect.EndZ(); ++z)
        for (std::int32_t x = rect.x; x < rect.EndX(); ++x)
            WriteCell(NavCell(x, z), walkable[i++] != 0);
    EndRect();
    return true;
}

bool NavLattice::SetWalkable(NavCell cell, bool walkable) {
    if (!IsCovered(cell)) return false;
    // Returning before the revision bump keeps everything derived from this revision current.
    if (IsWalkable(cell) == walkable) return true;
    // Must be read before the bump below, after which the two always differ. Labels that were
    // already stale are left for the full rebuild.
    const bool regionsCurrent = regionsRevision_ == revision_;
    WriteCell(cell, walkable);
    ++revision_;
    if (regionsCurrent) UpdateRegionsFor(cell, walkable);
    return true;
}

// Keeps the labels current for changes that cannot merge or split regions;
// leaves them stale (relabelled at the next query) otherwise.
void NavLattice::UpdateRegionsFor(NavCell cell, bool walkable) {
    const auto index = static_cast<std::size_t>(StoreIndex(cell));
    const auto w = static_cast<std::size_t>(layout_.width);
    // In range without checks: a covered cell lies inside the bounds, and the border surrounds
    // those.
    const std::size_t neighbours[4] = {index - 1, index + 1, index - w, index + w};
    std::uint32_t label = 0;
    int walkableNeighbours = 0;
    bool several = false;
    for (std::size_t n : neighbours) {
        const std::uint32_t l = regions_.At(n);
        if (l == 0) continue;
        ++walkableNeighbours;
        if (label != 0 && l != label) several = true;
        label = l;
    }
    if (walkable) {
        if (several) return;  // joins regions: relabel
        // A lone cell starts a region of its own; next to a single region it takes that label.
        regions_.Set(index, label != 0 ? label : regions_.NewLabel());
    } else {
        // With at most one free neighbour no route can lead through the cell, so blocking it
        // splits nothing.
        if (walkableNeighbours > 1) return;  // may split a region: relabel
        regions_.Set(index, 0);
    }
    // Reached only when the patch was complete; the early returns skip it, which leaves the labels
    // stale.
    regionsRevision_ = revision_;
}

// The revisions move on instead of restarting at 0, so a table built earlier can't match by
// accident. The empty labels already fit the empty store, hence the last assignment.
void NavLattice::Clear() {
    bounds_ = NavRect{};
    layout_ = Layout{};
    rows_.clear();
    cols_.clear();
    covered_.clear();
    regions_.Clear();
    ++revision_;
    ++layoutRevision_;
    regionsRevision_ = revision_;
}

std::size_t NavLattice::WalkableCount() const {
    std::size_t n = 0;
    for (std::uint64_t w : rows_) n += static_cast<std::size_t>(std::popcount(w));
    return n;
}

const NavRegions& NavLattice::Regions() const {
    if (regionsRevision_ != revision_) {
        regions_.Rebuild(rows_.data(), layout_.width, layout_.height, layout_.rowWords);
        regionsRevision_ = revision_;
    }
    return regions_;
}

std::uint32_t NavLattice::RegionOf(NavCell cell) const {
    // Checked first so that a cell outside the store doesn't trigger a relabelling.
    const std::int64_t i = StoreIndex(cell);
    if (i < 0) return 0;
    return Regions().At(static_cast<std::size_t>(i));
}

std::optional<NavCell> NavLattice::NearestWalkable(NavCell cell, std::int32_t maxRadius,
                                                   std::uint32_t region) const {
    if (bounds_.Empty() || maxRadius < 0) return std::nullopt;
    const NavRegions* regions = region != 0 ? &Regions() : nullptr;
    auto accept = [&](NavCell c) {
        if (!IsWalkable(c)) return false;
        return regions == nullptr || regions->At(static_cast<std::size_t>(StoreIndex(c))) == region;
    };

    // Rings of growing Chebyshev radius, clipped to the bounds. A cell of
    // ring r is at least r away, so the search ends once r*r exceeds the best
    // squared distance found.
    const std::int64_t bx0 = bounds_.x, bz0 = bounds_.z;
    const std::int64_t bx1 = bounds_.EndX() - 1, bz1 = bounds_.EndZ() - 1;
    const std::int64_t cx = cell.x, cz = cell.z;
    // Chebyshev distance from the cell to the bounds. Smaller rings miss the bounds entirely, so a
    // cell 5 columns to the left starts at ring 5; beyond maxRadius the loop doesn't run.
    const std::int64_t outside =
        std::max({bx0 - cx, cx - bx1, bz0 - cz, cz - bz1, std::int64_t{0}});

    std::optional<NavCell> best;
    std::int64_t bestD2 = std::numeric_limits<std::int64_t>::max();
    auto consider = [&](std::int64_t x, std::int64_t z) {
        const NavCell c(static_cast<std::int32_t>(x), static_cast<std::int32_t>(z));
        const std::int64_t d2 = (x - cx) * (x - cx) + (z - cz) * (z - cz);
        if (d2 > bestD2) return;
        // `best` is set whenever the distances are equal, because bestD2 starts at a value no
        // candidate reaches.
        if (d2 == bestD2 && (z > best->z || (z == best->z && x > best->x))) return;
        if (!accept(c)) return;
        best = c;
        bestD2 = d2;
    };
    for (std::int64_t r = outside; r <= maxRadius; ++r) {
        // A find at offset (3, 3) has squared distance 18, so ring 4 (16) may still beat it but
        // ring 5 (25) can't. Equality goes on because a tie may win on z or x.
        if (best && r * r > bestD2) break;
        if (r == 0) {
            consider(cx, cz);
            continue;
        }
        const std::int64_t x0 = std::max(cx - r, bx0), x1 = std::min(cx + r, bx1);
        // The columns leave out the corners, which the two rows already visit.
        const std::int64_t z0 = std::max(cz - r + 1, bz0), z1 = std::min(cz + r - 1, bz1);
        // One comparison per side is enough: r is at least `outside`, so this row can't lie past
        // the opposite edge.
        if (cz - r >= bz0)
            for (std::int64_t x = x0; x <= x1; ++x) consider(x, cz - r);
        if (cz + r <= bz1)
            for (std::int64_t x = x0; x <= x1; ++x) consider(x, cz + r);
        if (cx - r >= bx0)
            for (std::int64_t z = z0; z <= z1; ++z) consider(cx - r, z);
        if (cx + r <= bx1)
            for (std::int64_t z = z0; z <= z1; ++z) consider(cx + r, z);
    }
    return best;
}

}  // namespace engine

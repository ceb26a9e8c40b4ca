#include "platform/nav/PathPlanner.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace engine {

namespace {

constexpr double kSqrt2 = 1.41421356237309504880;

constexpr std::int32_t Sign(std::int32_t v) {
    return (v > 0) - (v < 0);
}

double Octile(std::int32_t dx, std::int32_t dz) {
    const std::int32_t ax = std::abs(dx);
    const std::int32_t az = std::abs(dz);
    const std::int32_t lo = std::min(ax, az);
    const std::int32_t hi = std::max(ax, az);
    return static_cast<double>(hi - lo) + kSqrt2 * static_cast<double>(lo);
}

// Open-list order as one integer: f in units of 2^-24 cells in the high 44
// bits, then the larger g first (in 1/4 cells, saturated) in 16 bits, then
// 4 bits that carry the direction of the last step (no part of the order).
// Exact for A*: f is always a + b*sqrt(2) with integers a and b, and two
// such values that differ at all differ by more than 1/(3|b|) (above 2^-21
// for any f below 2^20 cells), well above the 2^-24 quantum, while the
// rounding error of f is a few ulps per turning point (below 1e-9 for a
// thousand of them on a path of a thousand cells). Ties only decide the
// order among equal f. Valid for f below 2^20 cells.
std::uint64_t HeapKey(double f, double g, std::uint8_t dir) {
    constexpr double kFScale = 16777216.0;  // 2^24
    constexpr std::uint64_t kTieMax = (std::uint64_t{1} << 16) - 1;
    const auto fq = static_cast<std::uint64_t>(f * kFScale + 0.5);
    const double gq = g * 4.0;
    const std::uint64_t tie =
        gq >= static_cast<double>(kTieMax) ? 0 : kTieMax - static_cast<std::uint64_t>(gq);
    return (fq << 20) | (tie << 4) | dir;
}

constexpr std::uint8_t kStart = 8;                               // direction code of the start node
constexpr std::int8_t kSlotDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};  // by NavJumpTable slot
constexpr std::int8_t kSlotDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};

// One straight jump along a bitmap line (a row of the row bitmap or a column
// of the column bitmap). `line` is the line walked, `sideA`/`sideB` the lines
// on either side of it, `words` their length in words, `pos` the start
// position, `dir` +1 or -1 and `goalPos` the goal's position when the goal is
// on this line (else -1).
//
// A cell ahead is a jump point when a side cell next to it is free while the
// side cell next to the cell before it is blocked: the diagonal that would
// reach that side cell without this line is then a cut corner, so optimal
// paths to it may have to turn here (the no-corner-cutting pruning rule).
// The scan stops at the first jump point or blocked cell, 64 cells a step.
std::int32_t ScanLine(const std::uint64_t* line, const std::uint64_t* sideA,
                      const std::uint64_t* sideB, std::int32_t words, std::int32_t pos,
                      std::int32_t dir, std::int32_t goalPos) {
    std::int32_t stop;
    if (dir > 0) {
        const std::int32_t p = pos + 1;
        std::int32_t k = p >> 6;
        std::uint64_t mask = ~std::uint64_t{0} << (p & 63);
        std::uint64_t carryA = k > 0 ? sideA[k - 1] >> 63 : 0;
        std::uint64_t carryB = k > 0 ? sideB[k - 1] >> 63 : 0;
        for (;;) {
            const std::uint64_t a = sideA[k];
            const std::uint64_t b = sideB[k];
            // bit i of (a << 1 | carry) is the side cell behind cell i
            const std::uint64_t forced = (a & ~((a << 1) | carryA)) | (b & ~((b << 1) | carryB));
            const std::uint64_t hit = (~line[k] | forced) & mask;
            if (hit != 0) {
                stop = k * 64 + std::countr_zero(hit);
                break;
            }
            carryA = a >> 63;
            carryB = b >> 63;
            mask = ~std::uint64_t{0};
            ++k;  // the blocked border ends every line, so k stays in range
        }
        if (goalPos > pos && goalPos <= stop) return goalPos;
    } else {
        const std::int32_t p = pos - 1;
        std::int32_t k = p >> 6;
        std::uint64_t mask = ~std::uint64_t{0} >> (63 - (p & 63));
        std::uint64_t carryA = k + 1 < words ? sideA[k + 1] << 63 : 0;
        std::uint64_t carryB = k + 1 < words ? sideB[k + 1] << 63 : 0;
        for (;;) {
            const std::uint64_t a = sideA[k];
            const std::uint64_t b = sideB[k];
            const std::uint64_t forced = (a & ~((a >> 1) | carryA)) | (b & ~((b >> 1) | carryB));
            const std::uint64_t hit = (~line[k] | forced) & mask;
            if (hit != 0) {
                stop = k * 64 + 63 - std::countl_zero(hit);
                break;
            }
            carryA = a << 63;
            carryB = b << 63;
            mask = ~std::uint64_t{0};
            --k;
        }
        if (goalPos >= 0 && goalPos < pos && goalPos >= stop) return goalPos;
    }
    const bool free = (line[stop >> 6] >> (stop & 63)) & 1u;
    return free ? stop : -1;
}

}  // namespace

const char* ToString(PathStatus status) {
    switch (status) {
        case PathStatus::Found:
            return "Found";
        case PathStatus::NoRoute:
            return "NoRoute";
        case PathStatus::StartBlocked:
            return "StartBlocked";
        case PathStatus::GoalBlocked:
            return "GoalBlocked";
    }
    return "?";
}

double PathPlanner::OctileDistance(NavCell a, NavCell b) {
    return Octile(b.x - a.x, b.z - a.z);
}

double PathPlanner::PathLength(std::span<const NavCell> cells) {
    double length = 0.0;
    for (std::size_t i = 1; i < cells.size(); ++i) length += OctileDistance(cells[i - 1], cells[i]);
    return length;
}

PathStatus PathPlanner::FindPath(const PathRequest& request, PathResult& out) {
    const NavLattice& lattice = *lattice_;
    out.cells.clear();
    out.length = 0.0;
    out.stats = PathStats{};
    NavCell start = request.start;
    NavCell goal = request.goal;
    out.start = start;
    out.goal = goal;

    if (!lattice.IsWalkable(start)) {
        std::optional<NavCell> snapped;
        if (request.snapRadius > 0) snapped = lattice.NearestWalkable(start, request.snapRadius);
        if (!snapped) return out.status = PathStatus::StartBlocked;
        start = *snapped;
        out.start = start;
    }
    const std::uint32_t region = lattice.RegionOf(start);
    if (!lattice.IsWalkable(goal)) {
        std::optional<NavCell> snapped;
        if (request.snapRadius > 0)
            snapped = lattice.NearestWalkable(goal, request.snapRadius, region);
        if (!snapped) return out.status = PathStatus::GoalBlocked;
        goal = *snapped;
        out.goal = goal;
    }
    if (lattice.RegionOf(goal) != region) return out.status = PathStatus::NoRoute;
    if (start == goal) {
        out.cells.push_back(start);
        return out.status = PathStatus::Found;
    }

    const bool tables = Prepare();
    stats_ = PathStats{};
    const auto startIndex = static_cast<std::uint32_t>(lattice.StoreIndex(start));
    const auto goalIndex = static_cast<std::uint32_t>(lattice.StoreIndex(goal));
    double length = 0.0;
    const bool found = tables ? Search<true>(startIndex, goalIndex, length)
                              : Search<false>(startIndex, goalIndex, length);
    out.stats = stats_;
    // Regions promise a route; a failed search would be a bug, reported as no route.
    if (!found) return out.status = PathStatus::NoRoute;
    Reconstruct(goalIndex, out);
    out.length = length;
    return out.status = PathStatus::Found;
}

bool PathPlanner::Prepare() {
    const NavLattice& lattice = *lattice_;
    const NavLattice::Layout& layout = lattice.GetLayout();
    if (mode_ == JumpMode::Tables && (table_.Revision() != lattice.Revision() ||
                                      table_.LayoutRevision() != lattice.LayoutRevision()))
        table_.Build(lattice);
    if (layoutRevision_ != lattice.LayoutRevision()) {
        layoutRevision_ = lattice.LayoutRevision();
        const std::size_t cells =
            static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height);
        states_.assign(cells / 64 + 1, StateWord{0, 0, 0});
        g_.assign(cells, 0.0);
        parents_.assign(cells, 0);
        generation_ = 0;
    }
    if (++generation_ == 0) {  // wrapped: forget every flag once
        for (StateWord& word : states_) word.generation = 0;
        generation_ = 1;
    }
    rows_ = lattice.RowBits();
    cols_ = lattice.ColBits();
    width_ = layout.width;
    height_ = layout.height;
    rowWords_ = layout.rowWords;
    colWords_ = layout.colWords;
    heap_.clear();
    level_.clear();
    levelF_ = ~std::uint64_t{0};
    return mode_ == JumpMode::Tables;
}

template <bool kTables>
bool PathPlanner::Search(std::uint32_t start, std::uint32_t goal, double& length) {
    const auto w = static_cast<std::uint32_t>(width_);
    goalX_ = static_cast<std::int32_t>(goal % w);
    goalZ_ = static_cast<std::int32_t>(goal / w);
    Push(static_cast<std::int32_t>(start % w), static_cast<std::int32_t>(start / w), 0.0, start,
         kStart);
    while (!heap_.empty() || !level_.empty()) {
        HeapEntry entry;
        if (!level_.empty()) {
            entry = level_.back();
            level_.pop_back();
        } else {
            entry = HeapPop();
            levelF_ = entry.key >> 20;
        }
        const std::uint32_t index = static_cast<std::uint32_t>(entry.z) * w + entry.x;
        StateWord& state = states_[index >> 6];  // pushed this query: current
        const std::uint64_t bit = std::uint64_t{1} << (index & 63);
        if (state.closed & bit) continue;  // a stale copy of a closed node
        state.closed |= bit;
        parents_[index] = entry.parent;
        ++stats_.expanded;
        if (index == goal) {
            length = entry.g;
            return true;
        }
        Expand<kTables>(entry);
    }
    return false;
}

template <bool kTables>
void PathPlanner::Expand(const HeapEntry& entry) {
    const std::int32_t x = entry.x;
    const std::int32_t z = entry.z;
    const std::uint32_t index = static_cast<std::uint32_t>(z) * static_cast<std::uint32_t>(width_) +
                                static_cast<std::uint32_t>(x);
    const double g = entry.g;
    const auto dir = static_cast<std::uint8_t>(entry.key & 15u);
    if (dir == kStart) {  // every direction
        for (std::int32_t d = -1; d <= 1; d += 2) {
            JumpStraight<kTables>(x, z, d, 0, g, index);
            JumpStraight<kTables>(x, z, 0, d, g, index);
            JumpDiagonal<kTables>(x, z, d, -1, g, index);
            JumpDiagonal<kTables>(x, z, d, 1, g, index);
        }
        return;
    }
    // The direction of the last step into this node (the path from the
    // parent runs diagonal first, then straight).
    const std::int32_t dx = kSlotDx[dir];
    const std::int32_t dz = kSlotDz[dir];

    if (dx != 0 && dz != 0) {  // natural successors of a diagonal step
        JumpStraight<kTables>(x, z, dx, 0, g, index);
        JumpStraight<kTables>(x, z, 0, dz, g, index);
        JumpDiagonal<kTables>(x, z, dx, dz, g, index);
    } else if (dx != 0) {
        JumpStraight<kTables>(x, z, dx, 0, g, index);
        for (std::int32_t s = -1; s <= 1; s += 2) {
            if (Walkable(x, z + s) && !Walkable(x - dx, z + s)) {  // forced
                JumpStraight<kTables>(x, z, 0, s, g, index);
                JumpDiagonal<kTables>(x, z, dx, s, g, index);
            }
        }
    } else {
        JumpStraight<kTables>(x, z, 0, dz, g, index);
        for (std::int32_t s = -1; s <= 1; s += 2) {
            if (Walkable(x + s, z) && !Walkable(x + s, z - dz)) {  // forced
                JumpStraight<kTables>(x, z, s, 0, g, index);
                JumpDiagonal<kTables>(x, z, s, dz, g, index);
            }
        }
    }
}

std::int32_t PathPlanner::ScanRow(std::int32_t x, std::int32_t z, std::int32_t dx) const {
    const std::size_t rw = static_cast<std::size_t>(rowWords_);
    const std::uint64_t* line = rows_ + static_cast<std::size_t>(z) * rw;
    return ScanLine(line, line - rw, line + rw, rowWords_, x, dx, z == goalZ_ ? goalX_ : -1);
}

std::int32_t PathPlanner::ScanColumn(std::int32_t x, std::int32_t z, std::int32_t dz) const {
    const std::size_t cw = static_cast<std::size_t>(colWords_);
    const std::uint64_t* line = cols_ + static_cast<std::size_t>(x) * cw;
    return ScanLine(line, line - cw, line + cw, colWords_, z, dz, x == goalX_ ? goalZ_ : -1);
}

template <bool kTables>
[[gnu::always_inline]] inline void PathPlanner::JumpStraight(std::int32_t x, std::int32_t z,
                                                             std::int32_t dx, std::int32_t dz,
                                                             double g, std::uint32_t parent) {
    if constexpr (kTables) {
        const std::uint8_t slot = NavJumpTable::Slot(dx, dz);
        // Cells to the goal when it is ahead on this line, else 0.
        const std::int32_t toGoal =
            dz == 0 ? (z == goalZ_ ? (goalX_ - x) * dx : 0) : (x == goalX_ ? (goalZ_ - z) * dz : 0);
        const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(dz) * width_ + dx;
        std::ptrdiff_t index = static_cast<std::ptrdiff_t>(z) * width_ + x;
        std::int32_t done = 0;  // cells passed in earlier look-ups
        for (;;) {
            const std::int32_t v = table_.At(static_cast<std::size_t>(index))[slot];
            const bool more = v == NavJumpTable::kContinue;
            const std::int32_t reach = more ? NavJumpTable::kContinueStep : (v > 0 ? v : -v);
            // The goal stops the jump when it comes first on the line.
            if (toGoal > done && toGoal <= done + reach) {
                Push(goalX_, goalZ_, g + toGoal, parent, slot);
                return;
            }
            if (!more) {
                if (v > 0)
                    Push(x + dx * (done + v), z + dz * (done + v), g + (done + v), parent, slot);
                return;
            }
            done += NavJumpTable::kContinueStep;
            index += step * NavJumpTable::kContinueStep;
        }
    } else if (dz == 0) {
        const std::int32_t jx = ScanRow(x, z, dx);
        if (jx >= 0) Push(jx, z, g + std::abs(jx - x), parent, NavJumpTable::Slot(dx, 0));
    } else {
        const std::int32_t jz = ScanColumn(x, z, dz);
        if (jz >= 0) Push(x, jz, g + std::abs(jz - z), parent, NavJumpTable::Slot(0, dz));
    }
}

// Diagonal steps have no forced neighbours without corner cutting: a blocked
// side cell stops the diagonal instead. Each cell passed sends its straight
// jump points to the open list with `parent` as their parent, as if the cell
// had been expanded on the spot.
template <bool kTables>
void PathPlanner::JumpDiagonal(std::int32_t x, std::int32_t z, std::int32_t dx, std::int32_t dz,
                               double g, std::uint32_t parent) {
    if constexpr (kTables) {
        // The tables skip to the cells that have straight jump points. Of the
        // cells skipped, only one can see the goal: the one in the goal's row
        // or column, when the goal lies ahead of the diagonal.
        const std::int32_t x0 = x, z0 = z;
        const std::size_t w = static_cast<std::size_t>(width_);
        const std::uint8_t slot = NavJumpTable::Slot(dx, dz);
        const std::int32_t gdx = (goalX_ - x0) * dx;
        const std::int32_t gdz = (goalZ_ - z0) * dz;
        std::int32_t goalStep = (gdx >= 1 && gdz >= 1) ? std::min(gdx, gdz) : 0;
        std::int32_t steps = 0;
        for (;;) {
            const std::int32_t v =
                table_.At(static_cast<std::size_t>(z) * w + static_cast<std::size_t>(x))[slot];
            const bool more = v == NavJumpTable::kContinue;
            const std::int32_t reach = more ? NavJumpTable::kContinueStep : (v > 0 ? v : -v);
            if (goalStep > steps) {
                const std::int32_t k = goalStep - steps;
                if (k <= reach && (v <= 0 || k < v)) {
                    // That cell lies before the next jump cell: it has no jump
                    // points, so only the goal can stop its straight jump.
                    const std::int32_t cx = x0 + dx * goalStep, cz = z0 + dz * goalStep;
                    const double gm = g + kSqrt2 * goalStep;
                    if (cx == goalX_ && cz == goalZ_) {
                        Push(goalX_, goalZ_, gm, parent, slot);
                        return;
                    }
                    if (gdz == goalStep)
                        JumpStraight<true>(cx, cz, dx, 0, gm, parent);  // goal in its row
                    else
                        JumpStraight<true>(cx, cz, 0, dz, gm, parent);  // in its column
                    goalStep = 0;
                }
            }
            if (v <= 0 && !more) return;
            steps += more ? NavJumpTable::kContinueStep : v;
            x = x0 + dx * steps;
            z = z0 + dz * steps;
            if (more) continue;
            const double gHere = g + kSqrt2 * steps;
            if (x == goalX_ && z == goalZ_) {
                Push(x, z, gHere, parent, slot);
                return;
            }
            JumpStraight<true>(x, z, dx, 0, gHere, parent);
            JumpStraight<true>(x, z, 0, dz, gHere, parent);
        }
    } else {
        for (std::int32_t steps = 1;; ++steps) {
            if (!Walkable(x + dx, z) || !Walkable(x, z + dz) || !Walkable(x + dx, z + dz)) return;
            x += dx;
            z += dz;
            const double gHere = g + kSqrt2 * steps;
            if (x == goalX_ && z == goalZ_) {
                Push(x, z, gHere, parent, NavJumpTable::Slot(dx, dz));
                return;
            }
            const std::int32_t jx = ScanRow(x, z, dx);
            if (jx >= 0) Push(jx, z, gHere + std::abs(jx - x), parent, NavJumpTable::Slot(dx, 0));
            const std::int32_t jz = ScanColumn(x, z, dz);
            if (jz >= 0) Push(x, jz, gHere + std::abs(jz - z), parent, NavJumpTable::Slot(0, dz));
        }
    }
}

void PathPlanner::Push(std::int32_t x, std::int32_t z, double g, std::uint32_t parent,
                       std::uint8_t dir) {
    const std::uint32_t index = static_cast<std::uint32_t>(z) * static_cast<std::uint32_t>(width_) +
                                static_cast<std::uint32_t>(x);
    StateWord& state = states_[index >> 6];
    if (state.generation != generation_) {
        state.generation = generation_;
        state.open = 0;
        state.closed = 0;
    }
    const std::uint64_t bit = std::uint64_t{1} << (index & 63);
    if (state.closed & bit) return;
    double& best = g_[index];
    if (state.open & bit) {
        if (!(g < best)) return;  // no better
    } else {
        state.open |= bit;
    }
    best = g;
    if (!table_.Empty()) __builtin_prefetch(&table_.At(index));
    const HeapEntry entry{HeapKey(g + Octile(x - goalX_, z - goalZ_), g, dir), g, parent,
                          static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(z)};
    if ((entry.key >> 20) == levelF_)
        level_.push_back(entry);
    else
        HeapPush(entry);
    ++stats_.generated;
}

void PathPlanner::HeapPush(const HeapEntry& entry) {
    heap_.push_back(entry);
    std::size_t pos = heap_.size() - 1;
    while (pos > 0) {
        const std::size_t up = (pos - 1) / 2;
        if (heap_[up].key <= entry.key) break;
        heap_[pos] = heap_[up];
        pos = up;
    }
    heap_[pos] = entry;
}

PathPlanner::HeapEntry PathPlanner::HeapPop() {
    const HeapEntry top = heap_.front();
    const HeapEntry last = heap_.back();
    heap_.pop_back();
    const std::size_t size = heap_.size();
    if (size == 0) return top;
    // Bottom-up: move the hole down along the smaller children to a leaf
    // (one branch-free comparison a level), then sift `last` up from there.
    std::size_t pos = 0;
    std::size_t child = 1;
    while (child + 1 < size) {
        child += heap_[child + 1].key < heap_[child].key ? 1 : 0;
        heap_[pos] = heap_[child];
        pos = child;
        child = 2 * pos + 1;
    }
    if (child < size) {
        heap_[pos] = heap_[child];
        pos = child;
    }
    while (pos > 0) {
        const std::size_t up = (pos - 1) / 2;
        if (heap_[up].key <= last.key) break;
        heap_[pos] = heap_[up];
        pos = up;
    }
    heap_[pos] = last;
    return top;
}

void PathPlanner::Reconstruct(std::uint32_t goal, PathResult& out) const {
    const NavLattice& lattice = *lattice_;
    std::vector<NavCell>& cells = out.cells;
    cells.clear();
    std::uint32_t index = goal;
    for (;;) {
        const NavCell c = lattice.CellOfIndex(index);
        cells.push_back(c);
        const std::uint32_t parent = parents_[index];
        if (parent == index) break;
        const NavCell p = lattice.CellOfIndex(parent);
        const std::int32_t dx = c.x - p.x;
        const std::int32_t dz = c.z - p.z;
        const std::int32_t adx = std::abs(dx);
        const std::int32_t adz = std::abs(dz);
        if (dx != 0 && dz != 0 && adx != adz) {  // diagonal first, then straight
            const std::int32_t m = std::min(adx, adz);
            cells.push_back(NavCell(p.x + Sign(dx) * m, p.z + Sign(dz) * m));
        }
        index = parent;
    }
    std::reverse(cells.begin(), cells.end());

    // Keep only turning points: merge legs that go on in the same direction.
    auto direction = [](NavCell a, NavCell b) { return NavCell(Sign(b.x - a.x), Sign(b.z - a.z)); };
    std::size_t kept = 1;
    for (std::size_t i = 1; i < cells.size(); ++i) {
        if (kept >= 2 &&
            direction(cells[kept - 2], cells[kept - 1]) == direction(cells[kept - 1], cells[i]))
            cells[kept - 1] = cells[i];
        else
            cells[kept++] = cells[i];
    }
    cells.resize(kept);
}

}  // namespace engine

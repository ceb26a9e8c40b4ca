#include "platform/nav/NavJumpTable.h"

namespace engine {

void NavJumpTable::Clear() {
    cells_.clear();
    jumps_.clear();
    revision_ = ~std::uint64_t{0};
    layoutRevision_ = ~std::uint64_t{0};
}

void NavJumpTable::Build(const NavLattice& lattice) {
    const NavLattice::Layout& layout = lattice.GetLayout();
    const std::int32_t w = layout.width;
    const std::int32_t h = layout.height;
    cells_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Entry{});
    jumps_.assign(cells_.size(), 0);
    revision_ = lattice.Revision();
    layoutRevision_ = lattice.LayoutRevision();
    if (w == 0 || h == 0) return;

    const std::uint64_t* rows = lattice.RowBits();
    const auto rw = static_cast<std::size_t>(layout.rowWords);
    // Coordinates are store coordinates; the blocked border keeps every
    // neighbour read below inside the store.
    auto free = [&](std::int32_t x, std::int32_t z) -> bool {
        return (rows[static_cast<std::size_t>(z) * rw + static_cast<std::size_t>(x >> 6)] >>
                (x & 63)) &
               1u;
    };
    auto at = [&](std::int32_t x, std::int32_t z) -> Entry& {
        return cells_[static_cast<std::size_t>(z) * static_cast<std::size_t>(w) +
                      static_cast<std::size_t>(x)];
    };
    // Distance from a cell whose next cell ahead is free and not a stop,
    // saturated to kContinue ("no stop in the next kContinueStep, look again
    // there"), which holds for anything beyond the exact range.
    auto extend = [](std::int8_t next) -> std::int8_t {
        if (next > 0) return static_cast<std::int8_t>(next < kContinueStep ? next + 1 : kContinue);
        return static_cast<std::int8_t>(next > -kContinueStep ? next - 1 : kContinue);
    };

    // Whether a straight jump from a cell meets a jump point at all (bit per
    // straight direction), whatever the distance.
    auto index = [&](std::int32_t x, std::int32_t z) {
        return static_cast<std::size_t>(z) * static_cast<std::size_t>(w) +
               static_cast<std::size_t>(x);
    };
    auto HasJump = [&](std::int32_t x, std::int32_t z, std::uint8_t slot) -> bool {
        return (jumps_[index(x, z)] >> slot) & 1u;
    };
    auto MarkJump = [&](std::int32_t x, std::int32_t z, std::uint8_t slot) {
        jumps_[index(x, z)] = static_cast<std::uint8_t>(jumps_[index(x, z)] | (1u << slot));
    };

    // Straight directions. A cell p ahead is a jump point when a side cell
    // of p is free and the side cell next to the cell before p is blocked.
    for (std::int32_t z = 1; z + 1 < h; ++z) {
        for (std::int32_t x = w - 2; x >= 1; --x) {  // east: from the far end back
            if (!free(x, z)) continue;
            const std::int32_t p = x + 1;
            std::int8_t v = 0;
            if (free(p, z)) {
                const bool forced =
                    (free(p, z - 1) && !free(x, z - 1)) || (free(p, z + 1) && !free(x, z + 1));
                v = forced ? 1 : extend(at(p, z)[kEast]);
                if (forced || HasJump(p, z, kEast)) MarkJump(x, z, kEast);
            }
            at(x, z)[kEast] = v;
        }
        for (std::int32_t x = 1; x + 1 < w; ++x) {  // west
            if (!free(x, z)) continue;
            const std::int32_t p = x - 1;
            std::int8_t v = 0;
            if (free(p, z)) {
                const bool forced =
                    (free(p, z - 1) && !free(x, z - 1)) || (free(p, z + 1) && !free(x, z + 1));
                v = forced ? 1 : extend(at(p, z)[kWest]);
                if (forced || HasJump(p, z, kWest)) MarkJump(x, z, kWest);
            }
            at(x, z)[kWest] = v;
        }
    }
    for (std::int32_t z = h - 2; z >= 1; --z) {  // south (+z): from the far end back
        for (std::int32_t x = 1; x + 1 < w; ++x) {
            if (!free(x, z)) continue;
            const std::int32_t p = z + 1;
            std::int8_t v = 0;
            if (free(x, p)) {
                const bool forced =
                    (free(x - 1, p) && !free(x - 1, z)) || (free(x + 1, p) && !free(x + 1, z));
                v = forced ? 1 : extend(at(x, p)[kSouth]);
                if (forced || HasJump(x, p, kSouth)) MarkJump(x, z, kSouth);
            }
            at(x, z)[kSouth] = v;
        }
    }
    for (std::int32_t z = 1; z + 1 < h; ++z) {  // north (-z)
        for (std::int32_t x = 1; x + 1 < w; ++x) {
            if (!free(x, z)) continue;
            const std::int32_t p = z - 1;
            std::int8_t v = 0;
            if (free(x, p)) {
                const bool forced =
                    (free(x - 1, p) && !free(x - 1, z)) || (free(x + 1, p) && !free(x + 1, z));
                v = forced ? 1 : extend(at(x, p)[kNorth]);
                if (forced || HasJump(x, p, kNorth)) MarkJump(x, z, kNorth);
            }
            at(x, z)[kNorth] = v;
        }
    }

    // Diagonals, each from the far end of its lines back: a cell takes its
    // value from the cell one diagonal step ahead.
    for (std::int32_t dz = -1; dz <= 1; dz += 2) {
        for (std::int32_t dx = -1; dx <= 1; dx += 2) {
            const std::uint8_t slot = Slot(dx, dz);
            const std::uint8_t slotX = Slot(dx, 0);
            const std::uint8_t slotZ = Slot(0, dz);
            const std::int32_t zBegin = dz > 0 ? h - 2 : 1;
            const std::int32_t zEnd = dz > 0 ? 0 : h - 1;
            for (std::int32_t z = zBegin; z != zEnd; z -= dz) {
                for (std::int32_t x = 1; x + 1 < w; ++x) {
                    if (!free(x, z)) continue;
                    std::int8_t v = 0;
                    if (free(x + dx, z) && free(x, z + dz) && free(x + dx, z + dz)) {
                        const auto& next = at(x + dx, z + dz);
                        // A jump point at any distance makes a jump cell
                        // (the saturated distances do not tell).
                        v = (HasJump(x + dx, z + dz, slotX) || HasJump(x + dx, z + dz, slotZ))
                                ? 1
                                : extend(next[slot]);
                    }
                    at(x, z)[slot] = v;
                }
            }
        }
    }
}

}  // namespace engine

#pragma once
// Integer cell coordinates on the navigation lattice, and rectangles of them.
//
// The lattice lies in the world's ground plane: a cell's x runs along world
// +x and its z along world +z (see platform/math/Math.h for the axes). Cells
// are addressed the same way by every scene grid, so two grids that touch
// share cell coordinates along their common edge.
#include <cstdint>

namespace engine {

struct NavCell {
    std::int32_t x = 0;
    std::int32_t z = 0;

    constexpr NavCell() = default;
    constexpr NavCell(std::int32_t x_, std::int32_t z_) : x(x_), z(z_) {}
    constexpr bool operator==(const NavCell&) const = default;
};

// Cells [x, x + width) x [z, z + height). Empty when either size is <= 0.
struct NavRect {
    std::int32_t x = 0;
    std::int32_t z = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    constexpr bool Empty() const { return width <= 0 || height <= 0; }
    constexpr std::int32_t EndX() const { return x + width; }
    constexpr std::int32_t EndZ() const { return z + height; }
    constexpr bool Contains(NavCell c) const {
        return c.x >= x && c.x < x + width && c.z >= z && c.z < z + height;
    }
    constexpr bool operator==(const NavRect&) const = default;
};

}  // namespace engine

#pragma once
// Triangles on the CPU, ready to upload. Winding: for each triangle (a, b, c),
// cross(b - a, c - a) points out of the surface, the way the normals point.
// (On screen, with x right and y up and the view along +z, outward faces
// therefore run clockwise; the renderer culls accordingly.)
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace engine::gl {

struct Vertex {
    Vector3 position;
    Vector3 normal;  // unit length
    Vector2 uv;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle

    size_t triangleCount() const { return indices.size() / 3; }
    // Axis-aligned bounds of the vertices; both zero when empty.
    Vector3 boundsMin() const;
    Vector3 boundsMax() const;
};

}  // namespace engine::gl

/*
 * Finds the vertices' box by taking the smallest and largest value per axis, starting from the
 * first vertex so that the origin never widens it.
 */
#include "platform/render/gl/MeshData.h"

namespace engine::gl {

Vector3 MeshData::boundsMin() const {
    if (vertices.empty()) return math::kZero;
    Vector3 m = vertices.front().position;
    for (const Vertex& v : vertices) m = glm::min(m, v.position);
    return m;
}

Vector3 MeshData::boundsMax() const {
    if (vertices.empty()) return math::kZero;
    Vector3 m = vertices.front().position;
    for (const Vertex& v : vertices) m = glm::max(m, v.position);
    return m;
}

}  // namespace engine::gl

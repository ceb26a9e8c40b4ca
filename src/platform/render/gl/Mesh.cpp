/*
 * Checks triangle data on the CPU, then copies it into one vertex and one index buffer under a
 * vertex array. The GL names are made by the first Upload that passes the checks and reused by
 * later ones. Bind needs only the vertex array, which carries the attribute layout and the index
 * buffer binding.
 */
#include "platform/render/gl/Mesh.h"

#include <cstddef>
#include <string>

#include "platform/render/gl/GlApi.h"

namespace engine::gl {

// Zero names are skipped, so a mesh never uploaded ends without a GL call.
Mesh::~Mesh() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

Result<void> Mesh::Upload(const MeshData& data) {
    if (data.vertices.empty() || data.indices.empty() || data.indices.size() % 3 != 0) {
        return MakeError("mesh has no triangles");
    }
    // Checked before any GL call, so a rejected mesh leaves the earlier contents in place. With 4
    // vertices the highest valid index is 3.
    for (std::uint32_t i : data.indices) {
        if (i >= data.vertices.size()) {
            return MakeError("mesh index " + std::to_string(i) + " past its " +
                             std::to_string(data.vertices.size()) + " vertices");
        }
    }
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
    }
    // Bound first because the vertex array records the index buffer binding and attribute pointers
    // set below.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    // Unbound so that a later index buffer bind elsewhere does not replace the one recorded here.
    glBindVertexArray(0);
    indexCount_ = static_cast<int>(data.indices.size());
    boundsMin_ = data.boundsMin();
    boundsMax_ = data.boundsMax();
    return {};
}

void Mesh::Bind() const {
    glBindVertexArray(vao_);
}

}  // namespace engine::gl

#pragma once
// A mesh in GL buffers: vertex array with position (attribute 0), normal (1)
// and uv (2), indexed. A default-constructed mesh holds nothing and needs no
// context, so batching code can be tested without a display. Needs the
// context that uploaded it to be current when destroyed.
#include "platform/core/Result.h"
#include "platform/render/gl/MeshData.h"

namespace engine::gl {

class Mesh {
  public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Replaces the buffers' contents. Fails on an empty mesh or an index out
    // of range.
    Result<void> Upload(const MeshData& data);

    // Binds the vertex array; instance attributes (3 and up) are the
    // renderer's to point.
    void Bind() const;
    bool uploaded() const { return vao_ != 0; }
    int indexCount() const { return indexCount_; }
    int triangleCount() const { return indexCount_ / 3; }
    Vector3 boundsMin() const { return boundsMin_; }
    Vector3 boundsMax() const { return boundsMax_; }

  private:
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int indexCount_ = 0;
    Vector3 boundsMin_{0}, boundsMax_{0};
};

}  // namespace engine::gl

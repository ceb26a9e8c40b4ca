#pragma once
// What one frame draws in the world, gathered before any GL call: meshes
// with a model matrix, colour and texture, and camera-facing billboards for
// particles. BuildBatches() orders it so that every run of the same mesh and
// texture is one instanced draw: 100 identical zombies are one call.
//
// The list stores pointers: meshes and textures must outlive the frame that
// draws them. Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace engine::gl {

class Mesh;
class Texture;

enum class BlendMode {
    Opaque,  // depth-written, drawn first; an opaque item with alpha < 1 is drawn as Transparent
    Transparent,  // see-through, drawn after the opaque ones, far to near
    Additive,     // glows (flashes, flames), drawn with the see-through ones
};

struct DrawOptions {
    BlendMode blend = BlendMode::Opaque;
    float emissive = 0;          // 0 lit normally .. 1 shows its colour unlit
    bool castsShadow = true;     // opaque items only
    bool receivesShadow = true;  // false: the sun's shadows do not darken it
    bool twoSided = false;       // drawn from behind too (flat sprites, leaves)
    // See-through items draw in increasing order, far to near within one.
    int sortOrder = 0;
};

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Texture* texture = nullptr;  // null: untextured
    Matrix4 model{1};
    Color color;
    DrawOptions options;
    // The part of the texture mapped over the mesh's 0..1 uvs: x, y, width,
    // height (a sprite's cell of an atlas).
    Vector4 uvRect{0, 0, 1, 1};
};

struct Billboard {
    Vector3 position;
    Vector2 size{1, 1};         // world units
    float rotationDegrees = 0;  // about the view direction
    Color color;
    const Texture* texture = nullptr;          // null: a soft round dot
    BlendMode blend = BlendMode::Transparent;  // Opaque is drawn as Transparent
};

// A ribbon through points that always faces the camera: line renderers,
// trails and the debug overlay's paths and grids. Widths and colours go from
// the start values at the first point to the end values at the last.
struct LineStrip {
    size_t firstPoint = 0, pointCount = 0;     // into DrawList::linePoints()
    float startWidth = 0.1f, endWidth = 0.1f;  // world units
    Color startColor, endColor;
    BlendMode blend = BlendMode::Transparent;  // Opaque is drawn as Transparent
};

// A run of `count` entries of the ordered list from `first`, all drawn with
// one call.
struct DrawBatch {
    const Mesh* mesh = nullptr;  // null for billboards
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Opaque;
    bool castsShadow = false;
    bool twoSided = false;
    size_t first = 0, count = 0;
};

class DrawList {
  public:
    void Clear();
    void Submit(const Mesh& mesh, const Matrix4& model, const Color& color = Color::White(),
                const Texture* texture = nullptr, const DrawOptions& options = {});
    void Submit(const DrawItem& item) { items_.push_back(item); }
    void SubmitBillboard(const Billboard& billboard);
    // Fewer than two points draw nothing.
    void SubmitLine(const Vector3* points, size_t count, float startWidth, float endWidth,
                    const Color& startColor, const Color& endColor,
                    BlendMode blend = BlendMode::Transparent);

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<Billboard>& billboards() const { return billboards_; }
    const std::vector<LineStrip>& lines() const { return lines_; }
    const std::vector<Vector3>& linePoints() const { return linePoints_; }

    // Fills `order` with indices into items() and `batches` with runs of it:
    // opaque batches first, one per (mesh, texture, shadow and side switches)
    // in the order first submitted; then the see-through items by sort order
    // and from far to near as seen from `eye`, neighbours sharing mesh,
    // texture, blend and sides merged. With `shown` (one entry per item),
    // only the items whose entry is non-zero.
    void BuildBatches(const Vector3& eye, std::vector<size_t>& order,
                      std::vector<DrawBatch>& batches,
                      const std::vector<std::uint8_t>* shown = nullptr) const;
    // The same for billboards: all are see-through, far to near.
    void BuildBillboardBatches(const Vector3& eye, std::vector<size_t>& order,
                               std::vector<DrawBatch>& batches) const;

  private:
    std::vector<DrawItem> items_;
    std::vector<Billboard> billboards_;
    std::vector<LineStrip> lines_;
    std::vector<Vector3> linePoints_;
    // Working space of the batch builders, kept between frames so that a
    // steady scene sorts without touching the heap.
    struct SortEntry {
        int sortOrder;
        float distance;
        size_t index;
    };
    struct GroupKey {
        const Mesh* mesh;
        const Texture* texture;
        bool castsShadow, twoSided;
        bool operator==(const GroupKey&) const = default;
    };
    mutable std::vector<SortEntry> entries_;
    mutable std::vector<GroupKey> groupKeys_;
    mutable std::vector<size_t> groupOfItem_, groupStart_;
};

}  // namespace engine::gl

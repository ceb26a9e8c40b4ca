#pragma once
// Turns line strips into camera-facing triangles on the CPU: a strip's
// points are few (paths, trails), so building them here is cheaper than a
// geometry stage ES 3.0 does not have.
#include <vector>

#include "platform/render/gl/DrawList.h"

namespace engine::gl {

struct RibbonVertex {
    Vector3 position;
    Vector4 color;
};

// Appends two triangles per segment of `strip` (six vertices), widened
// across the view from `eye`. Zero-length segments keep the last good side.
void BuildRibbon(const LineStrip& strip, const std::vector<Vector3>& points, const Vector3& eye,
                 std::vector<RibbonVertex>& out);

}  // namespace engine::gl

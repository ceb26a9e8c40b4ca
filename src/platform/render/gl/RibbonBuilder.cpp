/*
 * Widens a strip into triangles by moving each point sideways, at right angles to both the strip's
 * direction and the line to the eye, then joining neighbouring points with two triangles.
 */
#include "platform/render/gl/RibbonBuilder.h"

namespace engine::gl {

void BuildRibbon(const LineStrip& strip, const std::vector<Vector3>& points, const Vector3& eye,
                 std::vector<RibbonVertex>& out) {
    const Vector3* p = points.data() + strip.firstPoint;
    const size_t n = strip.pointCount;
    // A lone point has no direction, and n - 1 below would be a division by zero.
    if (n < 2) return;
    // Each point's left and right edge, across both neighbouring segments.
    std::vector<Vector3> left(n), right(n);
    std::vector<Vector4> colour(n);
    Vector3 side = math::kRight;
    for (size_t i = 0; i < n; ++i) {
        // Inner points take the direction between their two neighbours, so adjoining segments
        // share an edge and leave no gap at a bend; end points use their one segment.
        Vector3 along = p[std::min(i + 1, n - 1)] - p[i > 0 ? i - 1 : 0];
        Vector3 s = glm::cross(along, eye - p[i]);
        if (math::SqrMagnitude(s) > 1e-12f) side = glm::normalize(s);
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        float half = 0.5f * math::Lerp(strip.startWidth, strip.endWidth, t);
        left[i] = p[i] - side * half;
        right[i] = p[i] + side * half;
        Color c = LerpColor(strip.startColor, strip.endColor, t);
        colour[i] = Vector4(c.r, c.g, c.b, c.a);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        out.push_back({left[i], colour[i]});
        out.push_back({right[i], colour[i]});
        out.push_back({right[i + 1], colour[i + 1]});
        out.push_back({left[i], colour[i]});
        out.push_back({right[i + 1], colour[i + 1]});
        out.push_back({left[i + 1], colour[i + 1]});
    }
}

}  // namespace engine::gl

#pragma once
// A line through points, drawn as a flat strip `width` world units wide
// that faces the camera, its colour going from startColor to endColor.
// Points are in world space, or in the transform's space when
// useWorldSpace is off.
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
  public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with points at the origin or drops the last points.
    void SetPositionCount(int count);
    // Out-of-range indices are programming errors.
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(const Color& c) { startColor = endColor = c; }
    // The points in world space.
    void GetWorldPositions(std::vector<Vector3>& out) const;
};

}  // namespace engine

#pragma once
// A path through a list of points, parametrised by distance along it, so a
// tween can move along it at an even speed. A Catmull-Rom curve passes
// through every point (uniform parametrisation; the end segments mirror
// their neighbours). Each segment is cut into `resolution` pieces whose arc
// lengths make a table; a distance is found in the table and then solved
// for on the curve itself, so positions lie on the curve, the points are
// met exactly, and equal distances are equal steps. A point repeated
// back to back is one point of the curve (both at the same distance),
// rather than a segment of no length that would make the curve loop.
#include <cstddef>
#include <span>
#include <vector>

#include "platform/math/Math.h"
#include "platform/tween/TweenParams.h"

namespace engine {

class PathCurve {
  public:
    // `points` has at least 1 entry (repeats allowed); resolution >= 1.
    void Build(std::span<const Vector3> points, PathType type, int resolution);

    float length() const { return sampleDistance_.empty() ? 0 : sampleDistance_.back(); }
    int pointCount() const { return static_cast<int>(curveIndex_.size()); }
    const Vector3& point(int i) const {
        return points_[static_cast<std::size_t>(curveIndex_[static_cast<std::size_t>(i)])];
    }
    // Distance along the path at which point `i` lies.
    float DistanceOfPoint(int i) const;
    // The point of the path `distance` along it (clamped to the path).
    Vector3 PointAtDistance(float distance) const;
    // The point at `u` in [0, 1] of curve segment `segment` (between the
    // segment-th and the next distinct point).
    Vector3 EvaluateSegment(int segment, float u) const;

  private:
    struct Controls {
        Vector3 p0, p1, p2, p3;
    };
    Controls ControlsOf(int segment) const;
    static Vector3 Evaluate(const Controls& c, PathType type, float u);
    static float Speed(const Controls& c, PathType type, float u);
    static float ArcLength(const Controls& c, PathType type, float u0, float u1);

    std::vector<Vector3> points_;        // distinct points, in order
    std::vector<int> curveIndex_;        // for each given point, its entry in points_
    std::vector<float> sampleDistance_;  // cumulative arc length at each piece's end, from 0
    PathType type_ = PathType::CatmullRom;
    int resolution_ = 1;
};

}  // namespace engine

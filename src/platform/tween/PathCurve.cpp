/*
 * Converts a distance along a list of points into a position. Build must run first: it merges
 * repeated points and sums the arc length of each piece into a cumulative table. PointAtDistance
 * searches that table for a piece, then refines the curve parameter inside it with the same
 * ArcLength integral that filled the table, so the two agree. Control points are worked out from
 * the stored points on each call rather than kept.
 */
#include "platform/tween/PathCurve.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

// Five-point Gauss-Legendre nodes and weights on [-1, 1]: exact enough for
// a cubic's speed over a short piece.
constexpr float kGaussNodes[5] = {0.0f, -0.5384693101f, 0.5384693101f, -0.9061798459f,
                                  0.9061798459f};
// The weights sum to 2, the width of [-1, 1], which is why ArcLength scales its sum by half the
// interval.
constexpr float kGaussWeights[5] = {0.5688888889f, 0.4786286705f, 0.4786286705f, 0.2369268851f,
                                    0.2369268851f};

constexpr int kNewtonSteps = 4;

}  // namespace

void PathCurve::Build(std::span<const Vector3> points, PathType type, int resolution) {
    assert(!points.empty() && resolution >= 1);
    points_.clear();
    curveIndex_.clear();
    for (const Vector3& p : points) {
        // Points within 1e-6 of the last kept one are merged, but still get an index: A, A, B
        // gives points_ {A, B} and curveIndex_ {0, 0, 1}.
        if (points_.empty() || math::SqrMagnitude(p - points_.back()) > 1e-12f)
            points_.push_back(p);
        curveIndex_.push_back(static_cast<int>(points_.size()) - 1);
    }
    type_ = type;
    // Straight segments need no pieces.
    resolution_ = type == PathType::Linear ? 1 : resolution;
    const int segments = static_cast<int>(points_.size()) - 1;
    sampleDistance_.clear();
    sampleDistance_.reserve(static_cast<std::size_t>(segments * resolution_ + 1));
    // The leading 0 puts the start of segment s at entry s * resolution_. A single point leaves
    // just this entry, so the length is 0.
    sampleDistance_.push_back(0);
    const float h = 1.0f / static_cast<float>(resolution_);
    for (int s = 0; s < segments; ++s) {
        const Controls c = ControlsOf(s);
        for (int j = 0; j < resolution_; ++j)
            sampleDistance_.push_back(sampleDistance_.back() +
                                      ArcLength(c, type_, j * h, (j + 1) * h));
    }
}

float PathCurve::DistanceOfPoint(int i) const {
    assert(i >= 0 && i < pointCount());
    // With resolution 4, the B of A, A, B has curve index 1 and reads entry 4, the end of the
    // first segment.
    return sampleDistance_[static_cast<std::size_t>(curveIndex_[static_cast<std::size_t>(i)] *
                                                    resolution_)];
}

PathCurve::Controls PathCurve::ControlsOf(int segment) const {
    const int last = static_cast<int>(points_.size()) - 1;
    auto at = [&](int i) { return points_[static_cast<std::size_t>(std::clamp(i, 0, last))]; };
    Controls c;
    c.p1 = at(segment);
    c.p2 = at(segment + 1);
    // Beyond the ends, mirror the neighbouring point so the curve leaves
    // the first point and reaches the last one heading along its segment.
    c.p0 = segment > 0 ? at(segment - 1) : 2.0f * c.p1 - c.p2;
    c.p3 = segment + 2 <= last ? at(segment + 2) : 2.0f * c.p2 - c.p1;
    return c;
}

Vector3 PathCurve::Evaluate(const Controls& c, PathType type, float u) {
    if (type == PathType::Linear) return c.p1 + (c.p2 - c.p1) * u;
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * c.p1) + (c.p2 - c.p0) * u +
                   (2.0f * c.p0 - 5.0f * c.p1 + 4.0f * c.p2 - c.p3) * u2 +
                   (3.0f * c.p1 - c.p0 - 3.0f * c.p2 + c.p3) * u3);
}

// Length of the derivative of Evaluate with respect to u; its terms must change together with the
// polynomial there.
float PathCurve::Speed(const Controls& c, PathType type, float u) {
    if (type == PathType::Linear) return math::Distance(c.p1, c.p2);
    const Vector3 d =
        0.5f * ((c.p2 - c.p0) + 2.0f * (2.0f * c.p0 - 5.0f * c.p1 + 4.0f * c.p2 - c.p3) * u +
                3.0f * (3.0f * c.p1 - c.p0 - 3.0f * c.p2 + c.p3) * u * u);
    return math::Magnitude(d);
}

float PathCurve::ArcLength(const Controls& c, PathType type, float u0, float u1) {
    const float half = 0.5f * (u1 - u0), mid = 0.5f * (u0 + u1);
    float sum = 0;
    for (int i = 0; i < 5; ++i)
        sum += kGaussWeights[i] * Speed(c, type, mid + half * kGaussNodes[i]);
    return sum * half;
}

Vector3 PathCurve::EvaluateSegment(int segment, float u) const {
    return Evaluate(ControlsOf(segment), type_, u);
}

Vector3 PathCurve::PointAtDistance(float distance) const {
    if (distance <= 0) return points_.front();
    if (distance >= length()) return points_.back();
    // The piece holding `distance`; pieces of no length (repeated points)
    // are never chosen because upper_bound skips equal values.
    auto it = std::upper_bound(sampleDistance_.begin(), sampleDistance_.end(), distance);
    // The early returns leave a distance strictly between 0 and the length, so k and k + 1 are
    // both valid entries.
    const auto k = static_cast<int>(it - sampleDistance_.begin()) - 1;
    const float d0 = sampleDistance_[static_cast<std::size_t>(k)];
    const float d1 = sampleDistance_[static_cast<std::size_t>(k + 1)];
    // With resolution 4, k = 6 is segment 1, piece 2, so u is sought in [0.5, 0.75].
    const int segment = k / resolution_;
    const float h = 1.0f / static_cast<float>(resolution_);
    const float ua = static_cast<float>(k % resolution_) * h;
    const Controls c = ControlsOf(segment);
    // Solve ArcLength(ua, u) = want for u, from the proportional guess.
    const float want = distance - d0;
    float u = ua + h * (d1 > d0 ? want / (d1 - d0) : 0);
    for (int i = 0; i < kNewtonSteps; ++i) {
        const float speed = Speed(c, type_, u);
        if (speed < 1e-6f) break;
        // Newton's step: arc length grows with u at the rate speed, so the length error divided by
        // speed corrects u. The clamp keeps an overshoot inside the piece that the table chose,
        // and the test above avoids dividing by a speed near zero.
        u = std::clamp(u - (ArcLength(c, type_, ua, u) - want) / speed, ua, ua + h);
    }
    return Evaluate(c, type_, u);
}

}  // namespace engine

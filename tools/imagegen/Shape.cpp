/*
 * Turns geometry into closures that give a signed distance, each paired with a box worked out when
 * the shape is built. Nothing is sampled until a closure is called. The closures capture by value,
 * so a shape stays usable after its arguments are gone. Combinations wrap their operands' closures
 * and do arithmetic on the results, so one sample of a nested shape runs the whole tree below it.
 * The boxes are combined separately and must be kept in step with the distances.
 */
#include "imagegen/Shape.h"

#include <algorithm>
#include <cmath>

namespace tools::img {
namespace {

constexpr float kPi = 3.14159265f;

// Needs at least one point: the box starts from pts[0], not from zero, so that the origin isn't
// drawn into it.
Box BoxOf(const std::vector<Vec2>& pts, float grow = 0.0f) {
    Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (Vec2 p : pts) b = Join(b, Box{p.x, p.y, p.x, p.y});
    return b.Grow(grow);
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    // h is how far along a-b the nearest point lies, clamped to the ends. The floor on the divisor
    // makes a == b measure from a instead of dividing zero by zero.
    float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-12f), 0.0f, 1.0f);
    return Length(pa - ba * h);
}

}  // namespace

Box Join(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Shape Circle(Vec2 c, float r) {
    return {[c, r](Vec2 p) { return Length(p - c) - r; }, Box{c.x - r, c.y - r, c.x + r, c.y + r}};
}

Shape Ellipse(Vec2 c, float rx, float ry) {
    // Not exact, but close near the edge, which is all anti-aliasing needs.
    return {[c, rx, ry](Vec2 p) {
                Vec2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
                float k = Length(q);
                // The gradient below divides by k, so the centre is answered directly with its
                // depth, the smaller radius.
                if (k < 1e-6f) return -std::min(rx, ry);
                Vec2 grad{q.x / (rx * k), q.y / (ry * k)};
                // Dividing by the slope turns the unitless k into pixels. With rx = 20, a point 22
                // to the right has k = 1.1 and slope 0.05, giving 0.1 / 0.05 = 2.
                return (k - 1.0f) / std::max(Length(grad), 1e-6f);
            },
            Box{c.x - rx, c.y - ry, c.x + rx, c.y + ry}};
}

Shape Rect(float x0, float y0, float x1, float y1, float radius) {
    Vec2 c{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
    Vec2 half{(x1 - x0) * 0.5f, (y1 - y0) * 0.5f};
    // A radius beyond half the shorter side would turn the corners inside out; capped, it gives
    // half-circle ends.
    radius = std::min({radius, half.x, half.y});
    return {
        [c, half, radius](Vec2 p) {
            Vec2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
            Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
            return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
        },
        Box{x0, y0, x1, y1}};
}

Shape Capsule(Vec2 a, Vec2 b, float r) {
    return {[a, b, r](Vec2 p) { return SegmentDistance(p, a, b) - r; }, BoxOf({a, b}, r)};
}

Shape Taper(Vec2 a, Vec2 b, float ra, float rb) {
    return {[a, b, ra, rb](Vec2 p) {
                Vec2 pa = p - a, ba = b - a;
                float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-12f), 0.0f, 1.0f);
                // The radius is read at the nearest centre-line point, so with unequal radii the
                // distance is approximate.
                return Length(pa - ba * h) - (ra + (rb - ra) * h);
            },
            BoxOf({a, b}, std::max(ra, rb))};
}

Shape Polygon(std::vector<Vec2> pts) {
    // Must come before the closure, which moves pts away.
    Box bounds = BoxOf(pts);
    return {[pts = std::move(pts)](Vec2 p) {
                float d = 1e30f;
                bool inside = false;
                // j trails i by one and starts at the last point, which closes the polygon.
                for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
                    // Even-odd crossing test along +x.
                    if ((pts[i].y > p.y) != (pts[j].y > p.y)) {
                        // The test above holds only when the two y values differ, so this never
                        // divides by zero.
                        float x = pts[j].x +
                                  (p.y - pts[j].y) / (pts[i].y - pts[j].y) * (pts[i].x - pts[j].x);
                        if (p.x < x) inside = !inside;
                    }
                }
                return inside ? -d : d;
            },
            bounds};
}

Shape Outline(const Shape& s, float thickness) {
    return {[f = s.distance, h = thickness * 0.5f](Vec2 p) { return std::fabs(f(p)) - h; },
            s.bounds.Grow(thickness)};
}

Shape Star(Vec2 c, float outer, float inner, int points, float rotation) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 2 * points; ++i) {
        // Minus a quarter turn puts tip 0 at the top. Five points step by 36 degrees, alternating
        // outer and inner.
        float a = rotation - kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return Polygon(std::move(pts));
}

Shape Arc(Vec2 c, float radius, float thickness, float from, float to) {
    float mid = (from + to) * 0.5f, half = (to - from) * 0.5f;
    Vec2 ends[2] = {{c.x + radius * std::cos(from), c.y + radius * std::sin(from)},
                    {c.x + radius * std::cos(to), c.y + radius * std::sin(to)}};
    return {[=](Vec2 p) {
                Vec2 d = p - c;
                float a = std::atan2(d.y, d.x) - mid;
                // Wraps across the atan2 seam. For an arc from 3 to 4, a point at 3.8 reads as
                // -2.483; less mid 3.5 that is -5.983, which wraps to 0.3, within half = 0.5.
                a = std::remainder(a, 2.0f * kPi);
                if (std::fabs(a) <= half) return std::fabs(Length(d) - radius) - thickness * 0.5f;
                // Past the ends: round caps.
                return std::min(Length(p - ends[0]), Length(p - ends[1])) - thickness * 0.5f;
            },
            Box{c.x - radius, c.y - radius, c.x + radius, c.y + radius}.Grow(thickness)};
}

Shape Union(const Shape& a, const Shape& b) {
    return {[fa = a.distance, fb = b.distance](Vec2 p) { return std::min(fa(p), fb(p)); },
            Join(a.bounds, b.bounds)};
}

Shape Union(std::initializer_list<Shape> shapes) {
    std::vector<Shape> all(shapes);
    // front() requires a non-empty list.
    Box bounds = all.front().bounds;
    for (const Shape& s : all) bounds = Join(bounds, s.bounds);
    return {[all](Vec2 p) {
                float d = 1e30f;
                for (const Shape& s : all) d = std::min(d, s.distance(p));
                return d;
            },
            bounds};
}

Shape Subtract(const Shape& a, const Shape& b) {
    return {[fa = a.distance, fb = b.distance](Vec2 p) { return std::max(fa(p), -fb(p)); },
            a.bounds};
}

Shape Intersect(const Shape& a, const Shape& b) {
    Box box{std::max(a.bounds.x0, b.bounds.x0), std::max(a.bounds.y0, b.bounds.y0),
            std::min(a.bounds.x1, b.bounds.x1), std::min(a.bounds.y1, b.bounds.y1)};
    return {[fa = a.distance, fb = b.distance](Vec2 p) { return std::max(fa(p), fb(p)); }, box};
}

Shape Offset(const Shape& s, float d) {
    // Shrinking keeps the old box, which is larger than needed but still holds the shape.
    return {[f = s.distance, d](Vec2 p) { return f(p) - d; }, s.bounds.Grow(std::max(d, 0.0f))};
}

Shape Translate(const Shape& s, Vec2 by) {
    return {[f = s.distance, by](Vec2 p) { return f(p - by); },
            Box{s.bounds.x0 + by.x, s.bounds.y0 + by.y, s.bounds.x1 + by.x, s.bounds.y1 + by.y}};
}

Shape Rotated(const Shape& s, Vec2 centre, float radians) {
    // The rotated bounds: the box of the four turned corners.
    const Box& b = s.bounds;
    std::vector<Vec2> corners{
        Rotate({b.x0, b.y0}, centre, radians), Rotate({b.x1, b.y0}, centre, radians),
        Rotate({b.x0, b.y1}, centre, radians), Rotate({b.x1, b.y1}, centre, radians)};
    // The sample point is turned backwards, which turns the shape forwards.
    return {[f = s.distance, centre, radians](Vec2 p) { return f(Rotate(p, centre, -radians)); },
            BoxOf(corners)};
}

Shape Scaled(const Shape& s, Vec2 c, float k) {
    const Box& b = s.bounds;
    // The point is mapped back to the unscaled shape and the result multiplied by k to be pixels
    // again. k must be above zero.
    return {[f = s.distance, c, k](Vec2 p) { return f(c + (p - c) * (1.0f / k)) * k; },
            Box{c.x + (b.x0 - c.x) * k, c.y + (b.y0 - c.y) * k, c.x + (b.x1 - c.x) * k,
                c.y + (b.y1 - c.y) * k}};
}

}  // namespace tools::img

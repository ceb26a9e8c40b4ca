/*
 * Turns a shape's signed distance into pixels. Both fills, the glow and the light go through
 * Cover, which walks the pixels near the shape, turns distance into coverage and hands each
 * touched pixel to a lambda that blends colour or adds light. Paints are closures that own their
 * stops, so they can outlive the call that made them.
 */
#include "imagegen/Draw.h"

#include <algorithm>
#include <cmath>

namespace tools::img {
namespace {

// `stops` must not be empty and must ascend by `at`, because the search ends at the first stop at
// or beyond t. With stops at 0, 0.6 and 1, t = 0.3 mixes the first two half and half.
Rgba Sample(const std::vector<Stop>& stops, float t) {
    if (t <= stops.front().at) return stops.front().colour;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            float span = std::max(stops[i].at - stops[i - 1].at, 1e-6f);
            return Mix(stops[i - 1].colour, stops[i].colour, (t - stops[i - 1].at) / span);
        }
    }
    return stops.back().colour;
}

// Calls `f(x, y, coverage)` for every pixel the shape touches.
template <typename F>
void Cover(const Canvas& canvas, const Shape& shape, float feather, F&& f) {
    // The soft edge reaches feather / 2 beyond the outline, so the tight bounds alone would cut it
    // off.
    Box b = shape.bounds.Grow(feather + 1.0f);
    // Clamped to the canvas, a shape lying wholly outside leaves an empty range and draws nothing.
    int x0 = std::max(0, static_cast<int>(std::floor(b.x0)));
    int y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
    int x1 = std::min(canvas.Width() - 1, static_cast<int>(std::ceil(b.x1)));
    int y1 = std::min(canvas.Height() - 1, static_cast<int>(std::ceil(b.y1)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            float d = shape.distance(p);
            // Distance is negative inside. With a feather of 1, d = -0.5 gives 1, the outline
            // gives 0.5 and d = 0.5 gives 0. The feather must be above zero.
            float c = std::clamp(0.5f - d / feather, 0.0f, 1.0f);
            if (c > 0.0f) f(x, y, p, c);
        }
    }
}

}  // namespace

Paint Solid(Rgba colour) {
    return [colour](Vec2) { return colour; };
}

Paint Linear(Vec2 a, Vec2 b, std::vector<Stop> stops) {
    Vec2 ab = b - a;
    // The floor avoids dividing by zero when a and b coincide; t is then 0 everywhere.
    float len2 = std::max(Dot(ab, ab), 1e-6f);
    return [a, ab, len2, stops = std::move(stops)](Vec2 p) {
        return Sample(stops, Dot(p - a, ab) / len2);
    };
}

Paint Vertical(float y0, float y1, std::vector<Stop> stops) {
    return Linear({0.0f, y0}, {0.0f, y1}, std::move(stops));
}

Paint Radial(Vec2 centre, float radius, std::vector<Stop> stops) {
    return [centre, radius, stops = std::move(stops)](Vec2 p) {
        return Sample(stops, Length(p - centre) / radius);
    };
}

void Fill(Canvas& canvas, const Shape& shape, const Paint& paint, float feather) {
    Cover(canvas, shape, feather,
          [&](int x, int y, Vec2 p, float c) { canvas.Blend(x, y, paint(p), c); });
}

void Fill(Canvas& canvas, const Shape& shape, Rgba colour, float feather) {
    Cover(canvas, shape, feather,
          [&](int x, int y, Vec2, float c) { canvas.Blend(x, y, colour, c); });
}

void FillAll(Canvas& canvas, const Paint& paint) {
    auto w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
    Fill(canvas, Rect(0.0f, 0.0f, w, h), paint);
}

void Shadow(Canvas& canvas, const Shape& shape, Vec2 offset, float blur, Rgba colour) {
    // The blur becomes the feather, so the softness straddles the outline; the floor of 1 keeps
    // Cover's division valid.
    Fill(canvas, Translate(shape, offset), colour, std::max(blur, 1.0f));
}

void Glow(Canvas& canvas, Vec2 centre, float radius, Rgba colour, float strength) {
    Shape disc = Circle(centre, radius);
    Cover(canvas, disc, 1.0f, [&](int x, int y, Vec2 p, float) {
        // The coverage is ignored, since squaring t already fades to nothing at the rim: halfway
        // out, a quarter of `strength` is left.
        float t = 1.0f - Length(p - centre) / radius;
        if (t > 0.0f) canvas.AddLight(x, y, colour, strength * t * t);
    });
}

void Light(Canvas& canvas, const Shape& shape, const Paint& paint, float feather) {
    Cover(canvas, shape, feather,
          [&](int x, int y, Vec2 p, float c) { canvas.AddLight(x, y, paint(p), c); });
}

}  // namespace tools::img

#pragma once
// Filling shapes with paints: solid colours and gradients, soft edges,
// shadows and additive glows.
#include <functional>
#include <vector>

#include "imagegen/Canvas.h"
#include "imagegen/Shape.h"

namespace tools::img {

// A colour for each point.
using Paint = std::function<Rgba(Vec2)>;

struct Stop {
    float at;  // 0..1 along the gradient
    Rgba colour;
};

Paint Solid(Rgba colour);
// Along the line from a to b; before a the first stop, after b the last.
Paint Linear(Vec2 a, Vec2 b, std::vector<Stop> stops);
// Top to bottom between y0 and y1.
Paint Vertical(float y0, float y1, std::vector<Stop> stops);
// Outwards from `centre` to `radius`.
Paint Radial(Vec2 centre, float radius, std::vector<Stop> stops);

// Fills a shape. `feather` is the width of the edge in pixels: 1 is a crisp
// anti-aliased edge, more gives a soft one.
void Fill(Canvas& canvas, const Shape& shape, const Paint& paint, float feather = 1.0f);
void Fill(Canvas& canvas, const Shape& shape, Rgba colour, float feather = 1.0f);
// Fills the whole canvas.
void FillAll(Canvas& canvas, const Paint& paint);
// A soft shadow of `shape`, moved by `offset`.
void Shadow(Canvas& canvas, const Shape& shape, Vec2 offset, float blur, Rgba colour);
// Additive light falling off smoothly from `centre` to `radius`.
void Glow(Canvas& canvas, Vec2 centre, float radius, Rgba colour, float strength = 1.0f);
// Additive light inside a shape (soft edge of `feather`).
void Light(Canvas& canvas, const Shape& shape, const Paint& paint, float feather = 1.0f);

}  // namespace tools::img

#pragma once
// Shapes as signed distance fields: the distance in pixels from a point to
// the shape's edge, negative inside. Edges are anti-aliased from the
// distance, shapes combine with min/max, and every shape knows a box that
// holds it so that drawing touches only the pixels it may cover.
#include <functional>
#include <vector>

#include "imagegen/Colour.h"

namespace tools::img {

struct Box {
    float x0, y0, x1, y1;
    Box Grow(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
};
Box Join(const Box& a, const Box& b);

struct Shape {
    std::function<float(Vec2)> distance;
    Box bounds;
};

// Primitives (coordinates in pixels).
Shape Circle(Vec2 centre, float radius);
Shape Ellipse(Vec2 centre, float rx, float ry);
// Axis-aligned rectangle with rounded corners of `radius`.
Shape Rect(float x0, float y0, float x1, float y1, float radius = 0.0f);
// A line from a to b with round ends, `radius` thick on each side.
Shape Capsule(Vec2 a, Vec2 b, float radius);
// A line whose thickness goes from ra at a to rb at b (limbs, flames, horns).
Shape Taper(Vec2 a, Vec2 b, float ra, float rb);
// Any simple polygon (either winding).
Shape Polygon(std::vector<Vec2> points);
// The band |d| <= thickness/2 around another shape's edge.
Shape Outline(const Shape& s, float thickness);
// A star with `points` tips, the first pointing up when rotation is 0.
Shape Star(Vec2 centre, float outer, float inner, int points, float rotation = 0.0f);
// A pie slice of a ring: angles in radians, 0 = right, clockwise (y down).
Shape Arc(Vec2 centre, float radius, float thickness, float from, float to);

// Combinations.
Shape Union(const Shape& a, const Shape& b);
Shape Union(std::initializer_list<Shape> shapes);
Shape Subtract(const Shape& a, const Shape& b);
Shape Intersect(const Shape& a, const Shape& b);
// Grows (d > 0) or shrinks the shape; grown corners are rounded.
Shape Offset(const Shape& s, float d);
// Moves a shape by `by`.
Shape Translate(const Shape& s, Vec2 by);
// Turns a shape about `centre`.
Shape Rotated(const Shape& s, Vec2 centre, float radians);
// Scales a shape about `centre`.
Shape Scaled(const Shape& s, Vec2 centre, float factor);

}  // namespace tools::img

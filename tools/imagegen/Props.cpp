/*
 * Draws single objects by stacking filled shapes on the caller's canvas. Each function turns an
 * anchor point and one or two sizes into coordinates, mostly as fractions of those sizes, so an
 * object scales as a whole while details given in pixels keep their width. Y grows downwards, so
 * subtracting from the anchor's y moves up. The canvas is the only state, and later fills cover
 * earlier ones, so the order of calls inside a function is its depth order, back to front.
 */
#include "imagegen/Props.h"

#include <algorithm>
#include <cmath>

#include "common/Random.h"
#include "imagegen/Glyphs.h"
#include "imagegen/Scenery.h"

namespace tools::img {
namespace {

void Wheel(Canvas& c, Vec2 centre, float r) {
    Fill(c, Circle(centre, r), Hex(0x050608));
    Fill(c, Circle(centre, r * 0.45f), Hex(0x3a3f4e));
    Fill(c, Circle(centre, r * 0.15f), Hex(0x10121a));
}

void Headlight(Canvas& c, Vec2 at, bool left, float reach) {
    float dir = left ? -1.0f : 1.0f;
    Fill(c,
         Polygon({at,
                  {at.x + dir * reach, at.y - reach * 0.18f},
                  {at.x + dir * reach, at.y + reach * 0.3f}}),
         Linear(at, {at.x + dir * reach, at.y},
                {{0.0f, WithAlpha(night::kLamp, 0.45f)}, {1.0f, WithAlpha(night::kLamp, 0.0f)}}),
         6.0f);
    Glow(c, at, reach * 0.15f, night::kLamp, 0.9f);
    Fill(c, Circle(at, 2.5f), Hex(0xfff6d8));
}

}  // namespace

// headlightsLeft moves only the lamp and its beam; body, cabin and windows are drawn the same way
// for both directions.
void Car(Canvas& c, Vec2 b, float L, Rgba body, bool headlightsLeft) {
    float h = L * 0.36f;
    Shape lower = Rect(b.x - L * 0.5f, b.y - h * 0.62f, b.x + L * 0.5f, b.y - h * 0.18f, h * 0.12f);
    // The cabin starts at 0.6 h, just under the body's top edge at 0.62 h, so the union has no gap
    // between them.
    Shape cabin = Offset(Polygon({{b.x - L * 0.3f, b.y - h * 0.6f},
                                  {b.x - L * 0.18f, b.y - h},
                                  {b.x + L * 0.16f, b.y - h},
                                  {b.x + L * 0.3f, b.y - h * 0.6f}}),
                         2.0f);
    Fill(c, Union(lower, cabin),
         Vertical(b.y - h, b.y, {{0.0f, Shade(body, 0.15f)}, {1.0f, Shade(body, -0.4f)}}));
    // Windows, dimly lit by the sky.
    Fill(c,
         Polygon({{b.x - L * 0.25f, b.y - h * 0.64f},
                  {b.x - L * 0.16f, b.y - h * 0.94f},
                  {b.x - L * 0.02f, b.y - h * 0.94f},
                  {b.x - L * 0.02f, b.y - h * 0.64f}}),
         Hex(0x2c3a66));
    Fill(c,
         Polygon({{b.x + L * 0.02f, b.y - h * 0.64f},
                  {b.x + L * 0.02f, b.y - h * 0.94f},
                  {b.x + L * 0.14f, b.y - h * 0.94f},
                  {b.x + L * 0.25f, b.y - h * 0.64f}}),
         Hex(0x2c3a66));
    Wheel(c, {b.x - L * 0.3f, b.y - h * 0.18f}, h * 0.2f);
    Wheel(c, {b.x + L * 0.3f, b.y - h * 0.18f}, h * 0.2f);
    float front = headlightsLeft ? b.x - L * 0.49f : b.x + L * 0.49f;
    Headlight(c, {front, b.y - h * 0.45f}, headlightsLeft, L * 0.9f);
}

// Horizontal positions go through X, where u is a fraction of the length counted from the middle
// towards the front. Mirroring the truck is therefore only a change of sign in dir, and new parts
// should use X too.
void Truck(Canvas& c, Vec2 b, float L, Rgba body, bool facingLeft) {
    float dir = facingLeft ? -1.0f : 1.0f;
    float h = L * 0.42f;
    auto X = [&](float u) { return b.x + dir * u * L; };
    // Facing left, X turns the order of the two edges round: with b.x = 0 and L = 100, X(-0.5) is
    // 50 and X(0.12) is -12. The min and max put the left edge first again.
    Shape cargo = Rect(std::min(X(-0.5f), X(0.12f)), b.y - h, std::max(X(-0.5f), X(0.12f)),
                       b.y - h * 0.22f, 2.0f);
    Shape cab = Offset(Polygon({{X(0.15f), b.y - h * 0.22f},
                                {X(0.15f), b.y - h * 0.8f},
                                {X(0.36f), b.y - h * 0.8f},
                                {X(0.5f), b.y - h * 0.5f},
                                {X(0.5f), b.y - h * 0.22f}}),
                       1.5f);
    Fill(c, cargo,
         Vertical(b.y - h, b.y, {{0.0f, Shade(body, 0.1f)}, {1.0f, Shade(body, -0.45f)}}));
    // Ribs on the cargo box.
    for (float u = -0.42f; u < 0.1f; u += 0.1f) {
        // u takes the values -0.42, -0.32 and so on up to 0.08, giving six ribs, all inside the
        // box, which ends at 0.12.
        Fill(c, Rect(X(u) - 1.0f, b.y - h + 3.0f, X(u) + 1.0f, b.y - h * 0.25f),
             Shade(body, -0.25f));
    }
    Fill(c, cab, Vertical(b.y - h, b.y, {{0.0f, Shade(body, 0.2f)}, {1.0f, Shade(body, -0.4f)}}));
    Fill(c,
         Offset(Polygon({{X(0.2f), b.y - h * 0.5f},
                         {X(0.2f), b.y - h * 0.74f},
                         {X(0.34f), b.y - h * 0.74f},
                         {X(0.44f), b.y - h * 0.5f}}),
                0.5f),
         Hex(0x304070));
    // The chassis bar covers the lower edges of box and cab at 0.22 h and bridges the gap between
    // them. It comes before the wheels so that they stand in front of it.
    Fill(c,
         Rect(std::min(X(-0.5f), X(0.5f)), b.y - h * 0.26f, std::max(X(-0.5f), X(0.5f)),
              b.y - h * 0.18f),
         Hex(0x0b0c12));
    for (float u : {-0.36f, -0.2f, 0.34f}) Wheel(c, {X(u), b.y - h * 0.14f}, h * 0.15f);
    Headlight(c, {X(0.49f), b.y - h * 0.36f}, facingLeft, L * 0.8f);
}

// w.y is the water level, not the bottom: the hull goes on 0.12 h below it. The rim rises from
// 0.55 h on the left to 0.7 h at the bow on the right.
void Boat(Canvas& c, Vec2 w, float L, Rgba hull) {
    float h = L * 0.3f;
    Shape body = Polygon({{w.x - L * 0.5f, w.y - h * 0.55f},
                          {w.x + L * 0.5f, w.y - h * 0.7f},
                          {w.x + L * 0.36f, w.y + h * 0.12f},
                          {w.x - L * 0.42f, w.y + h * 0.12f}});
    Fill(c, body,
         Vertical(w.y - h, w.y + h * 0.12f,
                  {{0.0f, Shade(hull, 0.2f)}, {1.0f, Shade(hull, -0.5f)}}));
    Fill(c, Rect(w.x - L * 0.5f, w.y - h * 0.62f, w.x + L * 0.5f, w.y - h * 0.52f), Hex(0xb0352a));
    Fill(c, Rect(w.x - L * 0.25f, w.y - h * 1.25f, w.x + L * 0.1f, w.y - h * 0.6f, 3.0f),
         Shade(hull, -0.1f));
    for (float u : {-0.2f, -0.08f, 0.03f}) {
        Fill(c, Rect(w.x + L * u, w.y - h * 1.1f, w.x + L * u + L * 0.06f, w.y - h * 0.85f, 1.0f),
             night::kWindow);
    }
    Glow(c, {w.x - L * 0.08f, w.y - h}, L * 0.35f, night::kWindow, 0.25f);
    Fill(c, Rect(w.x - L * 0.03f, w.y - h * 1.7f, w.x - L * 0.015f, w.y - h * 1.25f),
         Shade(hull, -0.3f));
    Glow(c, {w.x - L * 0.022f, w.y - h * 1.72f}, 8.0f, Hex(0xff4040), 0.8f);
    // Wake.
    Fill(c, Ellipse({w.x - L * 0.55f, w.y + h * 0.1f}, L * 0.25f, h * 0.08f),
         WithAlpha(Hex(0xa8b8e8), 0.35f), 4.0f);
}

void Aeroplane(Canvas& c, Vec2 b, float L, Rgba body) {
    float h = L * 0.28f;
    Vec2 nose{b.x + L * 0.5f, b.y - h * 0.55f};
    Shape fuselage = Union(Taper({b.x - L * 0.42f, b.y - h * 0.72f},
                                 {b.x + L * 0.38f, b.y - h * 0.55f}, h * 0.07f, h * 0.17f),
                           Circle({b.x + L * 0.38f, b.y - h * 0.55f}, h * 0.17f));
    Shape tail = Polygon({{b.x - L * 0.44f, b.y - h * 0.7f},
                          {b.x - L * 0.5f, b.y - h * 1.2f},
                          {b.x - L * 0.4f, b.y - h * 1.2f},
                          {b.x - L * 0.28f, b.y - h * 0.7f}});
    Shape wing = Polygon({{b.x + L * 0.1f, b.y - h * 0.5f},
                          {b.x - L * 0.1f, b.y - h * 0.4f},
                          {b.x - L * 0.02f, b.y - h * 0.5f}});
    Shape wingBar = Rect(b.x - L * 0.1f, b.y - h * 0.52f, b.x + L * 0.14f, b.y - h * 0.44f, 2.0f);
    Shape gear = Union(
        Capsule({b.x + L * 0.2f, b.y - h * 0.45f}, {b.x + L * 0.22f, b.y - h * 0.12f}, 1.5f),
        Capsule({b.x - L * 0.36f, b.y - h * 0.62f}, {b.x - L * 0.37f, b.y - h * 0.06f}, 1.2f));
    Paint paint =
        Vertical(b.y - h * 1.2f, b.y, {{0.0f, Shade(body, 0.25f)}, {1.0f, Shade(body, -0.4f)}});
    // Filling one union instead of five shapes gives the parts a single continuous gradient, with
    // no seams where wing, tail or legs meet the fuselage.
    Fill(c, Union({fuselage, tail, wing, wingBar, gear}), paint);
    // Both wheels rest on the base line, as each centre is one radius above it: 0.1 h in front and
    // 0.05 h at the tail.
    Wheel(c, {b.x + L * 0.22f, b.y - h * 0.1f}, h * 0.1f);
    Wheel(c, {b.x - L * 0.37f, b.y - h * 0.05f}, h * 0.05f);
    // Cockpit glass and a blurred propeller.
    Fill(c, Ellipse({b.x + L * 0.28f, b.y - h * 0.72f}, L * 0.07f, h * 0.07f), Hex(0x6d86c8));
    Fill(c, Ellipse({nose.x + 2.0f, nose.y}, h * 0.04f, h * 0.42f), WithAlpha(Hex(0xc0c8e0), 0.35f),
         3.0f);
    Fill(c, Circle({nose.x, nose.y}, h * 0.05f), Hex(0x20242e));
    // Wing-tip lights.
    Glow(c, {b.x - L * 0.44f, b.y - h * 1.2f}, 10.0f, Hex(0xff3030), 0.9f);
}

// Styles 1 and 2 pick their own outline and every other value falls through to the rounded slab,
// so an unknown style still draws a stone. The gradient covers the full size s for all of them.
void Grave(Canvas& c, Vec2 b, float s, Rgba colour, int style) {
    Paint stone =
        Vertical(b.y - s, b.y, {{0.0f, Shade(colour, 0.25f)}, {1.0f, Shade(colour, -0.3f)}});
    if (style == 1) {
        Fill(c,
             Union(Rect(b.x - s * 0.07f, b.y - s, b.x + s * 0.07f, b.y, 1.0f),
                   Rect(b.x - s * 0.3f, b.y - s * 0.75f, b.x + s * 0.3f, b.y - s * 0.62f, 1.0f)),
             stone);
    } else if (style == 2) {
        Fill(c,
             Polygon({{b.x - s * 0.3f, b.y},
                      {b.x - s * 0.3f, b.y - s * 0.7f},
                      {b.x - s * 0.05f, b.y - s * 0.55f},
                      {b.x + s * 0.1f, b.y - s * 0.78f},
                      {b.x + s * 0.3f, b.y - s * 0.6f},
                      {b.x + s * 0.3f, b.y}}),
             stone);
    } else {
        Shape slab = Union(Rect(b.x - s * 0.3f, b.y - s * 0.7f, b.x + s * 0.3f, b.y),
                           Circle({b.x, b.y - s * 0.7f}, s * 0.3f));
        Fill(c, slab, stone);
        Fill(c,
             Union(Rect(b.x - s * 0.03f, b.y - s * 0.82f, b.x + s * 0.03f, b.y - s * 0.5f),
                   Rect(b.x - s * 0.11f, b.y - s * 0.74f, b.x + s * 0.11f, b.y - s * 0.68f)),
             Shade(colour, -0.35f));
    }
    Fill(c, Ellipse({b.x, b.y}, s * 0.45f, s * 0.07f), Shade(colour, -0.5f));
}

// Arch and door are each a rectangle up to 0.8 h with a circle of their half width on top, so the
// total height also depends on w. For w = 40 and h = 60 the door is 48 + 20 = 68 high and the arch
// 48 + 28 = 76.
void LockedDoor(Canvas& c, Vec2 b, float w, float h, int locks) {
    // Stone arch.
    Shape arch = Union(Rect(b.x - w * 0.7f, b.y - h * 0.8f, b.x + w * 0.7f, b.y),
                       Circle({b.x, b.y - h * 0.8f}, w * 0.7f));
    Fill(c, arch, Vertical(b.y - h * 1.5f, b.y, {{0.0f, Hex(0x4a4f66)}, {1.0f, Hex(0x23263a)}}));
    for (int row = 0; row < 6; ++row) {
        float y = b.y - h * (0.12f + 0.15f * static_cast<float>(row));
        Fill(c, Rect(b.x - w * 0.7f, y, b.x + w * 0.7f, y + 1.5f), Hex(0x1a1c2a));
    }
    // The door itself: planks with iron bands.
    Shape door = Union(Rect(b.x - w * 0.5f, b.y - h * 0.8f, b.x + w * 0.5f, b.y),
                       Circle({b.x, b.y - h * 0.8f}, w * 0.5f));
    Fill(c, door, Vertical(b.y - h * 1.3f, b.y, {{0.0f, Hex(0x6b4426)}, {1.0f, Hex(0x3a2212)}}));
    for (int i = 1; i < 5; ++i) {
        float x = b.x - w * 0.5f + w * 0.2f * static_cast<float>(i);
        // Intersecting a plain strip with the door shape trims it to the curved top. Four seams
        // make five planks.
        Fill(c, Intersect(Rect(x - 0.8f, b.y - h * 1.4f, x + 0.8f, b.y), door), Hex(0x2a170b));
    }
    for (float u : {0.22f, 0.62f}) {
        Fill(c, Intersect(Rect(b.x - w, b.y - h * u - 4.0f, b.x + w, b.y - h * u + 4.0f), door),
             Hex(0x2b2d36));
    }
    // Padlocks in a column, each with a glint.
    for (int i = 0; i < locks; ++i) {
        // Locks stack upwards from 0.3 h in steps of 0.2 h, so three of them hang at 0.3, 0.5 and
        // 0.7 h. Zero draws none, and the caller keeps the count within the door's height.
        Vec2 at{b.x + w * 0.3f, b.y - h * (0.3f + 0.2f * static_cast<float>(i))};
        float s = w * 0.3f;
        Fill(c, glyph::Padlock(at, s),
             Vertical(at.y - s * 0.3f, at.y + s * 0.4f,
                      {{0.0f, Hex(0xffe08a)}, {1.0f, Hex(0xb07d20)}}));
        Glow(c, {at.x - s * 0.15f, at.y + s * 0.05f}, s * 0.5f, Hex(0xffd070), 0.25f);
    }
}

void Chest(Canvas& c, Vec2 b, float w, bool open) {
    float h = w * 0.6f;
    Paint wood = Vertical(b.y - h, b.y, {{0.0f, Hex(0x8a5a2c)}, {1.0f, Hex(0x4a2c14)}});
    Fill(c, Rect(b.x - w * 0.5f, b.y - h * 0.62f, b.x + w * 0.5f, b.y, 3.0f), wood);
    // Light and coins go down after the box but before the iron fittings, so the straps and lock
    // plate stay readable against the glow.
    if (open) {
        Glow(c, {b.x, b.y - h * 0.7f}, w * 0.9f, Hex(0xffcf4a), 0.8f);
        Fill(c, Ellipse({b.x, b.y - h * 0.64f}, w * 0.46f, h * 0.12f), Hex(0xffe27a));
        for (int i = 0; i < 5; ++i) {
            float x = b.x + (static_cast<float>(i) - 2.0f) * w * 0.16f;
            CoinDisc(c, {x, b.y - h * (0.68f + 0.05f * static_cast<float>(i % 2))}, w * 0.07f);
        }
        Fill(c,
             Polygon({{b.x - w * 0.5f, b.y - h * 0.64f},
                      {b.x - w * 0.44f, b.y - h * 1.3f},
                      {b.x + w * 0.5f, b.y - h * 1.35f},
                      {b.x + w * 0.5f, b.y - h * 0.8f}}),
             wood);
    } else {
        // The lid's lower edge at 0.6 h laps over the box top at 0.62 h, so no gap shows between
        // them.
        Fill(c,
             Union(Rect(b.x - w * 0.5f, b.y - h * 0.9f, b.x + w * 0.5f, b.y - h * 0.6f, 3.0f),
                   Ellipse({b.x, b.y - h * 0.9f}, w * 0.5f, h * 0.15f)),
             wood);
    }
    Paint iron = Solid(Hex(0x2f2a24));
    Fill(c, Rect(b.x - w * 0.42f, b.y - h * 0.62f, b.x - w * 0.34f, b.y), iron);
    Fill(c, Rect(b.x + w * 0.34f, b.y - h * 0.62f, b.x + w * 0.42f, b.y), iron);
    Fill(c, Rect(b.x - w * 0.07f, b.y - h * 0.66f, b.x + w * 0.07f, b.y - h * 0.42f, 2.0f),
         Hex(0xd9a93a));
}

// The height sets the mesh and post spacing as well, so it must be above zero: at zero neither
// loop would advance.
void Fence(Canvas& c, float x0, float x1, float baseY, float h, Rgba colour) {
    float top = baseY - h;
    Shape area = Rect(x0, top, x1, baseY);
    // The diamond mesh: two sets of diagonals clipped to the fence.
    float step = h * 0.14f;
    // The loop starts h before x0, since a line beginning there still slopes into the fence.
    // Starting at x0 would leave the left end with only half of its mesh.
    for (float x = x0 - h; x < x1 + h; x += step) {
        Fill(c, Intersect(Capsule({x, baseY}, {x + h, top}, 0.6f), area), WithAlpha(colour, 0.75f));
        Fill(c, Intersect(Capsule({x, top}, {x + h, baseY}, 0.6f), area), WithAlpha(colour, 0.75f));
    }
    Fill(c, Rect(x0, top - 2.0f, x1, top + 1.0f), colour);
    // Posts follow a fixed pitch of 1.1 h from x0 and are not fitted to x1. With h = 50 and a
    // fence from 0 to 200 they stand at 0, 55, 110 and 165. The extra 0.5 keeps a post that
    // rounding pushes slightly past x1.
    for (float x = x0; x <= x1 + 0.5f; x += h * 1.1f) {
        Fill(c, Rect(x - 2.0f, top - 6.0f, x + 2.0f, baseY), Shade(colour, -0.3f));
        // Barbed wire loops on top.
        Fill(c, Outline(Circle({x + h * 0.55f, top - 6.0f}, 4.0f), 1.0f), colour);
    }
}

void Tower(Canvas& c, Vec2 b, float w, float h, Rgba colour) {
    // Hyperbolic profile: narrow waist two thirds up.
    std::vector<Vec2> pts;
    for (int i = 0; i <= 12; ++i) {
        float t = static_cast<float>(i) / 12.0f;
        // The sine peaks at t = 0.5 / 0.85, about 0.59, where the half width falls to 0.3 w. It
        // starts at 0.5 w at the base and widens again to about 0.41 w at the top.
        float half = w * (0.5f - 0.2f * std::sin(t * 3.14159f * 0.85f));
        pts.push_back({b.x + half, b.y - h * t});
    }
    // The left side is walked back from top to bottom so that the points form one closed outline;
    // going upwards again would make it cross itself.
    for (int i = 12; i >= 0; --i) {
        float t = static_cast<float>(i) / 12.0f;
        float half = w * (0.5f - 0.2f * std::sin(t * 3.14159f * 0.85f));
        pts.push_back({b.x - half, b.y - h * t});
    }
    Fill(c, Polygon(pts),
         Linear({b.x - w * 0.5f, 0}, {b.x + w * 0.5f, 0},
                {{0.0f, Shade(colour, -0.4f)}, {0.6f, Shade(colour, 0.15f)}, {1.0f, colour}}));
    for (float t : {0.2f, 0.45f}) {
        // This repeats the outline's formula so that the bands end at the wall; change all three
        // copies together.
        float half = w * (0.5f - 0.2f * std::sin(t * 3.14159f * 0.85f));
        Fill(c, Rect(b.x - half, b.y - h * t - 1.0f, b.x + half, b.y - h * t + 1.0f),
             Shade(colour, -0.3f));
    }
}

void GoalFlag(Canvas& c, Vec2 b, float h, Rgba cloth) {
    Fill(c, Rect(b.x - 1.5f, b.y - h, b.x + 1.5f, b.y), Hex(0xc8ccd8));
    Fill(c, Circle({b.x, b.y - h}, 3.0f), Hex(0xffe08a));
    Shape flag = Polygon({{b.x + 1.0f, b.y - h + 2.0f},
                          {b.x + h * 0.3f, b.y - h + h * 0.06f},
                          {b.x + h * 0.45f, b.y - h + h * 0.02f},
                          {b.x + h * 0.42f, b.y - h + h * 0.2f},
                          {b.x + h * 0.28f, b.y - h + h * 0.24f},
                          {b.x + 1.0f, b.y - h + h * 0.22f}});
    // The glow is centred on the star's position, 0.12 h below the top, and comes before the cloth
    // so that it shines from behind it.
    Glow(c, {b.x + h * 0.2f, b.y - h * 0.88f}, h * 0.5f, cloth, 0.35f);
    Fill(c, flag,
         Linear({b.x, 0}, {b.x + h * 0.45f, 0}, {{0.0f, cloth}, {1.0f, Shade(cloth, -0.35f)}}));
    Fill(c, glyph::StarShape({b.x + h * 0.2f, b.y - h + h * 0.12f}, h * 0.12f), Hex(0xfff2c0));
}

void Target(Canvas& c, Vec2 b, float s) {
    Vec2 centre{b.x, b.y - s * 0.9f};
    Fill(c,
         Union(Capsule({b.x - s * 0.3f, b.y}, {b.x - s * 0.1f, b.y - s * 0.5f}, 2.0f),
               Capsule({b.x + s * 0.3f, b.y}, {b.x + s * 0.1f, b.y - s * 0.5f}, 2.0f)),
         Hex(0x3a2a1c));
    const Rgba rings[] = {Hex(0xf0ece0), Hex(0xc2302a), Hex(0xf0ece0), Hex(0xc2302a)};
    // Each disc covers the middle of the one before, leaving rings. The radii are 0.5, 0.385, 0.27
    // and 0.155 s, and the loop count must match the colours in rings.
    for (int i = 0; i < 4; ++i)
        Fill(c, Circle(centre, s * 0.5f * (1.0f - 0.23f * static_cast<float>(i))), rings[i]);
    Fill(c, Circle(centre, s * 0.07f), Hex(0x1a1a1a));
}

void Sandbags(Canvas& c, Vec2 b, float w) {
    float bag = w / 4.0f;
    for (int row = 0; row < 2; ++row) {
        int count = 4 - row;
        for (int i = 0; i < count; ++i) {
            // The second row has one bag fewer and is shifted by half a bag. With w = 80 a bag is
            // 20 wide, giving centres at -30, -10, 10 and 30 below and -20, 0 and 20 above.
            float x = b.x - w * 0.5f +
                      bag * (static_cast<float>(i) + 0.5f + 0.5f * static_cast<float>(row));
            float y = b.y - bag * 0.3f - bag * 0.5f * static_cast<float>(row);
            Fill(c, Ellipse({x, y}, bag * 0.55f, bag * 0.3f),
                 Vertical(y - bag * 0.3f, y + bag * 0.3f,
                          {{0.0f, Hex(0x8d7a55)}, {1.0f, Hex(0x4a3d28)}}));
        }
    }
}

void CoinDisc(Canvas& c, Vec2 centre, float r) {
    Fill(c, Circle(centre, r),
         Radial({centre.x - r * 0.3f, centre.y - r * 0.3f}, r * 1.5f,
                {{0.0f, Hex(0xfff0a0)}, {0.6f, Hex(0xf0b62a)}, {1.0f, Hex(0xa86a10)}}));
    // Below a radius of 8 the ring stays 0.8 pixels thick, so that it does not fade away on small
    // coins such as those in the chest.
    Fill(c, Outline(Circle(centre, r * 0.72f), std::max(0.8f, r * 0.1f)), Hex(0xc08418));
}

void Gem(Canvas& c, Vec2 centre, float s, Rgba colour) {
    Glow(c, centre, s * 1.8f, colour, 0.5f);
    Shape gem = Polygon({{centre.x, centre.y - s * 0.5f},
                         {centre.x + s * 0.4f, centre.y - s * 0.1f},
                         {centre.x, centre.y + s * 0.55f},
                         {centre.x - s * 0.4f, centre.y - s * 0.1f}});
    Fill(c, gem,
         Linear({centre.x - s * 0.4f, centre.y - s * 0.5f},
                {centre.x + s * 0.4f, centre.y + s * 0.5f},
                {{0.0f, Shade(colour, 0.6f)}, {0.5f, colour}, {1.0f, Shade(colour, -0.4f)}}));
    // One pale facet, sharing the outline's top and right corners, gives the flat shape its cut
    // look.
    Fill(c,
         Polygon({{centre.x, centre.y - s * 0.5f},
                  {centre.x + s * 0.4f, centre.y - s * 0.1f},
                  {centre.x, centre.y - s * 0.05f}}),
         WithAlpha(kWhite, 0.35f));
}

void KeyProp(Canvas& c, Vec2 centre, float s) {
    Glow(c, centre, s, Hex(0xffd060), 0.4f);
    Fill(c, glyph::Key(centre, s),
         Vertical(centre.y - s * 0.2f, centre.y + s * 0.2f,
                  {{0.0f, Hex(0xffe9a0)}, {1.0f, Hex(0xc08a20)}}));
}

}  // namespace tools::img

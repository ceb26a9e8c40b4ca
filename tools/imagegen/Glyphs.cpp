/*
 * Composes each icon into one shape from primitives, with coordinates given as fractions of `s`
 * around `c` and y pointing down, so an icon scales and moves as a whole. Holes are cut out with
 * Subtract and not painted over, so whatever lies behind the icon shows through them. Larger icons
 * reuse smaller ones: Speaker adds waves to SpeakerMuted, and Padlock cuts out a Keyhole.
 */
#include "imagegen/Glyphs.h"

#include <cmath>

namespace tools::img::glyph {
namespace {

constexpr float kPi = 3.14159265f;

// Maps icon units to pixels: with c = (50, 50) and s = 40, (0.5, -0.25) becomes (70, 40).
Vec2 At(Vec2 c, float s, float x, float y) {
    return {c.x + x * s, c.y + y * s};
}

// A triangle arrow head at `tip` pointing along `angle`.
Shape Head(Vec2 tip, float angle, float length, float width) {
    // `back` is the middle of the base and `side` is half the width at right angles to `angle`. At
    // angle 0 with the tip at (36, 0), length 36 and width 50, the base corners are (0, 25) and
    // (0, -25).
    Vec2 back{tip.x - std::cos(angle) * length, tip.y - std::sin(angle) * length};
    Vec2 side{-std::sin(angle) * width * 0.5f, std::cos(angle) * width * 0.5f};
    return Offset(Polygon({tip, back + side, back - side}), length * 0.06f);
}

}  // namespace

// Two bars 0.22 s wide with a gap of 0.16 s between them.
Shape Pause(Vec2 c, float s) {
    return Union(
        Rect(c.x - 0.3f * s, c.y - 0.35f * s, c.x - 0.08f * s, c.y + 0.35f * s, 0.05f * s),
        Rect(c.x + 0.08f * s, c.y - 0.35f * s, c.x + 0.3f * s, c.y + 0.35f * s, 0.05f * s));
}

// The tip reaches further from `c` than the flat side does, because a triangle's weight lies near
// its base; this keeps it looking centred.
Shape Play(Vec2 c, float s) {
    return Offset(
        Polygon({At(c, s, -0.22f, -0.32f), At(c, s, 0.34f, 0.0f), At(c, s, -0.22f, 0.32f)}),
        0.05f * s);
}

// The right note sits 0.08 s higher than the left, and the stems and beam rise by the same amount,
// so all the parts must move together.
Shape MusicNote(Vec2 c, float s) {
    // Two quavers joined by a beam.
    return Union({Ellipse(At(c, s, -0.22f, 0.24f), 0.13f * s, 0.1f * s),
                  Ellipse(At(c, s, 0.2f, 0.16f), 0.13f * s, 0.1f * s),
                  Rect(c.x - 0.14f * s, c.y - 0.3f * s, c.x - 0.08f * s, c.y + 0.24f * s),
                  Rect(c.x + 0.28f * s, c.y - 0.38f * s, c.x + 0.34f * s, c.y + 0.16f * s),
                  Polygon({At(c, s, -0.14f, -0.3f), At(c, s, 0.34f, -0.38f),
                           At(c, s, 0.34f, -0.24f), At(c, s, -0.14f, -0.16f)})});
}

Shape SpeakerMuted(Vec2 c, float s) {
    return Offset(
        Polygon({At(c, s, -0.36f, -0.12f), At(c, s, -0.18f, -0.12f), At(c, s, 0.02f, -0.32f),
                 At(c, s, 0.02f, 0.32f), At(c, s, -0.18f, 0.12f), At(c, s, -0.36f, 0.12f)}),
        0.03f * s);
}

// The waves are arcs around angle 0, so they open to the right, away from the cone.
Shape Speaker(Vec2 c, float s) {
    Vec2 o = At(c, s, -0.02f, 0.0f);
    return Union({SpeakerMuted(c, s), Arc(o, 0.2f * s, 0.07f * s, -0.8f, 0.8f),
                  Arc(o, 0.36f * s, 0.07f * s, -0.85f, 0.85f)});
}

Shape Slash(Vec2 c, float s) {
    return Capsule(At(c, s, -0.36f, -0.36f), At(c, s, 0.36f, 0.36f), 0.06f * s);
}

Shape Share(Vec2 c, float s) {
    Vec2 a = At(c, s, 0.22f, -0.26f), b = At(c, s, -0.24f, 0.0f), d = At(c, s, 0.22f, 0.26f);
    return Union({Circle(a, 0.11f * s), Circle(b, 0.11f * s), Circle(d, 0.11f * s),
                  Capsule(a, b, 0.035f * s), Capsule(b, d, 0.035f * s)});
}

// With y down, the arc from -pi/2 to pi/2 runs from the top, round the right side, to the bottom.
// Its ends lie at y = -0.2 and 0.28, where the two straight strokes start, and their radius of
// 0.045 is half the arc's width of 0.09.
Shape Back(Vec2 c, float s) {
    // A U-turn arrow: an arc over the top, the head pointing left.
    Vec2 o = At(c, s, 0.04f, 0.04f);
    Shape bow = Arc(o, 0.24f * s, 0.09f * s, -kPi * 0.5f, kPi * 0.5f);
    Shape foot = Capsule(At(c, s, 0.04f, 0.28f), At(c, s, -0.14f, 0.28f), 0.045f * s);
    Shape top = Capsule(At(c, s, 0.04f, -0.2f), At(c, s, -0.1f, -0.2f), 0.045f * s);
    // The head is 0.26 long from its tip at -0.36, so its base meets the top stroke's end at -0.1.
    return Union({bow, foot, top, Head(At(c, s, -0.36f, -0.2f), kPi, 0.26f * s, 0.34f * s)});
}

// The head's base is at x = 0 and the shaft runs on to 0.05 s, so they overlap and no seam shows.
Shape Arrow(Vec2 c, float s) {
    return Union(Rect(c.x - 0.34f * s, c.y - 0.1f * s, c.x + 0.05f * s, c.y + 0.1f * s, 0.03f * s),
                 Head(At(c, s, 0.36f, 0.0f), 0.0f, 0.36f * s, 0.5f * s));
}

Shape Padlock(Vec2 c, float s) {
    Shape body = Rect(c.x - 0.3f * s, c.y - 0.06f * s, c.x + 0.3f * s, c.y + 0.38f * s, 0.06f * s);
    Shape shackle = Subtract(Arc(At(c, s, 0.0f, -0.12f), 0.19f * s, 0.09f * s, -kPi, 0.0f),
                             Rect(c.x - s, c.y - 0.02f * s, c.x + s, c.y + s));
    // The ring's radius of 0.19 and width of 0.09 put its edges at 0.145 and 0.235, which the legs
    // repeat. They begin above the ring's ends and finish inside the body, bridging the two.
    Shape legs = Union(Rect(c.x - 0.235f * s, c.y - 0.14f * s, c.x - 0.145f * s, c.y),
                       Rect(c.x + 0.145f * s, c.y - 0.14f * s, c.x + 0.235f * s, c.y));
    return Subtract(Union({body, shackle, legs}), Keyhole(At(c, s, 0.0f, 0.16f), 0.3f * s));
}

// The slot starts at -0.05, inside the circle, whose lower edge is at 0.08, so the two parts
// merge.
Shape Keyhole(Vec2 c, float s) {
    return Union(Circle(At(c, s, 0.0f, -0.12f), 0.2f * s),
                 Polygon({At(c, s, -0.09f, -0.05f), At(c, s, 0.09f, -0.05f), At(c, s, 0.15f, 0.35f),
                          At(c, s, -0.15f, 0.35f)}));
}

Shape StarShape(Vec2 c, float s) {
    return Offset(Star(At(c, s, 0.0f, 0.03f), 0.44f * s, 0.19f * s, 5), 0.03f * s);
}

Shape Home(Vec2 c, float s) {
    Shape roof =
        Offset(Polygon({At(c, s, -0.4f, -0.02f), At(c, s, 0.0f, -0.38f), At(c, s, 0.4f, -0.02f)}),
               0.03f * s);
    Shape walls =
        Rect(c.x - 0.27f * s, c.y - 0.08f * s, c.x + 0.27f * s, c.y + 0.34f * s, 0.02f * s);
    // The door runs 0.01 s below the walls, so that the cut opens the bottom edge and leaves no
    // thin strip.
    Shape door = Rect(c.x - 0.08f * s, c.y + 0.1f * s, c.x + 0.08f * s, c.y + 0.35f * s, 0.03f * s);
    return Subtract(Union(roof, walls), door);
}

Shape Restart(Vec2 c, float s) {
    // The sweep is 1.8 pi, or 324 degrees, which leaves a gap of 36 degrees for the arrow head.
    Shape ring = Arc(c, 0.28f * s, 0.1f * s, -kPi * 0.35f, kPi * 1.45f);
    // The arc's starting point, pushed down by 0.16 s so that the 0.24 s long head covers the
    // ring's end and does not merely touch it.
    Vec2 tip{c.x + 0.28f * s * std::cos(-kPi * 0.35f) + 0.02f * s,
             c.y + 0.28f * s * std::sin(-kPi * 0.35f) + 0.16f * s};
    return Union(ring, Head(tip, kPi * 0.62f, 0.24f * s, 0.32f * s));
}

// Each tooth takes four of the 32 points: numbers 1 and 2 lie on the outer radius, 0 and 3 on the
// inner one. Crown, gap and both flanks thus span 11.25 degrees each.
Shape Gear(Vec2 c, float s) {
    std::vector<Vec2> pts;
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(teeth * 4);
        float r = (i % 4 == 1 || i % 4 == 2) ? 0.42f * s : 0.31f * s;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return Subtract(Offset(Polygon(pts), 0.02f * s), Circle(c, 0.13f * s));
}

Shape Close(Vec2 c, float s) {
    return Union(Capsule(At(c, s, -0.26f, -0.26f), At(c, s, 0.26f, 0.26f), 0.08f * s),
                 Capsule(At(c, s, -0.26f, 0.26f), At(c, s, 0.26f, -0.26f), 0.08f * s));
}

// Both strokes share the point (-0.08, 0.24), so their round ends form a smooth corner.
Shape Check(Vec2 c, float s) {
    return Union(Capsule(At(c, s, -0.3f, 0.02f), At(c, s, -0.08f, 0.24f), 0.08f * s),
                 Capsule(At(c, s, -0.08f, 0.24f), At(c, s, 0.32f, -0.24f), 0.08f * s));
}

Shape Video(Vec2 c, float s) {
    Shape body = Rect(c.x - 0.38f * s, c.y - 0.2f * s, c.x + 0.14f * s, c.y + 0.22f * s, 0.06f * s);
    Shape lens = Offset(
        Polygon({At(c, s, 0.14f, 0.0f), At(c, s, 0.4f, -0.18f), At(c, s, 0.4f, 0.2f)}), 0.02f * s);
    // The reels reach down to -0.19 and the body begins at -0.2, so they only just overlap;
    // raising them would detach them.
    Shape reels =
        Union(Circle(At(c, s, -0.24f, -0.3f), 0.11f * s), Circle(At(c, s, 0.0f, -0.3f), 0.11f * s));
    return Union({body, lens, reels});
}

Shape Key(Vec2 c, float s) {
    Shape bow = Subtract(Circle(At(c, s, -0.22f, 0.0f), 0.18f * s),
                         Circle(At(c, s, -0.22f, 0.0f), 0.08f * s));
    // The shaft starts at -0.06, inside the ring's outer edge at -0.04 but clear of the hole,
    // which ends at -0.14.
    Shape shaft = Rect(c.x - 0.06f * s, c.y - 0.05f * s, c.x + 0.42f * s, c.y + 0.05f * s);
    Shape bits = Union(Rect(c.x + 0.24f * s, c.y, c.x + 0.3f * s, c.y + 0.16f * s),
                       Rect(c.x + 0.34f * s, c.y, c.x + 0.42f * s, c.y + 0.2f * s));
    return Union({bow, shaft, bits});
}

}  // namespace tools::img::glyph

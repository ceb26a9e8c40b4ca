// UI sprites: buttons in three states, round icons, stars, coin, grenade,
// the weapon gifts' pictures, touch stick, bars, arrow, panel, page dots,
// lock, damage overlay. Each is its own PNG with a transparent background, drawn a little inside its
// edges so that shadows fit.
#include <algorithm>
#include <cmath>
#include <string>

#include "imagegen/Glyphs.h"
#include "imagegen/Pictures.h"
#include "imagegen/Props.h"

namespace tools::img {
namespace {

// ---- Palette -----------------------------------------------------------------

constexpr Rgba kButton = Hex(0x5e9c2c);  // olive green
constexpr Rgba kButtonRim = Hex(0x25400f);
constexpr Rgba kIconFace = Hex(0x27304d);  // slate disc
constexpr Rgba kIconRim = Hex(0x9aa6d0);
constexpr Rgba kGlyph = Hex(0xf4f6ff);
constexpr Rgba kOff = Hex(0xe8413a);
constexpr Rgba kGold = Hex(0xf5c02e);
constexpr Rgba kShadow = Hex(0x000000, 0.45f);

float W(const Canvas& c) {
    return static_cast<float>(c.Width());
}
float H(const Canvas& c) {
    return static_cast<float>(c.Height());
}
Vec2 Centre(const Canvas& c) {
    return {W(c) * 0.5f, H(c) * 0.5f};
}

// ---- Buttons -------------------------------------------------------------------

enum class State { Normal, Hover, Pressed };
// A new form needs a case in ButtonShape and a row in the forms table of Sprites().
enum class Form { Rect, Round, Pill, Square };

// Leaves 4 pixels above and 8 below, then shifts the whole outline by drop. On a 128x128 canvas
// the round form has its centre at y = 62 and radius 58, so it ends at 120, or at 124 when
// pressed.
Shape ButtonShape(const Canvas& c, Form form, float drop) {
    float pad = 4.0f, bottom = H(c) - 8.0f;  // room for the shadow below
    switch (form) {
        case Form::Round:
            return Circle({W(c) * 0.5f, (bottom + pad) * 0.5f + drop}, (bottom - pad) * 0.5f);
        case Form::Pill:
            // The canvas height is deliberately too large a radius: Rect caps it at half the
            // shorter side. At 256x80 the body is 68 high, so the radius becomes 34 and the ends
            // are half circles.
            return Rect(pad, pad + drop, W(c) - pad, bottom + drop, H(c));
        case Form::Square:
            return Rect(pad, pad + drop, W(c) - pad, bottom + drop, 22.0f);
        // Leaves the switch for the return below, which also gives the function a result on every
        // path.
        case Form::Rect:
            break;
    }
    return Rect(pad, pad + drop, W(c) - pad, bottom + drop, 16.0f);
}

void Button(Canvas& c, Form form, State state) {
    // Pressed: the face sinks onto its shadow and darkens; hover: it brightens.
    float drop = state == State::Pressed ? 4.0f : 0.0f;
    Rgba face = state == State::Hover     ? Shade(kButton, 0.1f)
                : state == State::Pressed ? Shade(kButton, -0.18f)
                                          : kButton;
    Shape body = ButtonShape(c, form, drop);
    const Box& b = body.bounds;
    // The face drops 4 pixels when pressed while the shadow offset shrinks from 5 to 1.5, so the
    // shadow stays almost where it was (5 against 5.5) and only the face seems to move.
    Shadow(c, body, {0.0f, state == State::Pressed ? 1.5f : 5.0f}, 3.0f, kShadow);
    // The rim colour fills the whole body, and the face, 3 pixels smaller, is painted over it.
    // Only the ring between them stays visible, so this order matters.
    Fill(c, body, kButtonRim);
    Shape inner = Offset(body, -3.0f);
    Fill(c, inner,
         Vertical(b.y0, b.y1,
                  {{0.0f, Shade(face, 0.25f)}, {0.5f, face}, {1.0f, Shade(face, -0.25f)}}));
    // A gloss on the upper half.
    Shape gloss = Intersect(Offset(body, -6.0f), Rect(b.x0, b.y0, b.x1, (b.y0 + b.y1) * 0.5f));
    // The gradient ends at the same middle line that clips the gloss, so it has faded to 0.05
    // where it is cut off.
    Fill(c, gloss,
         Vertical(b.y0, (b.y0 + b.y1) * 0.5f,
                  {{0.0f, WithAlpha(kWhite, 0.35f)}, {1.0f, WithAlpha(kWhite, 0.05f)}}),
         2.0f);
    // The ring covers depths 0.25 to 2.75 inside the body, so it recolours the 3-pixel rim and
    // leaves the face alone.
    if (state == State::Hover) Fill(c, Outline(Offset(body, -1.5f), 2.5f), Hex(0xfff3a0));
}

// ---- Icons ---------------------------------------------------------------------

// The round slate disc every icon sits on.
void IconDisc(Canvas& c) {
    Vec2 o = Centre(c);
    // At 128 pixels r is 58, and with the centre raised by 2 the disc runs from y = 4 to 120,
    // which leaves 8 pixels below for the shadow.
    float r = W(c) * 0.5f - 6.0f;
    Shape disc = Circle({o.x, o.y - 2.0f}, r);
    Shadow(c, disc, {0.0f, 4.0f}, 4.0f, kShadow);
    Fill(c, disc, kIconRim);
    // Shrinking by 4 leaves the rim colour showing as a ring. The gradient's centre is moved up
    // and left, so the light seems to come from there.
    Fill(c, Offset(disc, -4.0f),
         Radial({o.x - r * 0.3f, o.y - r * 0.4f}, r * 1.6f,
                {{0.0f, Shade(kIconFace, 0.25f)}, {1.0f, Shade(kIconFace, -0.4f)}}));
    Fill(
        c, Intersect(Offset(disc, -8.0f), Rect(0, 0, W(c), o.y - 2.0f)),
        Vertical(o.y - r, o.y, {{0.0f, WithAlpha(kWhite, 0.18f)}, {1.0f, WithAlpha(kWhite, 0.0f)}}),
        2.0f);
}

void GlyphOn(Canvas& c, const Shape& glyph, Rgba colour) {
    Shadow(c, glyph, {0.0f, 3.0f}, 3.0f, Hex(0x000000, 0.5f));
    Fill(c, glyph, colour);
}

using GlyphFn = Shape (*)(Vec2, float);

// Returns the drawing step without running it. glyph and off are captured by value, so the closure
// can be called long after the icon table in Sprites() is gone.
std::function<void(Canvas&)> Icon(GlyphFn glyph, bool off = false) {
    return [glyph, off](Canvas& c) {
        IconDisc(c);
        // Raised by the same 2 pixels as the disc in IconDisc; change both together or the glyph
        // sits off centre.
        Vec2 o{W(c) * 0.5f, H(c) * 0.5f - 2.0f};
        float s = W(c) * 0.56f;
        GlyphOn(c, glyph(o, s), kGlyph);
        if (off) {
            // glyph::Slash still works although a variable called glyph is in scope, because a
            // name in front of :: is looked up without regard to variables.
            Shape slash = glyph::Slash(o, s * 1.1f);
            // A dark edge 4 pixels wider goes down first, so that the red slash stands apart from
            // the pale glyph it crosses.
            Fill(c, Offset(slash, 4.0f), Hex(0x1a1f33));
            Fill(c, slash, kOff);
        }
    };
}

void MarkerOff(Canvas& c) {
    Vec2 o = Centre(c);
    Shape slash = glyph::Slash(o, W(c) * 0.62f);
    Shadow(c, slash, {0.0f, 3.0f}, 3.0f, kShadow);
    Fill(c, Offset(slash, 4.0f), kWhite);
    Fill(c, slash, kOff);
}

// ---- Game sprites ----------------------------------------------------------------

void StarSprite(Canvas& c, bool full) {
    Vec2 o = Centre(c);
    // Both variants are built from this one outline, so swapping the empty star for the full one
    // doesn't make it jump.
    Shape star = glyph::StarShape(o, W(c) * 0.92f);
    Shadow(c, star, {0.0f, 4.0f}, 4.0f, kShadow);
    // The border is a copy grown by 3 pixels and has to be painted before the star, which covers
    // all but its edge.
    Fill(c, Offset(star, 3.0f), full ? Hex(0x8a5a08) : Hex(0x2a2e40));
    if (full) {
        Fill(c, star,
             Radial({o.x - 10.0f, o.y - 18.0f}, W(c) * 0.6f,
                    {{0.0f, Hex(0xfff3b0)}, {0.5f, kGold}, {1.0f, Hex(0xd08a10)}}));
        // The highlight is kept 8 pixels inside the star and cut at the centre line, so it never
        // reaches the border.
        Fill(c, Intersect(Offset(star, -8.0f), Rect(0, 0, W(c), o.y)), WithAlpha(kWhite, 0.25f),
             2.0f);
    } else {
        Fill(c, star, Vertical(0, H(c), {{0.0f, Hex(0x5a6078)}, {1.0f, Hex(0x3a3f55)}}));
    }
}

void CoinSprite(Canvas& c) {
    Vec2 o = Centre(c);
    float r = W(c) * 0.42f;
    // The shadow is cast by the radius-r circle; the rim that follows is 2 pixels wider and the
    // coin's face then covers all but that edge.
    Shadow(c, Circle(o, r), {0.0f, 4.0f}, 4.0f, kShadow);
    Fill(c, Circle(o, r + 2.0f), Hex(0x8a5a08));
    CoinDisc(c, o, r);
    Fill(c, glyph::StarShape(o, r * 0.9f), Hex(0xd89a1c));
    // The light star is shifted 1.5 pixels up and left over the dark one. The sliver of dark left
    // at the lower right makes the star look raised.
    Fill(c, Translate(glyph::StarShape(o, r * 0.9f), {-1.5f, -1.5f}), Hex(0xffe27a));
}

void GrenadeSprite(Canvas& c) {
    // The centre sits below the middle because the fuse parts rise above the body. At 128 pixels
    // o.y is 71.7 and r is 38.4, so the pin ring, the highest part, tops out near y = 10.
    Vec2 o{W(c) * 0.5f, H(c) * 0.56f};
    float r = W(c) * 0.3f;
    Shape body = Ellipse(o, r, r * 1.15f);
    Shadow(c, body, {0.0f, 4.0f}, 4.0f, kShadow);
    Fill(c, body,
         Radial({o.x - r * 0.4f, o.y - r * 0.5f}, r * 2.0f,
                {{0.0f, Hex(0x9bb060)}, {0.6f, Hex(0x5a6e2a)}, {1.0f, Hex(0x2e3a12)}}));
    // Segments of the casing.
    for (float u : {-0.5f, 0.0f, 0.5f})
        Fill(c, Intersect(Rect(o.x + u * r - 1.5f, 0, o.x + u * r + 1.5f, H(c)), body),
             Hex(0x2e3a12, 0.7f));
    // The bands span the whole canvas and are cut to the body, so they end exactly on its curve.
    // Their positions count in r: v = 0.3 puts a band 11.5 pixels below the centre at 128 pixels.
    for (float v : {-0.4f, 0.3f})
        Fill(c, Intersect(Rect(0, o.y + v * r - 1.5f, W(c), o.y + v * r + 1.5f), body),
             Hex(0x2e3a12, 0.7f));
    // Fuse head, lever and pin ring.
    Fill(c, Rect(o.x - r * 0.35f, o.y - r * 1.45f, o.x + r * 0.35f, o.y - r * 1.05f, 3.0f),
         Hex(0x8a8f9a));
    // Starts inside the fuse head's height and is painted after it, so the lever appears hooked
    // over the head.
    Fill(c, Capsule({o.x + r * 0.3f, o.y - r * 1.35f}, {o.x + r * 0.75f, o.y - r * 0.2f}, 4.0f),
         Hex(0xa8adb8));
    // An outline, not a filled circle, so the middle of the ring stays open.
    Fill(c, Outline(Circle({o.x - r * 0.62f, o.y - r * 1.3f}, r * 0.26f), 4.0f), Hex(0xd0d4de));
}

// ---- Weapon gifts ----------------------------------------------------------------
// A gift crate shows which gun it holds: a side view of the gun, muzzle to the
// right, on a rounded tile that reads against the crate's green.

constexpr Rgba kSteel = Hex(0x3c4048);
constexpr Rgba kSteelLight = Hex(0x8c939e);
constexpr Rgba kWood = Hex(0x8a4f22);

// Has to be the first call of a weapon picture, since the tile would cover anything drawn before
// it. Within it the gold rim comes last, so the glow can't tint it.
void WeaponTile(Canvas& c, Rgba glow) {
    Shape tile = Rect(6, 6, W(c) - 6, H(c) - 6, 28.0f);
    Shadow(c, tile, {0.0f, 4.0f}, 5.0f, kShadow);
    Fill(c, tile, Vertical(0, H(c), {{0.0f, Hex(0x3a4458)}, {1.0f, Hex(0x1c2230)}}));
    Glow(c, Centre(c), W(c) * 0.45f, WithAlpha(glow, 0.35f));
    // The outline is centred on the tile's edge, 3 pixels to each side, so it comes within 3
    // pixels of the canvas border.
    Fill(c, Outline(tile, 6.0f), Hex(0xe8c84a));
}

// The gun's metal: a darker body with a lit top edge.
void Metal(Canvas& c, const Shape& part, float top, float bottom) {
    // top and bottom should be the part's own y range, as the callers pass it. A wider range would
    // push the light band at the start of the gradient off the part.
    Fill(c, part,
         Vertical(top, bottom, {{0.0f, kSteelLight}, {0.35f, kSteel}, {1.0f, Hex(0x1e2126)}}));
}

void ShotgunPicture(Canvas& c) {
    WeaponTile(c, Hex(0xffb040));
    // The gun is laid out on a 256-unit grid and s converts that to pixels, so s is 1 at the size
    // registered in Sprites(). The margins and radii in WeaponTile are plain pixels and don't
    // scale with it.
    const float s = W(c) / 256.0f;
    // Stock, receiver, pump and the long barrel over its magazine tube.
    Shape stock = Polygon({{28 * s, 128 * s},
                           {92 * s, 118 * s},
                           {92 * s, 146 * s},
                           {36 * s, 168 * s},
                           {24 * s, 160 * s}});
    // 118 and 168 are the highest and lowest points of the stock, so the gradient spans it
    // exactly.
    Fill(c, stock, Vertical(118 * s, 168 * s, {{0.0f, Hex(0xb06a30)}, {1.0f, kWood}}));
    Metal(c, Rect(88 * s, 112 * s, 132 * s, 146 * s, 4 * s), 112 * s, 146 * s);
    Fill(c, Capsule({100 * s, 148 * s}, {112 * s, 164 * s}, 5 * s), kSteel);  // grip guard
    Metal(c, Rect(130 * s, 114 * s, 234 * s, 126 * s, 3 * s), 114 * s, 126 * s);
    // Begins one unit below the barrel, which ends at 126, so a thin line of the tile separates
    // the two tubes.
    Metal(c, Rect(130 * s, 127 * s, 214 * s, 137 * s, 3 * s), 127 * s, 137 * s);
    // Runs from 124 to 142 and so overlaps both tubes. It must follow them to look wrapped around
    // them and to hide the gap.
    Fill(c, Rect(150 * s, 124 * s, 196 * s, 142 * s, 5 * s),
         Vertical(124 * s, 142 * s, {{0.0f, Hex(0xb06a30)}, {1.0f, kWood}}));
    // Grooves 3 units wide; the last ends at 191, short of the pump's end at 196.
    for (float x : {158.0f, 168.0f, 178.0f, 188.0f})
        Fill(c, Rect(x * s, 126 * s, (x + 3) * s, 140 * s), Hex(0x4a2a10));
}

void FlameGunPicture(Canvas& c) {
    WeaponTile(c, Hex(0xff5a20));
    const float s = W(c) / 256.0f;
    // The flame first, so that the nozzle sits in front of it.
    Light(c, Ellipse({212 * s, 112 * s}, 30 * s, 18 * s),
          Radial({200 * s, 114 * s}, 36 * s,
                 {{0.0f, Hex(0xfff2a0)}, {0.5f, Hex(0xff8a20)}, {1.0f, Hex(0xc02000, 0.0f)}}),
          6.0f);
    // Fuel tank under the gun, body, grip and the nozzle.
    Fill(c, Capsule({70 * s, 162 * s}, {150 * s, 162 * s}, 17 * s),
         Vertical(145 * s, 179 * s,
                  {{0.0f, Hex(0xff6a50)}, {0.5f, Hex(0xc8281c)}, {1.0f, Hex(0x6a100a)}}));
    // Ends at 134, above the top of the tank at 145; the grip drawn next fills the space between
    // them.
    Metal(c, Rect(44 * s, 100 * s, 170 * s, 134 * s, 8 * s), 100 * s, 134 * s);
    // Reaches from 132, just inside the body, to 150, just inside the tank, so no gap shows at
    // either joint.
    Fill(c, Polygon({{76 * s, 132 * s}, {96 * s, 132 * s}, {88 * s, 150 * s}, {70 * s, 150 * s}}),
         kSteel);
    // Starts 2 units inside the body's right end at 170, so the rounded corners leave no break.
    Metal(c, Rect(168 * s, 106 * s, 190 * s, 126 * s, 3 * s), 106 * s, 126 * s);
    // Painted after the nozzle to cover its end at 190 with a collar that is taller by 4 units on
    // each side.
    Fill(c, Rect(186 * s, 102 * s, 194 * s, 130 * s, 2 * s), Hex(0xe8c84a));
}

void MinigunPicture(Canvas& c) {
    WeaponTile(c, Hex(0x70c0ff));
    const float s = W(c) / 256.0f;
    // Motor housing with its carry handle, the barrel cluster and its clamps.
    Fill(c, Outline(Rect(62 * s, 74 * s, 118 * s, 104 * s, 10 * s), 7 * s), kSteel);
    // Starts at 98 while the handle's loop reaches below 104, so painting the housing second hides
    // the bottom of the loop and leaves an arch.
    Metal(c, Rect(34 * s, 98 * s, 112 * s, 156 * s, 12 * s), 98 * s, 156 * s);
    Fill(c, Capsule({56 * s, 156 * s}, {48 * s, 180 * s}, 8 * s), kSteel);
    // Barrels 9 units high at steps of 12 leave 3 units of tile between neighbours. They start 2
    // units inside the housing, which ends at 112.
    for (float y : {108.0f, 120.0f, 132.0f, 144.0f})
        Metal(c, Rect(110 * s, y * s, 230 * s, (y + 9) * s, 4 * s), y * s, (y + 9) * s);
    // The clamps go last to cross all four barrels. They run from 102 to 159, which is 6 units
    // beyond the outer barrels (108 to 153) at both ends.
    for (float x : {124.0f, 190.0f, 222.0f})
        Metal(c, Rect(x * s, 102 * s, (x + 10) * s, 159 * s, 3 * s), 102 * s, 159 * s);
}

void StickBase(Canvas& c) {
    Vec2 o = Centre(c);
    float r = W(c) * 0.47f;
    // The alpha rises from 0.15 in the middle to 0.5 at the rim, so what lies under the stick
    // stays visible where the thumb works.
    Fill(c, Circle(o, r),
         Radial(o, r,
                {{0.0f, Hex(0x202840, 0.15f)},
                 {0.8f, Hex(0x202840, 0.35f)},
                 {1.0f, Hex(0x202840, 0.5f)}}));
    Fill(c, Outline(Circle(o, r - 3.0f), 4.0f), WithAlpha(kWhite, 0.55f));
    Fill(c, Outline(Circle(o, r * 0.55f), 2.0f), WithAlpha(kWhite, 0.2f));
    // Chevrons at the four points of the compass.
    for (int k = 0; k < 4; ++k) {
        // Quarter turns: k = 0 points right and, as y runs down, k = 1 points down.
        float a = 1.5707963f * static_cast<float>(k);
        Vec2 tip{o.x + std::cos(a) * r * 0.86f, o.y + std::sin(a) * r * 0.86f};
        Vec2 back{o.x + std::cos(a) * r * 0.72f, o.y + std::sin(a) * r * 0.72f};
        // Perpendicular to the pointing direction, so one formula serves all four triangles. For k
        // = 1 the tip lies below the centre and side is horizontal, a tenth of r long.
        Vec2 side{-std::sin(a) * r * 0.1f, std::cos(a) * r * 0.1f};
        // Growing the triangle by 1.5 pixels also rounds its sharp corners.
        Fill(c, Offset(Polygon({tip, back + side, back - side}), 1.5f), WithAlpha(kWhite, 0.6f));
    }
}

void StickKnob(Canvas& c) {
    Vec2 o = Centre(c);
    float r = W(c) * 0.44f;
    Shadow(c, Circle(o, r), {0.0f, 4.0f}, 5.0f, kShadow);
    // The gradient's centre is up and left of the knob's, and its radius of 1.7 r lets it reach
    // the far side before the darkest colour, which gives a domed look.
    Fill(c, Circle(o, r),
         Radial({o.x - r * 0.35f, o.y - r * 0.4f}, r * 1.7f,
                {{0.0f, Hex(0xf0f2ff, 0.95f)},
                 {0.5f, Hex(0xa8b0d0, 0.9f)},
                 {1.0f, Hex(0x505a80, 0.9f)}}));
    Fill(c, Outline(Circle(o, r - 2.0f), 2.5f), WithAlpha(kWhite, 0.7f));
    Fill(c, Outline(Circle(o, r * 0.5f), 3.0f), Hex(0x5a6488, 0.5f));
}

void BarFrame(Canvas& c) {
    // At 256x32 this spans y = 2 to 28 with radius 13, half its height, so the ends are half
    // circles. The dark channel below is 3 pixels smaller: x 5 to 251, y 5 to 25. BarFill repeats
    // those numbers, so a new margin here needs the same change there.
    Shape frame = Rect(2, 2, W(c) - 2, H(c) - 4, (H(c) - 6) * 0.5f);
    Shadow(c, frame, {0.0f, 2.0f}, 2.0f, kShadow);
    Fill(c, frame, Hex(0xdde2f0));
    Fill(c, Offset(frame, -3.0f),
         Vertical(0, H(c), {{0.0f, Hex(0x0c0e18)}, {1.0f, Hex(0x2a3048)}}));
}

void BarFill(Canvas& c, Rgba colour) {
    // Sized to sit exactly inside the frame's inner edge.
    Shape fill = Rect(5, 5, W(c) - 5, H(c) - 7, (H(c) - 12) * 0.5f);
    // The colour stops follow the fill's own height, not the canvas's, and are derived from
    // colour, so one routine serves every bar colour.
    Fill(c, fill,
         Vertical(5, H(c) - 7,
                  {{0.0f, Shade(colour, 0.35f)}, {0.45f, colour}, {1.0f, Shade(colour, -0.35f)}}));
    // A stripe 3 pixels high, cut to the fill so that it doesn't stick out past the rounded ends.
    Fill(c, Intersect(fill, Rect(0, 7, W(c), 10)), WithAlpha(kWhite, 0.3f));
}

void ArrowSprite(Canvas& c) {
    Vec2 o = Centre(c);
    Shape arrow = glyph::Arrow(o, W(c) * 0.86f);
    Shadow(c, arrow, {0.0f, 4.0f}, 4.0f, kShadow);
    Fill(c, Offset(arrow, 4.0f), Hex(0x5a3a00));
    // The gradient covers a fixed 60 pixels around the centre, so it doesn't follow a change of
    // canvas size as the arrow itself does.
    Fill(c, arrow, Vertical(o.y - 30, o.y + 30, {{0.0f, Hex(0xffe680)}, {1.0f, Hex(0xf09a10)}}));
}

void PanelSprite(Canvas& c) {
    // The bottom margin is 10 against 6 elsewhere, because the shadow is offset downwards by 5.
    Shape panel = Rect(6, 6, W(c) - 6, H(c) - 10, 28.0f);
    Shadow(c, panel, {0.0f, 5.0f}, 6.0f, kShadow);
    Fill(c, panel, Hex(0x8a96c0));
    Fill(c, Offset(panel, -4.0f),
         Vertical(6, H(c) - 10, {{0.0f, Hex(0x2e3858, 0.97f)}, {1.0f, Hex(0x161b30, 0.97f)}}));
    // A title band across the top.
    Fill(c, Intersect(Offset(panel, -4.0f), Rect(0, 0, W(c), 64)),
         Vertical(10, 64, {{0.0f, Hex(0x44507a)}, {1.0f, Hex(0x323c60)}}));
    // Straddles y = 64, where the title band stops, and so covers the seam. The inset of 10 is the
    // panel's margin of 6 plus its 4-pixel border.
    Fill(c, Rect(10, 63, W(c) - 10, 65), Hex(0x8a96c0, 0.8f));
}

void PageDot(Canvas& c, bool on) {
    Vec2 o = Centre(c);
    float r = W(c) * 0.36f;
    // Painted before the dot, which hides its middle and leaves a halo. At 32 pixels r is 11.5 and
    // the halo's radius 16.1, about half the canvas.
    if (on) Glow(c, o, r * 1.4f, Hex(0xffe080), 0.5f);
    Fill(c, Circle(o, r), on ? kGold : Hex(0x6a7090, 0.8f));
    Fill(c, Outline(Circle(o, r), 2.0f), on ? Hex(0xfff3c0) : Hex(0x30364e));
}

void LockSprite(Canvas& c) {
    Vec2 o = Centre(c);
    // Moved down 4 pixels from the centre, while the gradient below still runs around the canvas
    // centre.
    Shape lock = glyph::Padlock({o.x, o.y + 4.0f}, W(c) * 0.8f);
    Shadow(c, lock, {0.0f, 4.0f}, 4.0f, kShadow);
    Fill(c, Offset(lock, 3.0f), Hex(0x5a3a00));
    Fill(c, lock, Vertical(o.y - 40, o.y + 40, {{0.0f, Hex(0xfff0a0)}, {1.0f, Hex(0xc08418)}}));
}

void LevelTile(Canvas& c) {
    Shape tile = Rect(6, 6, W(c) - 6, H(c) - 10, 24.0f);
    Shadow(c, tile, {0.0f, 5.0f}, 4.0f, kShadow);
    Fill(c, tile, Hex(0x1a1f33));
    Fill(c, Offset(tile, -4.0f),
         Vertical(6, H(c) - 10, {{0.0f, Hex(0x5a6aa8)}, {1.0f, Hex(0x2e3862)}}));
    // Covers the part of the inner face above 45% of the height, which is y = 72 on a 160-pixel
    // tile.
    Fill(c, Intersect(Offset(tile, -8.0f), Rect(0, 0, W(c), H(c) * 0.45f)),
         WithAlpha(kWhite, 0.15f), 2.0f);
}

void DamageOverlay(Canvas& c) {
    Vec2 o = Centre(c);
    FillAll(c, [o, r = W(c) * 0.72f](Vec2 p) {
        // Stays 0 up to 0.35 r from the centre, which keeps the middle clear: about 65 pixels on a
        // 256 canvas.
        float t = std::clamp(Length(p - o) / r - 0.35f, 0.0f, 1.0f);
        // Squaring t makes the red start gently. At 256 pixels the alpha is about 0.19 at the
        // middle of a side and 0.64 in a corner.
        return Rgba{0.75f, 0.02f, 0.02f, std::min(1.0f, t * t * 1.6f)};
    });
}

void BulletSprite(Canvas& c) {
    Vec2 o = Centre(c);
    float s = W(c);
    Shape casing = Rect(o.x - s * 0.14f, o.y - s * 0.05f, o.x + s * 0.14f, o.y + s * 0.4f, 2.0f);
    // A straight part with an ellipse centred on its top edge. It ends at -0.04 while the casing
    // starts at -0.05, so the two overlap slightly and no gap opens.
    Shape tip = Union(Rect(o.x - s * 0.12f, o.y - s * 0.2f, o.x + s * 0.12f, o.y - s * 0.04f),
                      Ellipse({o.x, o.y - s * 0.2f}, s * 0.12f, s * 0.22f));
    // One shadow for both parts together; a separate one for the tip would fall on the casing
    // already drawn.
    Shadow(c, Union(casing, tip), {0.0f, 2.0f}, 2.0f, kShadow);
    // Both gradient points have y = 0, so the colour changes only across the width. The bright
    // stop at 0.4, between dark sides, makes the casing look round.
    Fill(c, casing,
         Linear({o.x - s * 0.14f, 0}, {o.x + s * 0.14f, 0},
                {{0.0f, Hex(0xa86a10)}, {0.4f, Hex(0xffd870)}, {1.0f, Hex(0x8a5208)}}));
    Fill(c, tip,
         Linear({o.x - s * 0.12f, 0}, {o.x + s * 0.12f, 0},
                {{0.0f, Hex(0x6a4030)}, {0.4f, Hex(0xd89070)}, {1.0f, Hex(0x5a3020)}}));
}

// Binds form and state by value, so the recipe doesn't depend on the loop variables in Sprites().
std::function<void(Canvas&)> ButtonRecipe(Form form, State state) {
    return [form, state](Canvas& c) { Button(c, form, state); };
}

}  // namespace

// Lists the sprites without drawing any: each entry holds a name, a description, a size and a
// closure that paints a canvas when called. The drawing routines take their proportions from the
// canvas but also use fixed pixel margins, so the sizes given here are the ones they suit.
std::vector<PictureRecipe> Sprites() {
    std::vector<PictureRecipe> all;
    struct FormInfo {
        const char* name;
        Form form;
        int w, h;
        const char* what;
    };
    // The size is used twice, for the canvas and for the description text, so the two can't drift
    // apart for buttons.
    const FormInfo forms[] = {{"Rect", Form::Rect, 256, 96, "rounded rectangle"},
                              {"Pill", Form::Pill, 256, 80, "pill"},
                              {"Round", Form::Round, 128, 128, "round"},
                              {"Square", Form::Square, 128, 128, "rounded square"}};
    const std::pair<const char*, State> states[] = {
        {"Normal", State::Normal}, {"Hover", State::Hover}, {"Pressed", State::Pressed}};
    for (const FormInfo& f : forms) {
        for (const auto& [stateName, state] : states) {
            // Gives names such as Sprites/Button_Pill_Hover. The explicit std::string is needed
            // because two character pointers can't be joined with +.
            all.push_back({std::string("Sprites/Button_") + f.name + "_" + stateName,
                           std::string("Button, ") + f.what + ", " + stateName + " (" +
                               std::to_string(f.w) + "x" + std::to_string(f.h) +
                               ", blank face for a label).",
                           f.w, f.h, ButtonRecipe(f.form, state)});
        }
    }
    struct IconInfo {
        const char* name;
        GlyphFn glyph;
        bool off;
        const char* what;
    };
    // MusicOn and MusicOff share a glyph and differ only in the slash; SoundOff has a glyph of its
    // own and gets the slash as well.
    const IconInfo icons[] = {
        {"Pause", glyph::Pause, false, "pause"},
        {"Play", glyph::Play, false, "play / continue"},
        {"MusicOn", glyph::MusicNote, false, "music on"},
        {"MusicOff", glyph::MusicNote, true, "music off (struck through)"},
        {"SoundOn", glyph::Speaker, false, "sound effects on"},
        {"SoundOff", glyph::SpeakerMuted, true, "sound effects off (struck through)"},
        {"Share", glyph::Share, false, "share"},
        {"Back", glyph::Back, false, "back"},
        {"Lock", glyph::Padlock, false, "locked"},
        {"Home", glyph::Home, false, "home / exit to menu"},
        {"Restart", glyph::Restart, false, "restart"},
        {"Settings", glyph::Gear, false, "settings"},
        {"Next", glyph::Arrow, false, "next level"},
        {"Video", glyph::Video, false, "watch a video (rewarded ad)"},
        {"Close", glyph::Close, false, "close"},
        {"Check", glyph::Check, false, "confirm"},
    };
    for (const IconInfo& i : icons) {
        all.push_back({std::string("Sprites/Icon_") + i.name,
                       std::string("Round icon (128x128): ") + i.what + ".", 128, 128,
                       Icon(i.glyph, i.off)});
    }
    // Fills the fields in the order the struct expects. Here the size also stands in the
    // description by hand, so change both together.
    auto add = [&](const char* name, const char* what, int w, int h,
                   std::function<void(Canvas&)> draw) {
        all.push_back({name, what, w, h, std::move(draw)});
    };
    add("Sprites/Marker_Off",
        "Red \"off\" slash to lay over an icon (the music/sound-off markers), 128x128.", 128, 128,
        MarkerOff);
    add("Sprites/Star_Full", "Level star, earned (gold), 128x128.", 128, 128,
        [](Canvas& c) { StarSprite(c, true); });
    add("Sprites/Star_Empty", "Level star, not earned (grey), 128x128.", 128, 128,
        [](Canvas& c) { StarSprite(c, false); });
    add("Sprites/Coin", "Gold coin with a star, 128x128.", 128, 128, CoinSprite);
    add("Sprites/Grenade", "Hand grenade (the grenade button), 128x128.", 128, 128, GrenadeSprite);
    add("Sprites/Weapon_Shotgun", "Gift picture: the shotgun on a tile, 256x256.", 256, 256,
        ShotgunPicture);
    add("Sprites/Weapon_FlameGun", "Gift picture: the flame gun on a tile, 256x256.", 256, 256,
        FlameGunPicture);
    add("Sprites/Weapon_Minigun", "Gift picture: the minigun on a tile, 256x256.", 256, 256,
        MinigunPicture);
    add("Sprites/Bullet", "A cartridge, for the ammunition counter, 64x64.", 64, 64, BulletSprite);
    add("Sprites/Stick_Base", "Touch stick base: a translucent ring with direction marks, 256x256.",
        256, 256, StickBase);
    add("Sprites/Stick_Knob", "Touch stick knob, 128x128.", 128, 128, StickKnob);
    // The frame and the three fills must keep the same canvas size, since BarFill works out its
    // inset from its own canvas.
    add("Sprites/HealthBar_Frame",
        "Bar background and frame, 256x32 (the fill sprites sit inside it).", 256, 32, BarFrame);
    add("Sprites/HealthBar_Fill", "Bar fill, red (health), 256x32.", 256, 32,
        [](Canvas& c) { BarFill(c, Hex(0xd8322a)); });
    add("Sprites/Bar_Fill_Green", "Bar fill, green (objectives, enemy health), 256x32.", 256, 32,
        [](Canvas& c) { BarFill(c, Hex(0x5ec43a)); });
    add("Sprites/Bar_Fill_Gold", "Bar fill, gold (loading progress), 256x32.", 256, 32,
        [](Canvas& c) { BarFill(c, kGold); });
    add("Sprites/Arrow", "Direction arrow pointing right (rotate it), yellow, 128x128.", 128, 128,
        ArrowSprite);
    add("Sprites/Panel", "Panel background with a title band, 512x384.", 512, 384, PanelSprite);
    // Both dots share size and radius, so switching pages changes only the colours and the halo.
    add("Sprites/PageDot_On", "Page indicator dot, current page, 32x32.", 32, 32,
        [](Canvas& c) { PageDot(c, true); });
    add("Sprites/PageDot_Off", "Page indicator dot, other pages, 32x32.", 32, 32,
        [](Canvas& c) { PageDot(c, false); });
    add("Sprites/Lock", "Gold padlock to lay over a locked level button, 128x128.", 128, 128,
        LockSprite);
    add("Sprites/Level_Button", "Level-select tile (the number is a label on it), 160x160.", 160,
        160, LevelTile);
    add("Sprites/Damage_Overlay",
        "Red edges with a clear middle, flashed when the soldier is hurt, 256x256.", 256, 256,
        DamageOverlay);
    return all;
}

}  // namespace tools::img

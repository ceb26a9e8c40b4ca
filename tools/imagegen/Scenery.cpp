/*
 * Paints the backdrop of a night scene in layers on the caller's canvas, from sky and moon to
 * houses, trees, fire and lamps. The functions share no state besides that canvas, and what is
 * drawn later covers what came before, so a scene is composed from back to front with the vignette
 * last. Those with a random element build their own Rng from the seed passed in, so one call does
 * not disturb the numbers of another. Within such a function, one draw more or fewer shifts what
 * comes after.
 */
#include "imagegen/Scenery.h"

#include <algorithm>
#include <cmath>

#include "common/Random.h"

namespace tools::img {

void NightSky(Canvas& c, float horizon, std::uint64_t seed, int stars) {
    FillAll(c, Vertical(0.0f, horizon,
                        {{0.0f, night::kSkyTop}, {0.55f, night::kSkyMid}, {1.0f, night::kSkyLow}}));
    Rng rng(seed);
    for (int i = 0; i < stars; ++i) {
        Vec2 p{rng.Range(0.0f, static_cast<float>(c.Width())), rng.Range(0.0f, horizon * 0.8f)};
        float size = rng.Chance(0.1f) ? 1.3f : rng.Range(0.4f, 0.9f);
        // Stars fade towards the hazy horizon.
        float alpha = rng.Range(0.4f, 1.0f) * (1.0f - p.y / horizon);
        // Positions stop at 0.8 of the horizon, where the fade factor is still 0.2, so alpha stays
        // between 0.08 and 1. The horizon must not be zero, as it is the divisor.
        Fill(c, Circle(p, size), WithAlpha(Hex(0xdfe6ff), alpha));
        // Only the large 1.3 stars pass this test; the rest are at most 0.9.
        if (size > 1.0f) Glow(c, p, 5.0f, Hex(0x8aa0ff), 0.25f * alpha);
    }
}

void Moon(Canvas& c, Vec2 centre, float r) {
    Glow(c, centre, r * 5.0f, night::kMoonGlow, 0.35f);
    Fill(c, Circle(centre, r),
         Radial({centre.x - r * 0.3f, centre.y - r * 0.3f}, r * 1.4f,
                {{0.0f, night::kMoon}, {1.0f, Hex(0xc9c3a8)}}));
    // A few darker seas.
    Fill(c, Circle({centre.x + r * 0.25f, centre.y - r * 0.2f}, r * 0.22f), Hex(0xb8b298, 0.6f),
         2.0f);
    Fill(c, Circle({centre.x - r * 0.3f, centre.y + r * 0.3f}, r * 0.16f), Hex(0xb8b298, 0.5f),
         2.0f);
    Fill(c, Circle({centre.x + r * 0.1f, centre.y + r * 0.45f}, r * 0.1f), Hex(0xb8b298, 0.5f),
         2.0f);
}

void Ground(Canvas& c, float y, Rgba far, Rgba near) {
    auto w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    // The extra pixel below the canvas keeps the bottom row fully covered.
    Fill(c, Rect(0.0f, y, w, h + 1.0f), Vertical(y, h, {{0.0f, far}, {1.0f, near}}));
}

void Fog(Canvas& c, float y, float thickness, float opacity, std::uint64_t seed) {
    Rng rng(seed);
    auto w = static_cast<float>(c.Width());
    // Neighbouring puffs always overlap: centres are at most 60 apart and each reaches at least 50
    // to either side. Starting at -40 and running past w carries the bank over both canvas edges.
    for (float x = -40.0f; x < w + 40.0f; x += rng.Range(30.0f, 60.0f)) {
        float rx = rng.Range(50.0f, 110.0f), ry = thickness * rng.Range(0.35f, 0.6f);
        Fill(c, Ellipse({x, y + rng.Range(-0.3f, 0.3f) * thickness}, rx, ry),
             WithAlpha(Hex(0x8c94c8), opacity * rng.Range(0.5f, 1.0f)), ry * 1.6f);
    }
}

void Skyline(Canvas& c, float baseY, float maxHeight, Rgba colour, float litShare,
             std::uint64_t seed) {
    Rng rng(seed);
    auto w = static_cast<float>(c.Width());
    // x moves on by the building's width plus -4 to 6, so some blocks overlap and others leave a
    // gap. The step is at least 18, so the loop always ends.
    for (float x = -10.0f; x < w;) {
        float bw = rng.Range(22.0f, 55.0f), bh = rng.Range(0.35f, 1.0f) * maxHeight;
        Fill(c, Rect(x, baseY - bh, x + bw, baseY + 1.0f), colour);
        if (rng.Chance(0.3f)) {  // a roof spire or water tank
            Fill(c, Rect(x + bw * 0.4f, baseY - bh - 8.0f, x + bw * 0.55f, baseY - bh + 1.0f),
                 colour);
        }
        // The 6 pixel margins at top and foot mean that only blocks more than 12 pixels tall get
        // windows. A width of 22 gives two columns, at 4 and 12.
        for (float wy = baseY - bh + 6.0f; wy < baseY - 6.0f; wy += 9.0f) {
            for (float wx = x + 4.0f; wx < x + bw - 6.0f; wx += 8.0f) {
                if (rng.Chance(litShare))
                    Fill(c, Rect(wx, wy, wx + 3.0f, wy + 4.0f), WithAlpha(night::kWindow, 0.7f));
            }
        }
        x += bw + rng.Range(-4.0f, 6.0f);
    }
}

void House(Canvas& c, float x, float baseY, float width, float height, Rgba colour,
           std::uint64_t seed) {
    Rng rng(seed);
    float wallTop = baseY - height;
    float roofTop = wallTop - height * 0.45f;
    Fill(c, Rect(x, wallTop, x + width, baseY + 1.0f), colour);
    Fill(c,
         Polygon({{x - 6.0f, wallTop + 1.0f},
                  {x + width * 0.5f, roofTop},
                  {x + width + 6.0f, wallTop + 1.0f}}),
         Shade(colour, -0.3f));
    // Chimney.
    Fill(c,
         Rect(x + width * 0.72f, roofTop + height * 0.12f, x + width * 0.82f,
              wallTop - height * 0.1f),
         Shade(colour, -0.3f));
    // Windows: two rows, some lit, some dark.
    int cols = std::max(2, static_cast<int>(width / 26.0f));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < cols; ++col) {
            // Each window, 10 wide, is centred in an equal share of the wall. A width of 100 gives
            // 3 columns, centred at about 16.7, 50 and 83.3; narrow walls still get two.
            float wx =
                x + width * (static_cast<float>(col) + 0.5f) / static_cast<float>(cols) - 5.0f;
            float wy = wallTop + height * (0.18f + 0.42f * static_cast<float>(row));
            Shape win = Rect(wx, wy, wx + 10.0f, wy + 13.0f, 1.0f);
            if (rng.Chance(0.45f)) {
                Glow(c, {wx + 5.0f, wy + 6.0f}, 22.0f, night::kWindow, 0.25f);
                Fill(c, win,
                     Vertical(wy, wy + 13.0f, {{0.0f, Hex(0xffe3a0)}, {1.0f, night::kWindow}}));
                Fill(c, Rect(wx + 4.5f, wy, wx + 5.5f, wy + 13.0f), Shade(colour, -0.2f));
            } else {
                Fill(c, win, Shade(colour, -0.45f));
            }
        }
    }
}

void DeadTree(Canvas& c, Vec2 base, float height, Rgba colour, std::uint64_t seed) {
    Rng rng(seed);
    Vec2 top{base.x + rng.Range(-0.1f, 0.1f) * height, base.y - height};
    Fill(c, Taper(base, top, height * 0.06f, height * 0.015f), colour);
    for (int i = 0; i < 5; ++i) {
        float t = rng.Range(0.35f, 0.9f);
        Vec2 from = base + (top - base) * t;
        float side = i % 2 == 0 ? 1.0f : -1.0f;
        Vec2 to{from.x + side * rng.Range(0.2f, 0.4f) * height,
                from.y - rng.Range(0.1f, 0.3f) * height};
        // The (1.2 - t) factor thins branches towards the top: the start radius is about 0.021 of
        // the height at t = 0.35 and 0.0075 at t = 0.9, still above the 0.006 at the tip.
        Fill(c, Taper(from, to, height * 0.025f * (1.2f - t), height * 0.006f), colour);
        Vec2 twig{to.x + side * 0.08f * height, to.y - rng.Range(0.05f, 0.12f) * height};
        Fill(c, Taper(to - (to - from) * 0.3f, twig, height * 0.008f, height * 0.004f), colour);
    }
}

void Fire(Canvas& c, Vec2 base, float width, float height, std::uint64_t seed) {
    Rng rng(seed);
    Glow(c, {base.x, base.y - height * 0.4f}, std::max(width, height) * 1.6f, night::kFire, 0.55f);
    // Three layers of tongues: red at the back, yellow at the core.
    const Rgba layers[3][2] = {{Hex(0xc0260c), night::kFire},
                               {night::kFire, Hex(0xffa030)},
                               {Hex(0xffb23a), Hex(0xfff0b0)}};
    for (int layer = 0; layer < 3; ++layer) {
        float scale = 1.0f - 0.28f * static_cast<float>(layer);
        int tongues = 5 - layer;
        for (int i = 0; i < tongues; ++i) {
            // Five tongues get u = -0.4, -0.2, 0, 0.2 and 0.4. The height factor below then drops
            // from 1 in the middle to 0.68 at the outer ones.
            float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(tongues) - 0.5f;
            float bx = base.x + u * width * scale;
            float h = height * scale * rng.Range(0.55f, 1.0f) * (1.0f - std::fabs(u) * 0.8f);
            float lean = rng.Range(-0.15f, 0.15f) * h;
            // A tongue is 1.8 spacings wide, so neighbours overlap at the foot of the fire.
            float half = width * scale / static_cast<float>(tongues) * 0.9f;
            Shape tongue = Polygon({{bx - half, base.y},
                                    {bx - half * 0.6f + lean * 0.3f, base.y - h * 0.45f},
                                    {bx + lean, base.y - h},
                                    {bx + half * 0.5f + lean * 0.5f, base.y - h * 0.5f},
                                    {bx + half, base.y}});
            Fill(c, Offset(tongue, 1.5f),
                 Vertical(base.y - h, base.y, {{0.0f, layers[layer][1]}, {1.0f, layers[layer][0]}}),
                 2.0f);
        }
    }
    // Sparks drifting up.
    for (int i = 0; i < 10; ++i) {
        Vec2 p{base.x + rng.Range(-0.7f, 0.7f) * width, base.y - height * rng.Range(0.9f, 1.8f)};
        Fill(c, Circle(p, rng.Range(0.6f, 1.3f)), night::kFireHot);
        Glow(c, p, 4.0f, night::kFire, 0.4f);
    }
}

void StreetLamp(Canvas& c, Vec2 base, float height, Rgba colour) {
    Vec2 top{base.x, base.y - height};
    // The light cone goes down first so that the post and arm stand in front of it.
    Fill(c,
         Polygon({{top.x - height * 0.35f, base.y + 6.0f},
                  {top.x + height * 0.35f, base.y + 6.0f},
                  {top.x + 4.0f, top.y + 6.0f},
                  {top.x - 4.0f, top.y + 6.0f}}),
         WithAlpha(night::kLamp, 0.12f), 8.0f);
    Fill(c, Rect(base.x - 1.5f, top.y, base.x + 1.5f, base.y), colour);
    Fill(c, Capsule(top, {top.x + height * 0.12f, top.y}, 1.5f), colour);
    Vec2 bulb{top.x + height * 0.12f, top.y + 4.0f};
    Fill(c, Rect(bulb.x - 5.0f, bulb.y - 4.0f, bulb.x + 5.0f, bulb.y, 1.0f), colour);
    Glow(c, bulb, 40.0f, night::kLamp, 0.6f);
    Fill(c, Circle(bulb, 2.5f), Hex(0xfff4d0));
}

void Vignette(Canvas& c, float strength) {
    auto w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    Vec2 centre{w * 0.5f, h * 0.5f};
    float r = std::sqrt(w * w + h * h) * 0.5f;
    // Dividing y by 0.7 r makes vertical distance count for more. Up to a scaled distance of 0.45
    // nothing changes; beyond it, alpha grows with the square of the excess. On a 160 by 90 canvas
    // a corner gets t of about 0.67 and an alpha of about 0.89 times strength.
    FillAll(c, [=](Vec2 p) {
        Vec2 d{(p.x - centre.x) / r, (p.y - centre.y) / (r * 0.7f)};
        float t = std::clamp(Length(d) - 0.45f, 0.0f, 1.0f);
        return Rgba{0.0f, 0.0f, 0.02f, strength * t * t * 2.0f};
    });
}

}  // namespace tools::img

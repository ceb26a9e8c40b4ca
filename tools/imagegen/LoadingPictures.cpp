// The loading-screen illustrations, one per level (512 x 256): night scenes
// in the palette of Scenery.h, with zombies as silhouettes.
#include <cmath>

#include "common/Random.h"
#include "imagegen/Figures.h"
#include "imagegen/Pictures.h"
#include "imagegen/Props.h"
#include "imagegen/Scenery.h"

namespace tools::img {
namespace {

// The scenes below place most things by fixed pixel positions for this size, so changing it means
// laying them out again.
constexpr int kW = 512, kH = 256;

// A crowd of zombies between x0 and x1, feet near `baseY`, `size` tall;
// `depth` spreads them back towards the horizon (smaller, higher).
void Horde(Canvas& c, float x0, float x1, float baseY, float size, int count, float depth,
           std::uint64_t seed) {
    // The crowd has its own generator, so adding a zombie to one horde leaves the other hordes in
    // the scene as they were.
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        float d = rng.Uniform() * depth;  // 0 near, 1 far
        // With a depth of 0.8 and a size of 70, the farthest zombie is 0.56 times as tall and
        // stands about 50 pixels higher up the picture.
        float scale = 1.0f - 0.55f * d;
        Vec2 feet{rng.Range(x0, x1), baseY - d * size * 0.9f};
        // Distant zombies are mixed up to halfway towards the mid tone, so they sink into the
        // night. Each gets a seed of its own, which keeps the poses different.
        Zombie(c, feet, size * scale, Mix(night::kZombie, night::kMid, d * 0.5f), rng.NextU32(),
               rng.Chance(0.5f));
    }
}

// A perspective road from the bottom edge to a vanishing point.
void Road(Canvas& c, Vec2 vanish, float bottomHalfWidth, Rgba colour) {
    // The road is still 8 pixels wide at the vanishing point, so that it does not thin out to
    // nothing on the horizon.
    Fill(c,
         Polygon({{vanish.x - 4.0f, vanish.y},
                  {vanish.x + 4.0f, vanish.y},
                  {vanish.x + bottomHalfWidth, kH},
                  {vanish.x - bottomHalfWidth, kH}}),
         Vertical(vanish.y, kH, {{0.0f, Shade(colour, 0.15f)}, {1.0f, colour}}));
    // Centre dashes, longer as they come nearer.
    for (float t = 0.05f; t < 1.0f; t *= 1.45f) {
        // t runs from 0 at the horizon to 1 at the bottom edge. A dash covers t to 1.2 t and the
        // next begins at 1.45 t, so both dashes and gaps lengthen towards the viewer. With the
        // horizon at 150, the first runs from 155.3 to 156.4; the last, at t = 0.98, is cut at the
        // bottom edge by the min.
        float y0 = vanish.y + (kH - vanish.y) * t,
              y1 = vanish.y + (kH - vanish.y) * std::min(1.0f, t * 1.2f);
        // The width grows in step with t, so the sides of all the dashes follow the same two lines
        // in perspective.
        float w0 = 0.5f + 2.5f * t, w1 = 0.5f + 2.5f * t * 1.2f;
        Fill(c,
             Polygon({{vanish.x - w0, y0},
                      {vanish.x + w0, y0},
                      {vanish.x + w1, y1},
                      {vanish.x - w1, y1}}),
             WithAlpha(Hex(0xd8d0a0), 0.6f));
    }
}

// Like the other scenes, this is painted from back to front, since later shapes cover earlier
// ones: sky, skyline, ground, buildings, then the figures. The vignette comes at the end so that
// it darkens everything alike.
void Load1(Canvas& c) {  // the town street and the goal flag
    const float horizon = 150.0f;
    NightSky(c, horizon, 101);
    Moon(c, {420, 50}, 22);
    Skyline(c, horizon, 60, night::kFar, 0.12f, 102);
    Ground(c, horizon, Hex(0x1a1d2e), Hex(0x0b0d16));
    Road(c, {256, horizon}, 230, Hex(0x14161f));
    House(c, 10, 200, 110, 70, night::kMid, 103);
    House(c, 130, 172, 70, 40, Shade(night::kMid, 0.1f), 104);
    House(c, 392, 205, 115, 75, night::kMid, 105);
    House(c, 320, 172, 66, 38, Shade(night::kMid, 0.1f), 106);
    StreetLamp(c, {205, 190}, 60, night::kNear);
    StreetLamp(c, {318, 196}, 66, night::kNear);
    // Placed close to the road's vanishing point at x = 256, so that the road leads the eye to it.
    GoalFlag(c, {262, horizon + 4}, 34, Hex(0x3ad06a));
    // The fog goes in before the horde, which therefore stands clear in front of it.
    Fog(c, horizon + 10, 18, 0.07f, 107);
    Horde(c, 150, 380, 250, 70, 7, 0.8f, 108);
    Vignette(c, 0.6f);
}

void Load2(Canvas& c) {  // the arena of graves
    const float horizon = 140.0f;
    NightSky(c, horizon, 201);
    Moon(c, {90, 48}, 26);
    // The arena wall: a long curve of arches.
    Fill(c, Rect(0, 78, kW, horizon + 30),
         Vertical(78, horizon + 30, {{0.0f, Hex(0x2c3152)}, {1.0f, Hex(0x161a2e)}}));
    // Arches every 37 pixels; the last starts at 499 and is cut by the right edge, so the wall
    // seems to go on. Each circle's radius is half its opening's width, which gives a smooth round
    // top, and a smaller window sits above.
    for (int i = 0; i < 14; ++i) {
        float x = 18.0f + 37.0f * static_cast<float>(i);
        Fill(c, Union(Rect(x, 104, x + 20, 140), Circle({x + 10, 104}, 10)), Hex(0x0c0e1a));
        Fill(c, Union(Rect(x + 4, 88, x + 16, 94), Circle({x + 10, 88}, 6)), Hex(0x0c0e1a));
    }
    Fill(c, Rect(0, 74, kW, 80), Hex(0x3a4066));
    // The ground starts at 160 while the wall was painted down to 170, so no strip of sky can show
    // between them.
    Ground(c, horizon + 20, Hex(0x1d1b26), Hex(0x0b0a10));
    Rng rng(202);
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 7; ++i) {
            // Rows at y = 178, 206 and 234 hold stones of size 22, 30 and 38. They are drawn from
            // the far row to the near one, so nearer stones overlap those behind.
            float y = 178.0f + 28.0f * static_cast<float>(row);
            // The random shift of up to 14 pixels and the 20 pixel offset of the middle row break
            // up the grid, while the spacing of 72 keeps neighbours apart.
            float x = 30.0f + 72.0f * static_cast<float>(i) + rng.Range(-14.0f, 14.0f) +
                      20.0f * static_cast<float>(row % 2);
            Grave(c, {x, y}, 22.0f + 8.0f * static_cast<float>(row), Hex(0x5a5f78),
                  rng.Range(0, 3));
        }
    }
    DeadTree(c, {470, 200}, 110, night::kNear, 203);
    RisingHand(c, {120, 246}, 36, night::kZombie);
    RisingHand(c, {330, 238}, 30, night::kZombie, true);
    Fog(c, 200, 26, 0.16f, 204);
    Horde(c, 160, 440, 236, 64, 5, 0.7f, 205);
    Vignette(c, 0.6f);
}

void Load3(Canvas& c) {  // the locked door and the chest
    // A castle courtyard wall fills the view.
    FillAll(c, Vertical(0, kH, {{0.0f, Hex(0x1c2038)}, {1.0f, Hex(0x0d0f1c)}}));
    Rng rng(301);
    for (int row = 0; row < 12; ++row) {
        float y = 20.0f * static_cast<float>(row);
        // Odd rows start 24 pixels to the left, half a stone, so the joints are staggered. Each
        // stone is drawn one pixel short on every side, and the backdrop showing through forms the
        // mortar.
        for (float x = (row % 2) * -24.0f; x < kW; x += 48.0f) {
            Fill(c, Rect(x + 1, y + 1, x + 47, y + 19, 2.0f),
                 Mix(Hex(0x262b48), Hex(0x1c2038), rng.Uniform()));
        }
    }
    Fill(c, Rect(0, 214, kW, kH),
         Vertical(214, kH, {{0.0f, Hex(0x17192a)}, {1.0f, Hex(0x08090f)}}));
    // Torches on either side of the door.
    for (float x : {170.0f, 342.0f}) {
        // The torches stand 86 pixels either side of the door's centre at 256.
        Fill(c, Rect(x - 3, 120, x + 3, 140, 1.0f), Hex(0x2a1c10));
        // The position doubles as the seed, so the two flames differ but stay the same from run to
        // run.
        Fire(c, {x, 122}, 14, 26, static_cast<std::uint64_t>(x));
    }
    // Placed at y = 214, the line where the floor begins, so the door stands on it.
    LockedDoor(c, {256, 214}, 90, 150, 3);
    Chest(c, {420, 222}, 64, true);
    KeyProp(c, {92, 120}, 30);
    KeyProp(c, {60, 160}, 24);
    Horde(c, 10, 140, 252, 76, 3, 0.3f, 302);
    Vignette(c, 0.65f);
}

// The glow behind the fence is one colour whose alpha alone changes: nothing at y = 90, strongest
// at 156, then weaker down to 200. The night sky stays visible through it.
void Load4(Canvas& c) {  // the fence and the car
    const float horizon = 150.0f;
    NightSky(c, horizon, 401);
    Moon(c, {70, 40}, 18);
    Skyline(c, horizon, 45, night::kFar, 0.08f, 402);
    Ground(c, horizon, Hex(0x181b28), Hex(0x0a0b12));
    // The horde presses on the far side of the fence, against the glow of a
    // burning town so that their outlines read.
    Fill(c, Rect(0, horizon - 60, kW, 200),
         Vertical(horizon - 60, 200,
                  {{0.0f, Hex(0xff7a3a, 0.0f)},
                   {0.6f, Hex(0xff7a3a, 0.35f)},
                   {1.0f, Hex(0xff7a3a, 0.1f)}}));
    // The order sets which side of the fence things are on: the horde is painted before it and
    // shows through the mesh, while the lamp and the car are painted after it and stand in front.
    Horde(c, 100, 500, 199, 72, 8, 0.3f, 403);
    Fence(c, -5, kW + 5, 200, 64, Hex(0x8a93b0));
    StreetLamp(c, {60, 228}, 90, night::kNear);
    Car(c, {330, 236}, 170, Hex(0x7a1e1e), true);
    Fog(c, 212, 16, 0.1f, 404);
    Vignette(c, 0.6f);
}

void Load5(Canvas& c) {  // the engine towers on fire
    const float horizon = 170.0f;
    // Below the horizon the paint simply keeps its last colour; the ground covers that part later.
    FillAll(c, Vertical(0, horizon,
                        {{0.0f, Hex(0x0b0812)}, {0.6f, Hex(0x3a1626)}, {1.0f, Hex(0x8a3a22)}}));
    Rng rng(501);
    // Smoke clouds.
    for (int i = 0; i < 14; ++i) {
        Vec2 p{rng.Range(0.0f, static_cast<float>(kW)), rng.Range(10.0f, 90.0f)};
        // A feather of 20 spreads each edge over about 10 pixels either way, which turns plain
        // ellipses into soft smoke.
        Fill(c, Ellipse(p, rng.Range(40.0f, 90.0f), rng.Range(14.0f, 26.0f)), Hex(0x150d14, 0.5f),
             20.0f);
    }
    // Each tower's fire and smoke are worked out from its row here, so moving or resizing a tower
    // takes them along.
    const float towers[3][3] = {
        {110, 120, 130}, {270, 150, 160}, {420, 110, 120}};  // x, width, height
    for (const auto& t : towers) {
        Tower(c, {t[0], horizon + 10}, t[1], t[2], Hex(0x3c3440));
        // The flames are placed 8 pixels below the tower's top, so they seem to rise from inside
        // it. The smoke follows, 20 pixels to the right, as if the wind carried it.
        Fire(c, {t[0], horizon + 10 - t[2] + 8}, t[1] * 0.55f, t[2] * 0.35f,
             static_cast<std::uint64_t>(t[0]));
        Fill(c, Ellipse({t[0] + 20, horizon - t[2] - 30}, t[1] * 0.6f, 22), Hex(0x1a1016, 0.7f),
             16.0f);
    }
    // Painted after the towers and starting 2 pixels above their base line, so they look set into
    // the earth.
    Ground(c, horizon + 8, Hex(0x2a1614), Hex(0x0a0608));
    Fire(c, {200, 236}, 40, 34, 502);
    Horde(c, 20, 500, 248, 70, 8, 0.5f, 503);
    Vignette(c, 0.55f);
}

void Load6(Canvas& c) {  // the aeroplane on the runway
    const float horizon = 140.0f;
    NightSky(c, horizon, 601);
    Moon(c, {460, 36}, 16);
    Skyline(c, horizon, 26, night::kFar, 0.05f, 602);
    Ground(c, horizon, Hex(0x161a26), Hex(0x090a10));
    // The runway, its edge lights and the control tower.
    Vec2 vanish{300, horizon};
    Fill(
        c,
        Polygon({{vanish.x - 10, vanish.y}, {vanish.x + 10, vanish.y}, {kW + 120, kH}, {-120, kH}}),
        Vertical(vanish.y, kH, {{0.0f, Hex(0x20232f)}, {1.0f, Hex(0x111219)}}));
    // Multiplying t by 1.3 bunches the lights near the horizon and spreads them out towards the
    // viewer.
    for (float t = 0.04f; t < 1.1f; t *= 1.3f) {
        float y = vanish.y + (kH - vanish.y) * t;
        for (float side : {-1.0f, 1.0f}) {
            // The vanishing point is off centre, so the runway widens more to the left than to the
            // right and each side needs its own factor. At t = 0.5 the lights are at x = 85 and x
            // = 476. They must change along with the runway's corners above.
            float x = vanish.x + side * (10.0f + (side > 0 ? 332.0f : 410.0f) * t);
            Glow(c, {x, y}, 4.0f + 8.0f * t, Hex(0xffe080), 0.9f);
        }
        Fill(c,
             Rect(vanish.x - 1.0f - 3.0f * t, y, vanish.x + 1.0f + 3.0f * t, y + 2.0f + 10.0f * t),
             WithAlpha(kWhite, 0.5f));
    }
    // The control tower: a shaft, a wider cab overlapping its top, a lit window strip and a red
    // beacon just above the roof.
    Fill(c, Rect(452, 80, 462, horizon), night::kMid);
    Fill(c, Rect(440, 66, 474, 82, 2.0f), night::kMid);
    Fill(c, Rect(444, 70, 470, 77), WithAlpha(Hex(0x9fe0ff), 0.7f));
    Glow(c, {457, 62}, 10, Hex(0xff4040), 0.8f);
    Aeroplane(c, {210, 206}, 240, Hex(0x8a94a8));
    Horde(c, 360, 510, 246, 62, 5, 0.6f, 603);
    Horde(c, 0, 70, 240, 54, 2, 0.4f, 604);
    Vignette(c, 0.6f);
}

// The sea is a plain rectangle from x = 250; the land painted over it afterwards gives the
// slanting shoreline.
void Load7(Canvas& c) {  // the truck on the road and the boat
    const float horizon = 130.0f;
    NightSky(c, horizon, 701);
    Moon(c, {380, 44}, 20);
    // The sea on the right, with the moon's path on it.
    Fill(c, Rect(250, horizon, kW, kH),
         Vertical(horizon, kH, {{0.0f, Hex(0x1e2a56)}, {1.0f, Hex(0x0a1026)}}));
    Rng rng(702);
    for (int i = 0; i < 40; ++i) {
        float y = rng.Range(horizon + 2.0f, static_cast<float>(kH));
        // The streaks centre on the moon's x of 380 and spread with distance from the horizon: at
        // y = 230 they stray up to 35 pixels either way.
        float x = 380.0f + rng.Range(-1.0f, 1.0f) * (y - horizon) * 0.35f;
        // The alpha falls from 0.35 at the horizon to about 0.035 at the bottom edge. The divisor
        // of 140 has to exceed the sea's height of 126, or the alpha would turn negative.
        Fill(c, Rect(x - 6, y, x + 6, y + 1.2f),
             WithAlpha(night::kMoon, 0.35f * (1.0f - (y - horizon) / 140.0f)));
    }
    // The boat comes before the land, which would cover any part of it that reached the shore.
    Boat(c, {405, 196}, 130, Hex(0xd8dce8));
    // The shore and the coast road on the left.
    Fill(c, Polygon({{0, horizon - 12}, {140, horizon - 20}, {260, horizon}, {310, kH}, {0, kH}}),
         Vertical(horizon - 20, kH, {{0.0f, Hex(0x1b1f30)}, {1.0f, Hex(0x0a0b12)}}));
    Fill(c, Polygon({{120, horizon - 6}, {150, horizon - 6}, {300, kH}, {40, kH}}), Hex(0x16171f));
    for (float t = 0.1f; t < 1.0f; t *= 1.5f) {
        float y = horizon - 6 + (kH - horizon + 6) * t;
        // Follows the middle of the road, which moves from x = 135 at its far end to 170 at the
        // bottom edge.
        float x = 135 + 35 * t;
        Fill(c, Rect(x - 1 - 2 * t, y, x + 1 + 2 * t, y + 3 + 9 * t),
             WithAlpha(Hex(0xd8d0a0), 0.55f));
    }
    Truck(c, {180, 224}, 150, Hex(0x5d6b3a));
    Horde(c, 20, 120, 232, 58, 5, 0.5f, 703);
    Vignette(c, 0.6f);
}

void Load8(Canvas& c) {  // the hall of collectables
    FillAll(c, Vertical(0, kH, {{0.0f, Hex(0x0c0a18)}, {1.0f, Hex(0x1a1430)}}));
    // Checkered floor in perspective towards the doorway.
    Vec2 vanish{256, 120};
    Fill(c, Rect(0, 150, kW, kH), Hex(0x14101f));
    for (int i = -9; i <= 9; ++i) {
        float xb = 256.0f + 60.0f * static_cast<float>(i);
        // The lines fan out from the vanishing point at y = 120, above the floor. Intersecting
        // them with the floor's rectangle stops them at y = 150, so they do not cross the back
        // wall.
        Fill(c, Intersect(Capsule(vanish, {xb, kH + 20.0f}, 0.7f), Rect(0, 150, kW, kH)),
             Hex(0x2c2244));
    }
    // The cross lines sit at growing distances, from y = 171 downwards, to match the perspective
    // of the fan.
    for (float t = 0.2f; t < 1.0f; t *= 1.35f)
        Fill(c, Rect(0, 150 + 106 * t, kW, 151 + 106 * t), Hex(0x2c2244));
    // The far doorway, bright.
    Fill(c, Union(Rect(232, 80, 280, 150), Circle({256, 80}, 24)), Hex(0x5e4a8a));
    Glow(c, {256, 110}, 70, Hex(0xb090ff), 0.4f);
    // Pillars down both sides, smaller as they recede.
    for (int i = 0; i < 4; ++i) {
        // t is 0 for the nearest pair and 0.75 for the farthest. At t = 0.5 a pillar stands at x =
        // 115, is 23.8 wide and runs from y = 40 to 205.
        float t = static_cast<float>(i) / 4.0f;
        float x = 40.0f + 150.0f * t, w = 34.0f * (1.0f - 0.6f * t), top = 10.0f + 60.0f * t,
              bottom = 250.0f - 90.0f * t;
        for (float side : {-1.0f, 1.0f}) {
            // The right-hand pillar mirrors the left one about the middle of the picture.
            float px = side < 0 ? x : kW - x;
            Fill(c, Rect(px - w * 0.5f, top, px + w * 0.5f, bottom),
                 Linear({px - w * 0.5f, 0}, {px + w * 0.5f, 0},
                        {{0.0f, Hex(0x3a3058)}, {1.0f, Hex(0x1a1430)}}));
            Fill(c, Rect(px - w * 0.65f, top - 6, px + w * 0.65f, top + 2), Hex(0x4a3e6e));
            Fill(c, Rect(px - w * 0.65f, bottom - 4, px + w * 0.65f, bottom + 2), Hex(0x4a3e6e));
        }
    }
    // Chandeliers.
    for (float x : {150.0f, 362.0f}) {
        Fill(c, Rect(x - 0.8f, 0, x + 0.8f, 30), Hex(0x2a2a30));
        Glow(c, {x, 36}, 60, night::kLamp, 0.35f);
        // Drawn over its own glow, so the dish keeps its plain colour and the light appears around
        // it.
        Fill(c, Ellipse({x, 36}, 16, 5), Hex(0xd8b060));
    }
    // The collectables, floating and glowing.
    const Rgba gems[] = {Hex(0x4ad8ff), Hex(0xff5ad0), Hex(0x7dff6a), Hex(0xffd24a), Hex(0xa070ff)};
    Rng rng(801);
    for (int i = 0; i < 9; ++i) {
        Vec2 p{rng.Range(60.0f, 450.0f), rng.Range(110.0f, 200.0f)};
        // Items 0, 3 and 6 are coins and the other six are gems, whose colours between them use
        // the whole list.
        if (i % 3 == 0) {
            Glow(c, p, 16, Hex(0xffd060), 0.5f);
            CoinDisc(c, p, 7);
        } else {
            Gem(c, p, rng.Range(12.0f, 18.0f), gems[i % 5]);
        }
    }
    // The hordes go in after the collectables and so pass in front of them.
    Horde(c, 300, 500, 252, 74, 4, 0.4f, 802);
    Horde(c, 10, 120, 250, 70, 2, 0.3f, 803);
    Vignette(c, 0.6f);
}

// The only scene here without a horde; it also has the lightest vignette, which keeps the dusk
// brighter than the night levels.
void Load0(Canvas& c) {  // the tutorial's training ground at dusk
    const float horizon = 160.0f;
    FillAll(c, Vertical(0, horizon,
                        {{0.0f, Hex(0x17214a)}, {0.6f, Hex(0x4a4a86)}, {1.0f, Hex(0xd07a5a)}}));
    Glow(c, {380, horizon}, 160, Hex(0xff9a60), 0.4f);
    Skyline(c, horizon, 22, Hex(0x2a2a4e), 0.0f, 1);
    Ground(c, horizon, Hex(0x3a3a40), Hex(0x16161c));
    Fence(c, -5, kW + 5, horizon + 6, 24, Hex(0x6a6a80));
    for (float x : {300.0f, 380.0f, 460.0f})
        Target(c, {x, 196 + (x - 300) * 0.05f}, 44 - (x - 300) * 0.06f);
    Sandbags(c, {120, 236}, 110);
    // With these feet and this height the rifle's front end is at about (138, 154), and the shot's
    // line below starts just beyond it. Moving or resizing the soldier means moving the line too.
    Soldier(c, {90, 222}, 92, Hex(0x12141c));
    // The path of a shot towards the nearest target.
    Fill(c, Capsule({142, 153}, {292, 158}, 0.8f), WithAlpha(Hex(0xfff0a0), 0.6f));
    // The flash marks where the line ends, beside the first target at x = 300.
    Glow(c, {296, 158}, 12, Hex(0xfff0a0), 0.7f);
    Vignette(c, 0.45f);
}

}  // namespace

// Each entry gives name, description, size and painter. ImageAssets passes the name and
// description on to the asset, so renaming an entry here renames the picture that is produced.
std::vector<PictureRecipe> LoadingPictures() {
    return {
        {"Loading/Load0", "Tutorial: the training ground at dusk, a soldier, sandbags and targets.",
         kW, kH, Load0},
        {"Loading/Load1",
         "Level 1: a town street at night, the goal flag at its end, zombies on the road.", kW, kH,
         Load1},
        {"Loading/Load2",
         "Level 2: an arena of graves under the moon, hands breaking out of the ground.", kW, kH,
         Load2},
        {"Loading/Load3",
         "Level 3: a door with three padlocks between torches, an open treasure chest, keys.", kW,
         kH, Load3},
        {"Loading/Load4",
         "Level 4: a chain-link fence holding back the horde, a car with its headlights on.", kW,
         kH, Load4},
        {"Loading/Load5",
         "Level 5: engine towers on fire under a red sky, zombies against the flames.", kW, kH,
         Load5},
        {"Loading/Load6",
         "Level 6: an aeroplane on a lit runway, the control tower, zombies running in.", kW, kH,
         Load6},
        {"Loading/Load7", "Level 7: a truck on the coast road and a boat on the moonlit sea.", kW,
         kH, Load7},
        {"Loading/Load8",
         "Level 8: a pillared hall with glowing collectables floating over the floor.", kW, kH,
         Load8},
    };
}

}  // namespace tools::img

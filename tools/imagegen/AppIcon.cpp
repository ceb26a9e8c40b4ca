// The game's icon: a zombie in the crosshairs under the moon.
#include <algorithm>

#include "imagegen/Figures.h"
#include "imagegen/Pictures.h"
#include "imagegen/Scenery.h"

namespace tools::img {
namespace {

// Sizes the figures as fractions of the canvas width, so the picture assumes a square canvas like
// the 256x256 one in the recipe. The background tile goes straight onto c, the figures onto art,
// which is then blended on top through the tile's shape.
void Holdout(Canvas& c) {
    const float s = static_cast<float>(c.Width());
    Shape tile = Rect(8, 8, s - 8, s - 8, s * 0.2f);
    Fill(
        c, tile,
        Vertical(8, s - 8, {{0.0f, Hex(0x0d1230)}, {0.65f, Hex(0x3a2a5a)}, {1.0f, Hex(0x6a2a2a)}}));
    // What follows is clipped to the tile by drawing into a scratch canvas.
    Canvas art(c.Width(), c.Height());
    Moon(art, {s * 0.7f, s * 0.3f}, s * 0.13f);
    Fill(art, Rect(0, s * 0.78f, s, s), Hex(0x07080c));
    Zombie(art, {s * 0.44f, s * 0.84f}, s * 0.62f, Hex(0x050607), 17, false, true);
    // The crosshair.
    Vec2 aim{s * 0.52f, s * 0.42f};
    Rgba red = Hex(0xff3b30);
    Fill(art, Outline(Circle(aim, s * 0.2f), s * 0.025f), red);
    for (int k = 0; k < 4; ++k) {
        // Right, left, down, up. Each tick runs from 0.12 to 0.28 of the width and so crosses the
        // ring at 0.2.
        Vec2 d = k == 0 ? Vec2{1, 0} : k == 1 ? Vec2{-1, 0} : k == 2 ? Vec2{0, 1} : Vec2{0, -1};
        Fill(art, Capsule(aim + d * (s * 0.12f), aim + d * (s * 0.28f), s * 0.012f), red);
    }
    Fill(art, Circle(aim, s * 0.018f), red);
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Coverage from the distance to the tile's edge, taken at the pixel centre: -0.5 or
            // less gives 1, 0 gives 0.5, and 0.5 or more gives 0, which smooths the rim.
            float inside = std::clamp(0.5f - tile.distance(p), 0.0f, 1.0f);
            c.Blend(x, y, art.At(x, y), inside);
        }
    }
    Fill(c, Outline(Offset(tile, -3.0f), 4.0f), Hex(0xd8dcff, 0.5f));
}

}  // namespace

std::vector<PictureRecipe> AppIcons() {
    return {{"Icon/holdout", "The game's icon: a zombie in red crosshairs under the moon, 256x256.",
             256, 256, Holdout}};
}

}  // namespace tools::img

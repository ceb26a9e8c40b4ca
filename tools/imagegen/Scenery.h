#pragma once
// Shared pieces of the loading pictures: the night palette, skies, ground,
// fog, buildings, trees, fire and light. Positions are pixels, y down;
// "base" points are where a thing meets the ground.
#include <cstdint>

#include "imagegen/Draw.h"

namespace tools::img {

// The night palette.
namespace night {
inline constexpr Rgba kSkyTop = Hex(0x060918);
inline constexpr Rgba kSkyMid = Hex(0x16204a);
inline constexpr Rgba kSkyLow = Hex(0x3a3468);
inline constexpr Rgba kFar = Hex(0x222a4a);   // far silhouettes
inline constexpr Rgba kMid = Hex(0x151a31);   // middle distance
inline constexpr Rgba kNear = Hex(0x0a0c18);  // foreground
inline constexpr Rgba kGround = Hex(0x10131f);
inline constexpr Rgba kZombie = Hex(0x07090a);  // zombie silhouettes
inline constexpr Rgba kMoon = Hex(0xf3efd8);
inline constexpr Rgba kMoonGlow = Hex(0x9fb4ff);
inline constexpr Rgba kWindow = Hex(0xffc45e);
inline constexpr Rgba kLamp = Hex(0xffdc96);
inline constexpr Rgba kFire = Hex(0xff6a1a);
inline constexpr Rgba kFireHot = Hex(0xffd24a);
inline constexpr Rgba kToxic = Hex(0x7dff6a);  // zombie eyes, magic
}  // namespace night

// Sky gradient down to `horizon`, with stars above it.
void NightSky(Canvas& c, float horizon, std::uint64_t seed, int stars = 90);
void Moon(Canvas& c, Vec2 centre, float radius);
// Flat ground from `y` down, darkening towards the viewer.
void Ground(Canvas& c, float y, Rgba far, Rgba near);
// Soft drifting fog along `y`.
void Fog(Canvas& c, float y, float thickness, float opacity, std::uint64_t seed);
// A row of roofs and towers along `baseY`, lit windows in some.
void Skyline(Canvas& c, float baseY, float maxHeight, Rgba colour, float litShare,
             std::uint64_t seed);
// A house front with a gable roof and lit windows.
void House(Canvas& c, float x, float baseY, float width, float height, Rgba colour,
           std::uint64_t seed);
void DeadTree(Canvas& c, Vec2 base, float height, Rgba colour, std::uint64_t seed);
// Flames rising from `base`, with their glow.
void Fire(Canvas& c, Vec2 base, float width, float height, std::uint64_t seed);
// A street lamp with its pool of light.
void StreetLamp(Canvas& c, Vec2 base, float height, Rgba colour);
// Darkens the corners.
void Vignette(Canvas& c, float strength);

}  // namespace tools::img

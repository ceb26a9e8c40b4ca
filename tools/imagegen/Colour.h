#pragma once
// Colours and 2D points for the picture generator. Colours are straight
// (not premultiplied) RGBA, each channel in [0, 1], in sRGB as stored.
#include <cmath>
#include <cstdint>

namespace tools::img {

struct Vec2 {
    float x = 0.0f, y = 0.0f;
};
inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
inline float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline float Length(Vec2 a) {
    return std::sqrt(Dot(a, a));
}
// `p` turned by `radians` about `centre` (y down, so positive turns clockwise on screen).
inline Vec2 Rotate(Vec2 p, Vec2 centre, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    Vec2 d = p - centre;
    return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
}

struct Rgba {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

// 0xRRGGBB with an alpha.
inline constexpr Rgba Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            alpha};
}
inline Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
inline Rgba WithAlpha(Rgba c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}
// Lighter (t > 0, towards white) or darker (t < 0, towards black).
inline Rgba Shade(Rgba c, float t) {
    return t >= 0.0f ? Mix(c, Rgba{1, 1, 1, c.a}, t) : Mix(c, Rgba{0, 0, 0, c.a}, -t);
}

inline constexpr Rgba kWhite{1, 1, 1, 1};
inline constexpr Rgba kBlack{0, 0, 0, 1};
inline constexpr Rgba kClear{0, 0, 0, 0};

}  // namespace tools::img

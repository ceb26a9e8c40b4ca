/*
 * Keeps an image as floating-point pixels and encodes it as PNG. Colour is stored already
 * multiplied by alpha, which lets Blend and AddLight combine layers with plain sums. At undoes
 * that multiplication, and EncodePng reads through it because PNG stores colour unmultiplied. The
 * stb writer's implementation is compiled here, with its warnings silenced around the include.
 */
#include "imagegen/Canvas.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace tools::img {

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width),
      height_(height),
      px_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
          Rgba{fill.r * fill.a, fill.g * fill.a, fill.b * fill.a, fill.a}) {
    assert(width > 0 && height > 0);
}

// Lays c, whose colour is not premultiplied, over the pixel with its alpha scaled by coverage.
// Half-covered opaque white on a clear pixel stores 0.5 in all four channels, which At returns as
// white with alpha 0.5. Points off the canvas are ignored, so shapes may overhang its edges.
void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    Rgba& d = px_[static_cast<std::size_t>(y) * width_ + x];
    d.r = c.r * a + d.r * (1.0f - a);
    d.g = c.g * a + d.g * (1.0f - a);
    d.b = c.b * a + d.b * (1.0f - a);
    d.a = a + d.a * (1.0f - a);
}

void Canvas::AddLight(int x, int y, Rgba c, float amount) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float k = std::max(0.0f, c.a * amount);
    if (k <= 0.0f) return;
    Rgba& d = px_[static_cast<std::size_t>(y) * width_ + x];
    // Adds without dimming what is there, capped at 1 per channel.
    d.r = std::min(d.r + c.r * k, 1.0f);
    d.g = std::min(d.g + c.g * k, 1.0f);
    d.b = std::min(d.b + c.b * k, 1.0f);
    // Light over a transparent pixel shows as a glow of its own.
    d.a = std::min(1.0f, d.a + k * (1.0f - d.a));
}

Rgba Canvas::At(int x, int y) const {
    // There is no bounds check here, unlike in Blend: x and y must lie on the canvas.
    const Rgba& p = px_[static_cast<std::size_t>(y) * width_ + x];
    // A clear pixel has no colour to recover, and dividing by its zero alpha would give NaN or
    // infinity.
    if (p.a <= 0.0f) return kClear;
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

Bytes Canvas::EncodePng() const {
    std::vector<std::uint8_t> rgba(px_.size() * 4);
    auto q = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    for (std::size_t i = 0; i < px_.size(); ++i) {
        Rgba c = At(static_cast<int>(i % width_), static_cast<int>(i / width_));
        rgba[4 * i + 0] = q(c.r);
        rgba[4 * i + 1] = q(c.g);
        rgba[4 * i + 2] = q(c.b);
        rgba[4 * i + 3] = q(c.a);
    }
    Bytes out;
    // A lambda without captures converts to the C function pointer stb expects, so the output
    // vector travels through context.
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<Bytes*>(context);
        auto* begin = static_cast<std::uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
    };
    // The last argument is the row stride in bytes: four per pixel, no padding.
    int ok = stbi_write_png_to_func(sink, &out, width_, height_, 4, rgba.data(), width_ * 4);
    assert(ok != 0);
    (void)ok;
    return out;
}

}  // namespace tools::img

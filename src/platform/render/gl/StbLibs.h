#pragma once
// The single-file image and font libraries, behind plain functions so their
// implementations (kept private to one file) never clash with another copy
// linked into the same program.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Result.h"

namespace engine::gl {

// RGBA8 pixels, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

Result<Image> LoadImageRgba(const std::string& path);
Result<void> SavePng(const std::string& path, const Image& image);

// One glyph in a baked atlas, in atlas pixels and in pixels relative to the
// pen position on the baseline (y down).
struct BakedGlyph {
    std::uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;
    float advance = 0;
};

struct BakedFont {
    int atlasWidth = 0, atlasHeight = 0;
    std::vector<std::uint8_t> coverage;                    // one byte per atlas pixel
    std::unordered_map<std::uint32_t, BakedGlyph> glyphs;  // by code point
    std::unordered_map<std::uint64_t, float> kerning;      // (first << 32 | second) -> pixels
    float ascent = 0, descent = 0, lineGap = 0;            // pixels; descent is negative
};

// Bakes code points 32-126 and 160-255 of a TrueType font at `pixelHeight`
// (ascent to descent) into a coverage atlas.
Result<BakedFont> BakeFont(const std::vector<std::uint8_t>& ttf, float pixelHeight);

}  // namespace engine::gl

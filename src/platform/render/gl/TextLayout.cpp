/*
 * Turns UTF-8 text into placed glyph quads, or into the size of its box. Both factories end in
 * FromMemory, which bakes the font once; copies of a layout share that read-only result. Layout
 * and Measure walk the text in the same steps (decode, find the glyph, kern, advance) in baked
 * pixels and scale to virtual pixels at the end. A change to one walk must be made in the other,
 * or measured boxes stop matching the drawn text.
 */
#include "platform/render/gl/TextLayout.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine::gl {

// The lead byte's high bits tell how many continuation bytes follow, and each of those adds six
// bits. `at` must be below s.size() on entry; it moves by at least one, so a loop over the text
// ends.
std::uint32_t NextCodepoint(std::string_view s, size_t& at) {
    auto byte = [&](size_t i) { return static_cast<std::uint8_t>(s[i]); };
    std::uint8_t b = byte(at);
    int extra = b < 0x80             ? 0
                : (b & 0xE0) == 0xC0 ? 1
                : (b & 0xF0) == 0xE0 ? 2
                : (b & 0xF8) == 0xF0 ? 3
                                     : -1;
    // Catches a stray continuation byte and a sequence cut off by the end of the text; at + extra
    // is the last byte it would need.
    if (extra < 0 || at + static_cast<size_t>(extra) >= s.size()) {
        ++at;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits. For 0xC3 0xA9 the mask is 0x1F, leaving 3, and the loop
    // makes (3 << 6) | 0x29 = 0xE9.
    std::uint32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
    for (int i = 1; i <= extra; ++i) {
        std::uint8_t c = byte(at + static_cast<size_t>(i));
        if ((c & 0xC0) != 0x80) {
            // Skips only the lead byte, so in 0xC3 'A' the 'A' is still read as itself on the next
            // call.
            ++at;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    at += static_cast<size_t>(extra) + 1;
    return cp;
}

Result<TextLayout> TextLayout::FromFile(const std::string& ttfPath, float pixelHeight,
                                        float resolution) {
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in) return MakeError("font '" + ttfPath + "' not found");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    auto layout = FromMemory(bytes, pixelHeight, resolution);
    if (!layout) return MakeError("font '" + ttfPath + "': " + layout.error());
    return layout;
}

Result<TextLayout> TextLayout::FromMemory(const std::vector<std::uint8_t>& ttf, float pixelHeight,
                                          float resolution) {
    // Later scaling divides by both values, so zero must not get through.
    if (pixelHeight <= 0 || resolution <= 0) return MakeError("font size must be positive");
    auto baked = BakeFont(ttf, pixelHeight * resolution);
    if (!baked) return MakeError(baked.error());
    TextLayout t;
    t.baked_ = std::make_shared<const BakedFont>(std::move(*baked));
    t.pixelHeight_ = pixelHeight;
    t.resolution_ = resolution;
    return t;
}

// Baked pixels are divided by the resolution and then scaled to the size. A line of 48 baked
// pixels at resolution 2 is 24 at the baked size of 20, and 36 at size 30.
float TextLayout::lineHeight(float size) const {
    const BakedFont& f = *baked_;
    return (f.ascent - f.descent + f.lineGap) / resolution_ * (size / pixelHeight_);
}

// Null only when '?' is missing as well; both walks then skip the code point without moving the
// pen.
const BakedGlyph* TextLayout::Find(std::uint32_t codepoint) const {
    auto it = baked_->glyphs.find(codepoint);
    if (it != baked_->glyphs.end()) return &it->second;
    it = baked_->glyphs.find('?');
    return it != baked_->glyphs.end() ? &it->second : nullptr;
}

float TextLayout::Kerning(std::uint32_t a, std::uint32_t b) const {
    auto it = baked_->kerning.find((static_cast<std::uint64_t>(a) << 32) | b);
    return it == baked_->kerning.end() ? 0.0f : it->second;
}

void TextLayout::Layout(std::string_view utf8, Vector2 origin, float size,
                        const std::function<void(const GlyphQuad&)>& emit) const {
    const BakedFont& f = *baked_;
    // Baked pixels to virtual pixels at the requested size.
    const float k = size / pixelHeight_ / resolution_;
    const float iw = 1.0f / static_cast<float>(f.atlasWidth);
    const float ih = 1.0f / static_cast<float>(f.atlasHeight);
    float penX = 0, baseline = f.ascent;  // baked pixels, from the box's top-left
    std::uint32_t prev = 0;
    for (size_t at = 0; at < utf8.size();) {
        std::uint32_t cp = NextCodepoint(utf8, at);
        if (cp == '\n') {
            penX = 0;
            baseline += f.ascent - f.descent + f.lineGap;
            // Forgetting the last letter keeps it from kerning with the first one of the next
            // line.
            prev = 0;
            continue;
        }
        const BakedGlyph* g = Find(cp);
        if (!g) continue;
        if (prev) penX += Kerning(prev, cp);
        prev = cp;
        // A space has an empty box: it moves the pen but emits no quad.
        if (g->x1 > g->x0 && g->y1 > g->y0 && emit) {
            emit({origin.x + (penX + g->xoff) * k, origin.y + (baseline + g->yoff) * k,
                  origin.x + (penX + g->xoff2) * k, origin.y + (baseline + g->yoff2) * k,
                  g->x0 * iw, g->y0 * ih, g->x1 * iw, g->y1 * ih});
        }
        penX += g->advance;
    }
}

// The width is the sum of advances and kerning, not the extent of the ink. Empty text measures one
// line high, and a trailing '\n' adds a line.
Vector2 TextLayout::Measure(std::string_view utf8, float size) const {
    const BakedFont& f = *baked_;
    const float k = size / pixelHeight_ / resolution_;
    float width = 0, line = 0;
    int lines = 1;
    std::uint32_t prev = 0;
    for (size_t at = 0; at < utf8.size();) {
        std::uint32_t cp = NextCodepoint(utf8, at);
        if (cp == '\n') {
            width = std::max(width, line);
            line = 0;
            prev = 0;
            ++lines;
            continue;
        }
        const BakedGlyph* g = Find(cp);
        if (!g) continue;
        if (prev) line += Kerning(prev, cp);
        prev = cp;
        line += g->advance;
    }
    // The last line has no '\n' to close it, so it is compared here.
    width = std::max(width, line);
    // The line gap counts only between lines: with ascent 15, descent -5 and gap 2, two lines take
    // 20 + 22 = 42.
    float height =
        (f.ascent - f.descent) + static_cast<float>(lines - 1) * (f.ascent - f.descent + f.lineGap);
    return Vector2(width, height) * k;
}

}  // namespace engine::gl

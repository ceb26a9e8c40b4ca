#pragma once
// Places the glyphs of UTF-8 text from a baked font: the part of text
// drawing that needs no GL. Positions are in virtual pixels, y down, from the
// top-left of the text's box; lines break at '\n'. Code points the font has
// not baked show as '?'.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/math/Math.h"
#include "platform/render/gl/StbLibs.h"

namespace engine::gl {

struct GlyphQuad {
    float x0, y0, x1, y1;  // where, in virtual pixels
    float u0, v0, u1, v1;  // atlas uvs
};

class TextLayout {
  public:
    // Bakes the font file at `pixelHeight` virtual pixels. `resolution` > 1
    // bakes that many times larger and draws it back down, for sharp text on
    // a window larger than the virtual screen.
    static Result<TextLayout> FromFile(const std::string& ttfPath, float pixelHeight,
                                       float resolution = 1.0f);
    static Result<TextLayout> FromMemory(const std::vector<std::uint8_t>& ttf, float pixelHeight,
                                         float resolution = 1.0f);

    // Size the font was baked for, in virtual pixels; draws at `size` scale from it.
    float pixelHeight() const { return pixelHeight_; }
    float lineHeight(float size) const;
    // Width of the widest line and height of all lines at `size` pixels.
    Vector2 Measure(std::string_view utf8, float size) const;
    // Calls `emit` for each visible glyph of `utf8` drawn at `size` pixels
    // with its box's top-left at `origin`.
    void Layout(std::string_view utf8, Vector2 origin, float size,
                const std::function<void(const GlyphQuad&)>& emit) const;

    const BakedFont& baked() const { return *baked_; }

  private:
    const BakedGlyph* Find(std::uint32_t codepoint) const;
    float Kerning(std::uint32_t a, std::uint32_t b) const;

    std::shared_ptr<const BakedFont> baked_;
    float pixelHeight_ = 0;
    float resolution_ = 1;
};

// Decodes the next code point of `s` from `at`, moving `at` past it; a
// broken sequence yields U+FFFD and skips one byte.
std::uint32_t NextCodepoint(std::string_view s, size_t& at);

}  // namespace engine::gl

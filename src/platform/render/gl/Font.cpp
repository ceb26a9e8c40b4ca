/*
 * Both loaders get a baked layout from TextLayout and pass the result, error included, to
 * FromLayout. That expands the one-byte coverage into an RGBA atlas texture and moves layout and
 * atlas into a new Font, which then owns them.
 */
#include "platform/render/gl/Font.h"

namespace engine::gl {

Result<std::unique_ptr<Font>> Font::Load(const std::string& ttfPath, float pixelHeight,
                                         float resolution) {
    return FromLayout(TextLayout::FromFile(ttfPath, pixelHeight, resolution));
}

Result<std::unique_ptr<Font>> Font::FromMemory(const std::vector<std::uint8_t>& ttf,
                                               float pixelHeight, float resolution) {
    return FromLayout(TextLayout::FromMemory(ttf, pixelHeight, resolution));
}

Result<std::unique_ptr<Font>> Font::FromLayout(Result<TextLayout> layout) {
    if (!layout) return MakeError(layout.error());
    const BakedFont& baked = layout->baked();
    // White texels with coverage as alpha: the sprite shader needs no text mode.
    std::vector<std::uint8_t> rgba(baked.coverage.size() * 4, 255);
    // Alpha is the last of each texel's four bytes, so texel 2 writes byte 11; the colour bytes
    // keep their 255.
    for (size_t i = 0; i < baked.coverage.size(); ++i) rgba[i * 4 + 3] = baked.coverage[i];
    auto atlas = Texture::FromPixels(baked.atlasWidth, baked.atlasHeight, rgba.data(),
                                     {.smooth = true, .mipmaps = false});
    if (!atlas) return MakeError(atlas.error());
    return std::unique_ptr<Font>(new Font(std::move(*layout), std::move(*atlas)));
}

}  // namespace engine::gl

/*
 * Compiles the stb image, rectangle-packing and TrueType code into this one translation unit and
 * wraps it in functions that report failure through a Result. Pictures pass between stb's buffers
 * and a vector the caller owns. Baking a font first checks the file's table directory, then packs
 * the glyph bitmaps straight into the coverage atlas, and last copies the vertical metrics and
 * kerning at the same scale. The BakedFont keeps no pointer into the font bytes, so they may be
 * freed afterwards.
 */
#include "platform/render/gl/StbLibs.h"

// Third-party code: its own style, not ours to warn about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wconversion"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb/stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include <cstring>

namespace engine::gl {

Result<Image> LoadImageRgba(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so the buffer has w * h * 4 bytes;
    // `channels` only reports the file's own count.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) return MakeError("image '" + path + "': " + stbi_failure_reason());
    Image img;
    img.width = w;
    img.height = h;
    // The sizes are widened before multiplying so that a large picture does not overflow int. The
    // pixels are copied because stb's buffer must go back through stbi_image_free.
    img.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return img;
}

Result<void> SavePng(const std::string& path, const Image& image) {
    // The writer gets a bare pointer and reads height rows of width * 4 bytes, so the vector must
    // hold exactly that many.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        return MakeError("image to save has no pixels");
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        return MakeError("cannot write '" + path + "'");
    }
    return {};
}

namespace {

struct Range {
    int first, count;
};
// {32, 95} ends at 32 + 95 - 1 = 126 and {160, 96} at 255; the control codes between them get no
// glyph.
constexpr Range kRanges[] = {{32, 95}, {160, 96}};

// Tries all 95 * 95 pairs once per bake and stores only the non-zero ones, so a missing key means
// no adjustment.
void CopyKerning(const stbtt_fontinfo& info, float scale, BakedFont& out) {
    // Kerning among the printable ASCII letters is all our labels use; the
    // pair table keeps the font file out of memory after baking.
    for (int a = 32; a < 127; ++a) {
        for (int b = 32; b < 127; ++b) {
            int k = stbtt_GetCodepointKernAdvance(&info, a, b);
            if (k != 0) {
                // The first letter sits in the high half, so "AV" (65, 86) and "VA" get different
                // keys. TextLayout::Kerning builds its key the same way and must change together
                // with this.
                std::uint64_t key =
                    (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b);
                out.kerning[key] = static_cast<float>(k) * scale;
            }
        }
    }
}

// Font files store numbers big-endian. The caller must have checked that four bytes exist at `at`.
std::uint32_t Be32(const std::vector<std::uint8_t>& b, size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// The font reader trusts its input; a file that is not a single font with
// its tables inside it must be turned away before it reads past the end.
bool LooksLikeFont(const std::vector<std::uint8_t>& ttf) {
    if (ttf.size() < 12) return false;
    std::uint32_t tag = Be32(ttf, 0);
    if (tag != 0x00010000u && tag != 0x74727565u /* true */ && tag != 0x4F54544Fu /* OTTO */) {
        return false;
    }
    size_t tables = (size_t{ttf[4]} << 8) | ttf[5];
    // Records of 16 bytes follow the 12-byte header, so 10 tables need at least 172 bytes. This
    // check keeps the record reads in the loop inside the buffer.
    if (tables == 0 || 12 + tables * 16 > ttf.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        size_t rec = 12 + i * 16;
        // The sum is taken in 64 bits: in 32 bits, offset 0xFFFFFFF0 plus length 0x20 would wrap
        // to 0x10 and pass.
        std::uint64_t offset = Be32(ttf, rec + 8), length = Be32(ttf, rec + 12);
        if (offset + length > ttf.size()) return false;
    }
    return true;
}

}  // namespace

Result<BakedFont> BakeFont(const std::vector<std::uint8_t>& ttf, float pixelHeight) {
    stbtt_fontinfo info;
    // The order matters: the directory check has to pass before stb follows any offset in the
    // file.
    if (!LooksLikeFont(ttf) ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        return MakeError("not a TrueType font");
    }
    BakedFont out;
    // Room for ~190 glyphs with 2x horizontal oversampling at this size.
    int side = pixelHeight <= 24 ? 512 : pixelHeight <= 48 ? 1024 : 2048;
    out.atlasWidth = out.atlasHeight = side;
    out.coverage.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    stbtt_pack_context pack;
    // Stride 0 means rows of `side` bytes without gaps, and the padding of 1 keeps neighbouring
    // glyphs from bleeding into each other when filtered. The packer writes into `coverage`
    // directly, so the vector must not be resized before PackEnd.
    if (!stbtt_PackBegin(&pack, out.coverage.data(), side, side, 0, 1, nullptr)) {
        return MakeError("font atlas refused");
    }
    // Horizontal oversampling keeps small text sharp at fractional positions.
    stbtt_PackSetOversampling(&pack, 2, 1);
    for (const Range& r : kRanges) {
        std::vector<stbtt_packedchar> chars(static_cast<size_t>(r.count));
        if (!stbtt_PackFontRange(&pack, ttf.data(), 0, pixelHeight, r.first, r.count,
                                 chars.data())) {
            // The packer has working memory of its own, which has to be released on this path too.
            stbtt_PackEnd(&pack);
            return MakeError("font atlas too small for its glyphs");
        }
        for (int i = 0; i < r.count; ++i) {
            const stbtt_packedchar& c = chars[static_cast<size_t>(i)];
            // Entry i belongs to code point first + i, so 33 in the first range is 'A' (65).
            // Oversampling makes x1 - x0 twice xoff2 - xoff: the first pair is for atlas lookup,
            // the second for placing.
            out.glyphs[static_cast<std::uint32_t>(r.first + i)] = {
                c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xoff2, c.yoff2, c.xadvance};
        }
    }
    stbtt_PackEnd(&pack);
    // Packing with a positive height uses this same scale, so metrics and kerning in font units
    // come out in the glyphs' pixels.
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    out.ascent = static_cast<float>(ascent) * scale;
    out.descent = static_cast<float>(descent) * scale;
    out.lineGap = static_cast<float>(gap) * scale;
    CopyKerning(info, scale, out);
    return out;
}

}  // namespace engine::gl

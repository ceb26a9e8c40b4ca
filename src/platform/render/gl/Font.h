#pragma once
// A font ready to draw: its glyph layout and its atlas texture (white, with
// the glyph coverage in alpha, so text tints like any sprite). Needs a
// current context to create and destroy.
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/render/gl/TextLayout.h"
#include "platform/render/gl/Texture.h"

namespace engine::gl {

// The UI font: DejaVu Sans, where the fonts-dejavu-core package puts it.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Font {
  public:
    static Result<std::unique_ptr<Font>> Load(const std::string& ttfPath, float pixelHeight,
                                              float resolution = 1.0f);
    static Result<std::unique_ptr<Font>> FromMemory(const std::vector<std::uint8_t>& ttf,
                                                    float pixelHeight, float resolution = 1.0f);
    const TextLayout& layout() const { return layout_; }
    const Texture& atlas() const { return *atlas_; }
    Vector2 Measure(std::string_view utf8, float size = 0) const {
        return layout_.Measure(utf8, size > 0 ? size : layout_.pixelHeight());
    }

  private:
    static Result<std::unique_ptr<Font>> FromLayout(Result<TextLayout> layout);
    Font(TextLayout layout, std::unique_ptr<Texture> atlas)
        : layout_(std::move(layout)), atlas_(std::move(atlas)) {}
    TextLayout layout_;
    std::unique_ptr<Texture> atlas_;
};

}  // namespace engine::gl

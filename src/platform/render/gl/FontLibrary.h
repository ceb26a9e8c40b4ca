#pragma once
// One typeface at every size the UI asks for, each baked the first time it
// is used. Sizes are whole virtual pixels; the resolution (back-buffer
// pixels per virtual pixel) is baked in so text stays sharp on large and
// high-DPI windows. Needs a current context; main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl/Font.h"

namespace engine::gl {

class FontLibrary {
  public:
    explicit FontLibrary(std::string ttfPath = kDefaultFontPath) : path_(std::move(ttfPath)) {}

    // The font at `pixelHeight` virtual pixels, rounded to a whole pixel (at
    // least 1). Null when the typeface cannot be read (logged once). Valid
    // until SetResolution() changes the resolution or the library goes.
    const Font* Get(float pixelHeight);
    // Drops every baked size when the resolution changes (a window resize
    // or a move to another screen); values below 1 count as 1.
    void SetResolution(float pixelsPerVirtualPixel);
    float resolution() const { return resolution_; }
    size_t bakedSizes() const { return fonts_.size(); }

  private:
    std::string path_;
    std::vector<std::uint8_t> bytes_;
    bool readFailed_ = false;
    float resolution_ = 1;
    std::map<int, std::unique_ptr<Font>> fonts_;  // null entries: failed bakes
};

}  // namespace engine::gl

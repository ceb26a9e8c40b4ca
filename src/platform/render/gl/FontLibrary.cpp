/*
 * Bakes a font per whole pixel size on first request and keeps it in a map, reading the typeface's
 * bytes once for all sizes. A resolution change empties the map, ending the fonts behind earlier
 * pointers, but keeps the bytes.
 */
#include "platform/render/gl/FontLibrary.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

namespace engine::gl {

const Font* FontLibrary::Get(float pixelHeight) {
    // Requests for 15.6 and 16.4 share the entry for 16.
    int size = std::max(1, static_cast<int>(std::lround(pixelHeight)));
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second.get();
    if (bytes_.empty() && !readFailed_) {
        std::ifstream in(path_, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        readFailed_ = bytes_.empty();
        if (readFailed_) Log::Error("font '", path_, "' cannot be read: labels stay blank");
    }
    if (readFailed_) return nullptr;
    auto font = Font::FromMemory(bytes_, static_cast<float>(size), resolution_);
    if (!font) Log::Error("font '", path_, "' at ", size, " px: ", font.error());
    // A failed size is remembered so it is not retried every frame.
    auto& slot = fonts_[size];
    // The lookup above has already made a null entry, which a failed bake leaves as it is.
    if (font) slot = std::move(*font);
    return slot.get();
}

void FontLibrary::SetResolution(float pixelsPerVirtualPixel) {
    float r = std::max(1.0f, pixelsPerVirtualPixel);
    if (r == resolution_) return;
    resolution_ = r;
    fonts_.clear();
}

}  // namespace engine::gl

/*
 * Loads pictures in two steps: Open reads only the dimensions, and the first pixels() call decodes
 * the file from its stored path. FromPixels skips both by starting out decoded. The loader
 * registered at the end routes three extensions to Open.
 */
#include "platform/render/Texture.h"

// Private to this file, so another module that also uses the decoder
// cannot clash with it at link time.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow=local"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"

namespace engine {

Result<std::shared_ptr<Texture>> Texture::Open(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(file.string().c_str(), &w, &h, &channels))
        return MakeError(file.string() + ": not a picture (" + stbi_failure_reason() + ")");
    auto t = std::make_shared<Texture>();
    t->file_ = file;
    t->width_ = w;
    t->height_ = h;
    return t;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height,
                                             std::vector<std::uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    t->width_ = width;
    t->height_ = height;
    t->pixels_ = std::move(rgba);
    t->decoded_ = true;
    return t;
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    if (decoded_) return pixels_;
    // Set before the attempt, so a failed decode is neither repeated nor logged again; later calls
    // return the same empty vector.
    decoded_ = true;
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(file_.string().c_str(), &w, &h, &channels, 4);
    // A file replaced since Open by one of another size is refused, so width() and height() keep
    // describing the buffer.
    if (!data || w != width_ || h != height_) {
        Log::Warn("cannot decode the picture ", file_.string());
        if (data) stbi_image_free(data);
        return pixels_;
    }
    // Four channels were requested, so the buffer has four bytes a pixel whatever the file holds:
    // a 2x3 picture gives 24.
    pixels_.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return pixels_;
}

namespace {
[[maybe_unused]] const bool registered = Resources::RegisterLoader<Texture>(
    {".png", ".jpg", ".jpeg"}, true,
    [](const std::filesystem::path& f) { return Texture::Open(f); });
}

}  // namespace engine

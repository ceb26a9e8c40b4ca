#pragma once
// An RGBA8 texture. Pixel rows run top to bottom, and uv (0, 0) is the
// top-left pixel. A default-constructed texture holds nothing and needs no
// context (batching tests use them as keys).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace engine::gl {

struct TextureDesc {
    bool smooth = true;   // linear filtering; false for crisp pixel art
    bool mipmaps = true;  // for textures seen at a distance in the world
    bool repeat = false;  // wrap instead of clamping at the edges
};

class Texture {
  public:
    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // `rgba` holds width * height * 4 bytes. Needs a current context.
    static Result<std::unique_ptr<Texture>> FromPixels(int width, int height,
                                                       const std::uint8_t* rgba,
                                                       const TextureDesc& desc = {});
    // PNG, JPEG, ... read with the image decoder; fails with its reason.
    static Result<std::unique_ptr<Texture>> FromFile(const std::string& path,
                                                     const TextureDesc& desc = {});
    // One white pixel: what untextured draws sample.
    static std::unique_ptr<Texture> White();

    void Bind(int unit) const;
    unsigned id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    unsigned id_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine::gl

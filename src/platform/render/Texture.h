#pragma once
// A picture asset (PNG or JPEG) loaded by resource path, e.g.
// Engine::Get().resources().Load<Texture>("Loading/Load3"). Loading reads
// only the file's header; the pixels are decoded on first use, so headless
// runs that never draw never pay for decoding. A missing file gives no
// texture and no error (a missing picture shows nothing); a file that is
// not a picture is a load error. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Result.h"

namespace engine {

class Texture {
  public:
    // Reads the size from the header; the file must stay readable.
    static Result<std::shared_ptr<Texture>> Open(const std::filesystem::path& file);
    // A texture made in memory (tools, tests): `rgba` holds width*height*4 bytes.
    static std::shared_ptr<Texture> FromPixels(int width, int height,
                                               std::vector<std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    // Empty for textures made in memory.
    const std::filesystem::path& file() const { return file_; }

    // RGBA, 8 bits a channel, rows from the top. Decoded on the first call;
    // empty if the file can no longer be decoded (logged once).
    const std::vector<std::uint8_t>& pixels() const;
    bool decoded() const { return decoded_; }

  private:
    std::filesystem::path file_;
    int width_ = 0, height_ = 0;
    mutable std::vector<std::uint8_t> pixels_;
    mutable bool decoded_ = false;
};

}  // namespace engine

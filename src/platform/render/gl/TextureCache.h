#pragma once
// GL copies of picture assets, made the first time each is drawn and
// dropped once the asset is gone, so decoding and uploading happen only for
// pictures that are actually shown. Keys are the assets' shared pointers;
// the cache holds them weakly. Needs a current context; main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/render/gl/Texture.h"

namespace engine::gl {

// Pixels to upload: width * height RGBA8, rows from the top. Empty (null or
// zero-sized) when the asset has none.
struct PixelView {
    int width = 0, height = 0;
    const std::uint8_t* rgba = nullptr;
};

class TextureCache {
  public:
    // The texture for `asset`, calling `pixels` and uploading on the first
    // request only. Null for a null asset or one without pixels (remembered:
    // a broken picture is not decoded again every frame). The pointer stays
    // valid until Collect() finds the asset gone, or Clear().
    const Texture* Get(const std::shared_ptr<const void>& asset,
                       const std::function<PixelView()>& pixels, const TextureDesc& desc = {});
    // Drops the textures of assets that no longer exist.
    void Collect();
    void Clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    std::int64_t uploads() const { return uploads_; }

  private:
    struct Entry {
        std::weak_ptr<const void> asset;
        std::unique_ptr<Texture> texture;  // null when the asset had no pixels
    };
    std::unordered_map<const void*, Entry> entries_;
    std::int64_t uploads_ = 0;
};

}  // namespace engine::gl

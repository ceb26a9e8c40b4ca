#pragma once
// GL textures for picture assets as the scene drawer needs them: by asset,
// or by sprite name. A sprite name is a resource path when it has a '/'
// ("Loading/Load3"); otherwise it names one of the generated "Sprites/<name>"
// pictures. Uploads happen on first sight; names that resolve to nothing are
// remembered so a missing sprite costs one look-up, not one a frame. Needs a
// current context; main thread only.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/gl/TextureCache.h"

namespace engine {
class Texture;
}

namespace engine::view {

// The resource path a sprite name stands for.
std::string SpriteResourcePath(const std::string& spriteName);

class ViewTextures {
  public:
    // Null for a null asset or one whose pixels cannot be decoded.
    const gl::Texture* Get(const std::shared_ptr<Texture>& asset);
    // Null for an empty name or a sprite without a picture.
    const gl::Texture* Sprite(const std::string& name);
    // Drops textures of assets that are gone (after a scene change).
    void Collect() { cache_.Collect(); }
    std::size_t textureCount() const { return cache_.size(); }

  private:
    gl::TextureCache cache_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> sprites_;
};

}  // namespace engine::view

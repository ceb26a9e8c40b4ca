/*
 * Resolves sprite names to picture assets and picture assets to GL textures. Sprite() looks a name
 * up once, keeps the asset or null in sprites_, and passes it to Get(), which goes through cache_.
 */
#include "platform/view/ViewTextures.h"

#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/render/Texture.h"

namespace engine::view {

// "Loading/Load3" stays as it is, while "knob" becomes "Sprites/knob".
std::string SpriteResourcePath(const std::string& spriteName) {
    if (spriteName.find('/') != std::string::npos) return spriteName;
    return "Sprites/" + spriteName;
}

const gl::Texture* ViewTextures::Get(const std::shared_ptr<Texture>& asset) {
    if (!asset) return nullptr;
    const Texture* t = asset.get();
    return cache_.Get(std::static_pointer_cast<const void>(asset), [t]() {
        // An asset without pixels yields a default PixelView, so px.data() is not used for an
        // empty list.
        const auto& px = t->pixels();
        if (px.empty()) return gl::PixelView{};
        return gl::PixelView{t->width(), t->height(), px.data()};
    });
}

const gl::Texture* ViewTextures::Sprite(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        auto loaded = Engine::Get().resources().Load<Texture>(SpriteResourcePath(name));
        // A failed or missing load is kept as null: the sprite shows nothing.
        it = sprites_.emplace(name, loaded ? *loaded : nullptr).first;
    }
    return Get(it->second);
}

}  // namespace engine::view

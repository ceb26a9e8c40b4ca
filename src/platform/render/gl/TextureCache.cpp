/*
 * Maps the address of a picture asset to its uploaded texture. Get returns a live entry or makes a
 * new one, and a failed attempt is stored too, with a null texture. Entries do not keep assets
 * alive; those of dead assets stay until Collect, Clear or a new asset at the same address removes
 * them.
 */
#include "platform/render/gl/TextureCache.h"

#include "platform/core/Log.h"

namespace engine::gl {

namespace {

// Compares control blocks rather than addresses, which also works once the weak pointer has
// expired.
bool SameOwner(const std::weak_ptr<const void>& a, const std::shared_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

const Texture* TextureCache::Get(const std::shared_ptr<const void>& asset,
                                 const std::function<PixelView()>& pixels,
                                 const TextureDesc& desc) {
    if (!asset) return nullptr;
    auto it = entries_.find(asset.get());
    // A freed asset's address can come back for a new one: check the owner too.
    if (it != entries_.end() && !it->second.asset.expired() && SameOwner(it->second.asset, asset)) {
        return it->second.texture.get();
    }
    Entry e{asset, nullptr};
    PixelView px = pixels ? pixels() : PixelView{};
    if (px.rgba && px.width > 0 && px.height > 0) {
        auto t = Texture::FromPixels(px.width, px.height, px.rgba, desc);
        if (t) {
            e.texture = std::move(*t);
            ++uploads_;
        } else {
            Log::Warn("texture upload: ", t.error());
        }
    }
    // Replaces any stale entry at this address, which deletes the old asset's texture.
    Entry& slot = entries_[asset.get()];
    slot = std::move(e);
    return slot.texture.get();
}

void TextureCache::Collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.asset.expired())
            it = entries_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine::gl

/*
 * Loads a picture by resource path, with a logged warning on failure, and registers the widget's
 * texture and UV settings by name.
 */
#include "platform/ui/UITexture.h"

#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

bool UITexture::SetTexturePath(const std::string& path) {
    auto r = Engine::Get().resources().Load<Texture>(path);
    if (!r) Log::Warn("texture '", path, "': ", r.error());
    // A failed load also drops the picture shown before, so the old one doesn't linger.
    texture_ = r ? *r : nullptr;
    return texture_ != nullptr;
}

HOLDOUT_COMPONENT(UITexture) {
    t.base<UIWidget>();
    t.property("texture", &UITexture::mainTexture, &UITexture::SetMainTexture);
    t.field("uvOffset", &UITexture::uvOffset);
    t.field("uvScale", &UITexture::uvScale);
    t.method("SetTexturePath", &UITexture::SetTexturePath);
}

}  // namespace engine

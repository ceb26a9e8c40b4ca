/*
 * Keeps a sprite's fill amount within range and registers its settings by name; the sprite name
 * and fill amount are registered with their setters, not as plain fields.
 */
#include "platform/ui/UISprite.h"

#include <cmath>

#include "platform/assets/TypeRegistry.h"

namespace engine {

void UISprite::SetFillAmount(float amount) {
    // NaN and either infinity become 0, so positive infinity empties the sprite instead of filling
    // it; 1.5 becomes 1.
    fillAmount_ = std::isfinite(amount) ? math::Clamp01(amount) : 0.0f;
}

HOLDOUT_COMPONENT(UISprite) {
    t.base<UIWidget>();
    t.field("atlas", &UISprite::atlas);
    t.property("spriteName", &UISprite::spriteName, &UISprite::SetSpriteName);
    t.field("spriteType", &UISprite::spriteType);
    t.field("fillDirection", &UISprite::fillDirection);
    t.field("invertFill", &UISprite::invertFill);
    t.property("fillAmount", &UISprite::fillAmount, &UISprite::SetFillAmount);
    t.method("SetSpriteName", &UISprite::SetSpriteName);
    t.method("spriteName", &UISprite::spriteName);
    t.method("SetFillAmount", &UISprite::SetFillAmount);
    t.method("fillAmount", &UISprite::fillAmount);
}

}  // namespace engine

/*
 * Registers the sprite's fields with the type registry; colour goes through its accessor pair
 * because the member behind it is private.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/assets/TypeRegistry.h"

namespace engine {

HOLDOUT_COMPONENT(SpriteRenderer) {
    t.base<Renderer>();
    t.field("atlas", &SpriteRenderer::atlas);
    t.field("sprite", &SpriteRenderer::sprite);
    t.field("size", &SpriteRenderer::size);
    t.field("sortingOrder", &SpriteRenderer::sortingOrder);
    t.property("color", &SpriteRenderer::color, &SpriteRenderer::SetColor);
}

}  // namespace engine

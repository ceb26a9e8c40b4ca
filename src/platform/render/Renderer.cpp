/*
 * Registers Renderer as a component on top of Behaviour, adding no fields.
 */
#include "platform/render/Renderer.h"

#include "platform/assets/TypeRegistry.h"

namespace engine {

HOLDOUT_COMPONENT(Renderer) { t.base<Behaviour>(); }

}  // namespace engine

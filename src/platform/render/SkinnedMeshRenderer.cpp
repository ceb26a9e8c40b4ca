/*
 * Registers the component type with MeshRenderer as its base, adding no fields.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/assets/TypeRegistry.h"

namespace engine {

HOLDOUT_COMPONENT(SkinnedMeshRenderer) {
    t.base<MeshRenderer>();
}

}  // namespace engine

/*
 * Registers the fog component, binding its colour and two distances to names on top of Behaviour.
 */
#include "platform/render/Fog.h"

#include "platform/assets/TypeRegistry.h"

namespace engine {

HOLDOUT_COMPONENT(Fog) {
    t.base<Behaviour>();
    t.field("color", &Fog::color);
    t.field("startDistance", &Fog::startDistance);
    t.field("endDistance", &Fog::endDistance);
}

}  // namespace engine

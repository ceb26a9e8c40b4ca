/*
 * Registers the light component with Behaviour as its base and binds six field names to its
 * members; no lighting is computed here.
 */
#include "platform/render/Light.h"

#include "platform/assets/TypeRegistry.h"

namespace engine {

HOLDOUT_COMPONENT(Light) {
    t.base<Behaviour>();
    t.field("lightType", &Light::lightType);
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("range", &Light::range);
    t.field("spotAngle", &Light::spotAngle);
    t.field("shadows", &Light::shadows);
}

}  // namespace engine

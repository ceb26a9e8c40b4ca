/*
 * Registers the tests' component types with their base types and, where given, fields, which lets
 * scene JSON name them.
 */
#include "PoolTestSupport.h"

#include "platform/assets/TypeRegistry.h"

namespace pooltest {

HOLDOUT_COMPONENT(PoolProbe) {
    t.base<Behaviour>();
}
HOLDOUT_COMPONENT(ProbeRenderer) {
    t.base<Renderer>();
}
HOLDOUT_COMPONENT(SpawnsOnEnable) {
    t.base<Behaviour>();
    t.field("pool", &SpawnsOnEnable::pool);
    t.field("other", &SpawnsOnEnable::other);
}

}  // namespace pooltest

#include "PoolTestSupport.h"

#include "platform/assets/TypeRegistry.h"

namespace pooltest {

HOLDOUT_COMPONENT(PoolProbe) {
    t.base<Behaviour>();
}
HOLDOUT_COMPONENT(ProbeRenderer) {
    t.base<Renderer>();
}

}  // namespace pooltest

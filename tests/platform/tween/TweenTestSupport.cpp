/*
 * Registers the test components, with the TweenListener methods that tweens and scenes call by
 * name.
 */
#include "TweenTestSupport.h"

#include "platform/assets/TypeRegistry.h"

namespace tweentest {

HOLDOUT_COMPONENT(TweenListener) {
    t.base<Behaviour>();
    t.method("Done", &TweenListener::Done);
    t.method("Reached", &TweenListener::Reached);
}

HOLDOUT_COMPONENT(TintedSprite) {
    t.base<Behaviour>();
}

}  // namespace tweentest

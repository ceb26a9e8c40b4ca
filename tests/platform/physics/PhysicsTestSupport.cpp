/*
 * Holds the one log shared by all recorders, created on first use, and registers the recorder as a
 * Behaviour component.
 */
#include "PhysicsTestSupport.h"

#include "platform/assets/TypeRegistry.h"

namespace physics_test {

ContactLog& Log() {
    static ContactLog log;
    return log;
}

void ContactRecorder::Write(const char* what, Collider& other) {
    Log().lines.push_back(gameObject().name + ": " + what + " " + other.gameObject().name);
}

HOLDOUT_COMPONENT(ContactRecorder) {
    t.base<Behaviour>();
}

}  // namespace physics_test

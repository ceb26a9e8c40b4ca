/*
 * Passes a collider's lifecycle on to the PhysicsWorld and answers queries from its proxy there.
 * Enabling goes through Subsystem, which makes the world if there is none; the other paths use
 * FindSubsystem and allow for no world.
 */
#include "platform/physics/Collider.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/PhysicsProxies.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // The engine switches components off before deleting them; this only
    // matters for a collider deleted outside the lifecycle.
    if ((proxy_ || parked_) && Engine::HasInstance())
        if (auto* w = Engine::Get().FindSubsystem<PhysicsWorld>()) {
            w->RemoveCollider(*this);
            w->DropParked(*this);
        }
}

void Collider::OnEnable() {
    Engine::Get().Subsystem<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (auto* w = Engine::Get().FindSubsystem<PhysicsWorld>()) w->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (auto* w = Engine::Get().FindSubsystem<PhysicsWorld>()) w->ColliderDestroyed(*this);
}

void Collider::OnCloned() {
    // Only a world already there: making one is the first switched-on
    // collider's business.
    auto* w = Engine::HasInstance() ? Engine::Get().FindSubsystem<PhysicsWorld>() : nullptr;
    // A collider with a proxy, live or parked, must not get a second, which would overwrite
    // parked_.
    if (!w || proxy_ || parked_) return;
    parked_ = &w->scene_->PrepareCollider(*this);
    parkedIn_ = w->id_;
}

Rigidbody* Collider::attachedRigidbody() const {
    // In the world the proxy's body decides, and none means static; otherwise the hierarchy is
    // searched.
    if (proxy_) return proxy_->body ? proxy_->body->rb : nullptr;
    return gameObject().GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    if (auto* w = Engine::Get().FindSubsystem<PhysicsWorld>()) return w->BoundsOf(*this);
    // Without a world the box is just the centre: (0, 1, 0) on an unrotated, unscaled object at
    // (5, 0, 0) gives the point (5, 1, 0).
    Vector3 p = transform().TransformPoint(center_);
    return Bounds{p, p};
}

HOLDOUT_COMPONENT(Collider) {
    t.base<Behaviour>();
    t.property("isTrigger", &Collider::isTrigger, &Collider::SetTrigger);
    t.property("center", &Collider::center, &Collider::SetCenter);
    t.method("SetTrigger", &Collider::SetTrigger);
}

}  // namespace engine

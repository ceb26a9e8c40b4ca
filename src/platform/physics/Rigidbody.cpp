/*
 * Keeps a rigid body's settings and state, and carries them to and from its Bullet body. While
 * proxy_ is set, velocity and sleep act on the Bullet body directly, and moves and forces gather
 * in pending_ until the world's next sync. Without a proxy, velocity and sleep requests wait in
 * fields that OnEnable hands over once, moves go straight to the transform, and forces are
 * dropped. Settings are stored first and then pushed to the world if there is a proxy.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/PhysicsProxies.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Adds v to the one total its mode picks, so calls between two steps sum up: forces of 3 and 4
// along one axis leave 7. Nothing is scaled by mass or time here.
void Accumulate(Vector3& force, Vector3& acceleration, Vector3& impulse, Vector3& change,
                const Vector3& v, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            force += v;
            break;
        case ForceMode::Acceleration:
            acceleration += v;
            break;
        case ForceMode::Impulse:
            impulse += v;
            break;
        case ForceMode::VelocityChange:
            change += v;
            break;
    }
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Only for a body deleted outside the lifecycle; normally OnDisable ran.
    if ((proxy_ || parked_) && Engine::HasInstance())
        if (auto* w = Engine::Get().FindSubsystem<PhysicsWorld>()) {
            // RemoveBody goes first, so that DropParked also clears anything kept for a return.
            w->RemoveBody(*this);
            w->DropParked(*this);
        }
}

void Rigidbody::OnEnable() {
    // AddBody must come first: proxy_ is used on the next line without a check.
    Engine::Get().Subsystem<PhysicsWorld>().AddBody(*this);
    btRigidBody& body = *proxy_->body;
    if (!kinematic_) {
        // The factors cancel frozen axes: (1, 2, 3) with a factor of (1, 0, 1) enters as (1, 0,
        // 3).
        body.setLinearVelocity(ToBt(velocity_) * body.getLinearFactor());
        body.setAngularVelocity(ToBt(angularVelocity_) * body.getAngularFactor());
    }
    if (sleepOnEntry_ && !kinematic_) body.forceActivationState(ISLAND_SLEEPING);
    // The handover happens once. A kinematic body's stored velocities are discarded here unused.
    velocity_ = angularVelocity_ = Vector3(0.0f);
    sleepOnEntry_ = false;
}

void Rigidbody::OnDisable() {
    // A body that leaves and comes back (a pooled object) starts at rest.
    velocity_ = angularVelocity_ = Vector3(0.0f);
    // Otherwise a move or force asked for before the body left would act when it returns.
    pending_ = Pending{};
    if (auto* w = Engine::Get().FindSubsystem<PhysicsWorld>()) w->RemoveBody(*this);
}

// Prepares a clone's Bullet body before it is first enabled, but only if a world already exists.
// parkedIn_ records which world made it, since a parked proxy is no use to a later one.
void Rigidbody::OnCloned() {
    auto* w = Engine::HasInstance() ? Engine::Get().FindSubsystem<PhysicsWorld>() : nullptr;
    if (!w || proxy_ || parked_) return;
    parked_ = &w->scene_->PrepareBody(*this);
    parkedIn_ = w->id_;
}

void Rigidbody::SettingsChanged() {
    if (proxy_) Engine::Get().Subsystem<PhysicsWorld>().BodySettingsChanged(*this, false);
}

// ----- settings -----

void Rigidbody::SetMass(float kg) {
    // Bullet treats a mass of zero as a static body, so SetMass(0) stores 1e-7 instead.
    mass_ = std::max(kg, 1e-7f);
    SettingsChanged();
}

void Rigidbody::SetDrag(float perSecond) {
    drag_ = std::max(perSecond, 0.0f);
    SettingsChanged();
}

void Rigidbody::SetAngularDrag(float perSecond) {
    angularDrag_ = std::max(perSecond, 0.0f);
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    SettingsChanged();
    // A sleeping body would otherwise hang where it is after gravity is switched on.
    if (proxy_) proxy_->body->activate(true);
}

void Rigidbody::SetKinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    if (proxy_) Engine::Get().Subsystem<PhysicsWorld>().BodySettingsChanged(*this, true);
    // This also clears velocities waiting for OnEnable, so on a body without a proxy set the
    // kinematic flag before the velocity.
    velocity_ = angularVelocity_ = Vector3(0.0f);
}

void Rigidbody::SetConstraints(int bits) {
    constraints_ = bits & RigidbodyConstraints::FreezeAll;
    SettingsChanged();
}

bool Rigidbody::freezeRotation() const {
    // True only with all the rotation bits set; a single frozen axis reads as false.
    return (constraints_ & RigidbodyConstraints::FreezeRotation) ==
           RigidbodyConstraints::FreezeRotation;
}

void Rigidbody::SetFreezeRotation(bool on) {
    // Switching off clears single frozen rotation axes too; position bits stay.
    int bits = on ? constraints_ | RigidbodyConstraints::FreezeRotation
                  : constraints_ & ~RigidbodyConstraints::FreezeRotation;
    SetConstraints(bits);
}

// ----- state -----

Vector3 Rigidbody::velocity() const {
    return proxy_ ? FromBt(proxy_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!proxy_) {
        velocity_ = v;
        return;
    }
    // A kinematic body's velocity is the one its moves imply.
    if (kinematic_) return;
    btRigidBody& body = *proxy_->body;
    body.setLinearVelocity(ToBt(v) * body.getLinearFactor());
    // Bullet does not move a sleeping body, so the new velocity needs it awake.
    body.activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return proxy_ ? FromBt(proxy_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
    if (!proxy_) {
        angularVelocity_ = radiansPerSecond;
        return;
    }
    if (kinematic_) return;
    btRigidBody& body = *proxy_->body;
    body.setAngularVelocity(ToBt(radiansPerSecond) * body.getAngularFactor());
    body.activate(true);
}

Vector3 Rigidbody::position() const {
    return transform().position();
}
Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
    transform().SetPosition(p);
    if (proxy_) proxy_->teleported = true;
}

void Rigidbody::SetRotation(const Quaternion& q) {
    transform().SetRotation(q);
    if (proxy_) proxy_->teleported = true;
}

// The centre of mass is an offset in the body's frame, turned but not scaled: (0, 1, 0) on a body
// at (5, 0, 0) turned 90 degrees about z gives (4, 0, 0). Without a proxy the offset counts as
// zero.
Vector3 Rigidbody::worldCenterOfMass() const {
    Vector3 com = proxy_ ? proxy_->com : Vector3(0.0f);
    return transform().position() + transform().rotation() * com;
}

void Rigidbody::MovePosition(const Vector3& target) {
    if (!proxy_) {
        transform().SetPosition(target);
        return;
    }
    // Targets replace each other rather than add up: the last call before the step wins.
    pending_.movePosition = target;
    pending_.hasMovePosition = pending_.any = true;
}

void Rigidbody::MoveRotation(const Quaternion& target) {
    if (!proxy_) {
        transform().SetRotation(target);
        return;
    }
    pending_.moveRotation = target;
    pending_.hasMoveRotation = pending_.any = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // Unlike a velocity, a force is not kept for a body without a proxy.
    if (!proxy_ || kinematic_) return;
    Accumulate(pending_.force, pending_.acceleration, pending_.impulse, pending_.velocityChange,
               force, mode);
    pending_.any = true;
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!proxy_ || kinematic_) return;
    Accumulate(pending_.torque, pending_.angularAcceleration, pending_.angularImpulse,
               pending_.angularVelocityChange, torque, mode);
    pending_.any = true;
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
    Vector3 body = worldCenterOfMass();
    float distance = math::Distance(body, centre);
    if (radius > 0.0f && distance > radius) return;
    // Fades linearly to zero at the rim: force 100 at distance 4 of radius 10 pushes with 60. A
    // radius of zero or less means full force at any distance.
    float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Only the direction uses the lowered centre; the falloff keeps the real distance. A body 3 to
    // the side with a modifier of 4 is pushed along (0.6, 0.8), sideways and up.
    Vector3 from = centre - math::kUp * upwardsModifier;
    Vector3 dir = math::Normalized(body - from);
    if (dir == Vector3(0.0f)) dir = math::kUp;
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::Sleep() {
    if (!proxy_) {
        sleepOnEntry_ = true;
        return;
    }
    if (kinematic_) return;
    btRigidBody& body = *proxy_->body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // Sets the state outright, where setActivationState would leave a body with deactivation
    // disabled as it is.
    body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    sleepOnEntry_ = false;
    if (proxy_) proxy_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    if (!proxy_) return sleepOnEntry_;
    return proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

// Settings are registered before `constraints` on purpose: copying
// `freezeRotation` first and `constraints` last keeps single frozen axes.
HOLDOUT_COMPONENT(Rigidbody) {
    t.property("mass", &Rigidbody::mass, &Rigidbody::SetMass);
    t.property("drag", &Rigidbody::drag, &Rigidbody::SetDrag);
    t.property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
    t.property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
    t.property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetKinematic);
    // With only one rotation axis frozen this copies as false and clears the rotation bits;
    // constraints then restores that axis. In the reverse order it would be lost.
    t.property("freezeRotation", &Rigidbody::freezeRotation, &Rigidbody::SetFreezeRotation);
    t.property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints);
    t.method("SetMass", &Rigidbody::SetMass);
    t.method("SetDrag", &Rigidbody::SetDrag);
    t.method("SetAngularDrag", &Rigidbody::SetAngularDrag);
    t.method("SetUseGravity", &Rigidbody::SetUseGravity);
    t.method("SetKinematic", &Rigidbody::SetKinematic);
    t.method("SetFreezeRotation", &Rigidbody::SetFreezeRotation);
    t.method("SetConstraints", &Rigidbody::SetConstraints);
    t.method("Sleep", &Rigidbody::Sleep);
    t.method("WakeUp", &Rigidbody::WakeUp);
    t.method("IsSleeping", &Rigidbody::IsSleeping);
}

}  // namespace engine

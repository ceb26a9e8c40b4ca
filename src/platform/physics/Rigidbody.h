#pragma once
// A rigid body: the object moves under gravity, forces and contacts, and its
// Transform follows the body after every physics step. The colliders on the
// object and on its descendants (down to the next Rigidbody) are its shape;
// its centre of mass is the volume-weighted centre of its solid colliders.
//
// The Transform and the body are kept in step both ways: moving the
// transform by hand (bullets, tweens, re-parenting) moves the body at the
// next step or query. A small body moved by hand further than about half its
// size in one step is swept along the move, so it reports a collision enter
// with anything it passed through instead of tunnelling. Moves of more than
// kTeleportDistance, and SetPosition/SetRotation, are teleports and are not
// swept.
//
// Forces, accelerations, impulses and velocity changes are gathered and
// applied at the start of the next step, in that step; reading the velocity
// before then shows the old value. A kinematic body ignores gravity, forces
// and contacts: it moves only by hand or by MovePosition/MoveRotation, and
// pushes dynamic bodies in its way.
//
// Units: metres, kilograms, seconds; angular velocity in radians per second
// about the vector's axis (a positive rate about +y turns +z toward +x).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

struct BodyProxy;
class BulletScene;
class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, over the step: dv = F / m * dt
    Acceleration,    // metres per second squared, mass ignored: dv = a * dt
    Impulse,         // newton-seconds, at once: dv = J / m
    VelocityChange,  // metres per second, at once, mass ignored: dv = v
};

// Bits of Rigidbody::constraints(). Frozen axes are world axes.
struct RigidbodyConstraints {
    enum : int {
        None = 0,
        FreezePositionX = 1 << 1,
        FreezePositionY = 1 << 2,
        FreezePositionZ = 1 << 3,
        FreezeRotationX = 1 << 4,
        FreezeRotationY = 1 << 5,
        FreezeRotationZ = 1 << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };
};

class Rigidbody final : public Component {
  public:
    static constexpr float kTeleportDistance = 10.0f;

    Rigidbody();
    ~Rigidbody() override;

    // ----- settings (scene fields) -----
    float mass() const { return mass_; }
    // Kilograms; values below 1e-7 are raised to it.
    void SetMass(float kg);
    // Linear damping per second (0: none); velocity falls as exp(-drag * t).
    float drag() const { return drag_; }
    void SetDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return kinematic_; }
    // Switching either way zeroes the velocities; contacts are kept.
    void SetKinematic(bool on);
    int constraints() const { return constraints_; }
    void SetConstraints(int bits);
    // All three rotation axes frozen.
    bool freezeRotation() const;
    void SetFreezeRotation(bool on);

    // ----- state -----
    // World units per second. While the object is inactive the value is kept
    // and given to the body when it enters the world; a body that leaves
    // starts again at rest. A kinematic body's velocity is the one its moves
    // imply: setting it has no effect.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& radiansPerSecond);
    // The object's pivot (the Transform's world pose).
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports body and transform at once (not swept).
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    Vector3 worldCenterOfMass() const;

    // Moves the body to `target` during the next step: a kinematic body
    // travels there (pushing dynamic bodies on the way), a dynamic one is
    // placed there at the start of the step. The last call before a step wins.
    void MovePosition(const Vector3& target);
    void MoveRotation(const Quaternion& target);

    // Ignored by kinematic bodies and while the object is inactive.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Pushes away from `centre`: the force falls linearly from `force` at the
    // centre to 0 at `radius` from it (measured to the centre of mass); a body
    // further away is not pushed, and radius 0 means no fall-off. A positive
    // `upwardsModifier` moves the point the push comes from that far down,
    // which lifts the body more.
    void AddExplosionForce(float force, const Vector3& centre, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // A sleeping body is not simulated until something touches it, a force or
    // velocity is given to it, or it is moved or woken.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    // A copy builds its Bullet side at once and keeps it out of the world
    // until it is switched on.
    void OnCloned() override;

  private:
    friend class PhysicsWorld;
    friend class BulletScene;
    struct Pending {
        Vector3 force{0.0f}, acceleration{0.0f}, impulse{0.0f}, velocityChange{0.0f};
        Vector3 torque{0.0f}, angularAcceleration{0.0f}, angularImpulse{0.0f},
            angularVelocityChange{0.0f};
        Vector3 movePosition{0.0f};
        Quaternion moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool hasMovePosition = false, hasMoveRotation = false, any = false;
    };
    void SettingsChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    int constraints_ = RigidbodyConstraints::None;
    // Velocities while the body is not in the world; given to it on entry.
    Vector3 velocity_{0.0f}, angularVelocity_{0.0f};
    bool sleepOnEntry_ = false;
    Pending pending_;
    BodyProxy* proxy_ = nullptr;   // owned by the world while the object is active
    BodyProxy* parked_ = nullptr;  // kept by world `parkedIn_` while not
    std::uint32_t parkedIn_ = 0;
};

}  // namespace engine

#pragma once
// The health of one zombie: hits, the skin flash, the floating bar while it
// is being hurt, pushes, and its death (kill count, live count, coin, death
// effect, then destroyed or - for a pooled copy - reset and given back).
// It also starts the zombie walking when the level starts.
//
// The zombie carries this with ZombieMove, a capsule collider, a particle
// system among its children (the hit effect) and a direct child
// "SA_Character" holding the skinned mesh.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {
class CapsuleCollider;
class Material;
class ParticleSystem;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class BloodSlideFollow;
class ZombieMove;

class EnemyHealth : public engine::Behaviour {
  public:
    int startingHealth = 100;
    // May go below zero.
    int currentHealth = 0;
    // Nothing reads these two.
    float sinkSpeed = 2.5f;
    int scoreValue = 10;

    // Dying or dead: hits and pushes are ignored. The grenade writes it too.
    bool IsDead = false;
    // A pooled copy: reset and given back to the object pool at death.
    bool IsClone = false;
    // The death effect template.
    engine::Ref<engine::GameObject> deadParticle;
    // The skin's renderer, found at the first non-lethal hit.
    engine::Ref<engine::SkinnedMeshRenderer> render;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // A hit of `amount` at world point `hitPoint`.
    void TakeDamage(int amount, engine::Vector3 hitPoint);
    // A grenade blast: health 0 at once, death 1 s later.
    void TakeDamgeByGrenade();
    // A push along `vecSet` (5 units per second per unit of length, 0.5 s).
    void addForce(engine::Vector3 vecSet);
    void Death();

    // Run by the engine (level-start event, delayed calls, tween completion);
    // public only so they can be bound by name.
    void StartMove();
    void moveComplete();
    void RemoveBlood();
    void skinMaterialComplete();

  private:
    void RememberTemplatePhysics();
    void RestoreTemplatePhysics();

    engine::Ref<engine::ParticleSystem> hitParticles;
    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    engine::Ref<ZombieMove> moveToPlayer;
    // The renderer's own material instance (lives as long as `render`).
    engine::Material* skinMaterial = nullptr;
    bool IsHaveBlood = false;
    engine::Ref<BloodSlideFollow> bloodSet;

    // What a grenade changes on a copy (its steering switched off, gravity
    // on, rotation free), as the copy was made from its template, so that a
    // recycled copy walks and stands up again.
    bool templateSteeringOn_ = true;
    bool templateUseGravity_ = false;
    bool templateFreezeRotation_ = false;
    bool templatePhysicsKnown_ = false;
};

}  // namespace game

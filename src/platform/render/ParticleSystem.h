#pragma once
// A particle effect (hits, blood, muzzle smoke, explosions, flame, rubble).
// Simulated on the CPU in every run, headless included, so that what an
// effect does is the same with and without a window; the renderer draws
// the live particles as camera-facing quads. Particles live in world space
// once emitted: moving the system moves where new ones appear.
//
// A cycle lasts `duration` seconds of scaled time: `burstCount` particles at
// its start, then `emissionRate` a second. Looping systems start a new
// cycle when one ends; others stop emitting and are playing until their
// last particle dies. Particles start at the transform (within `radius`),
// moving at `startSpeed` inside a cone of `coneAngle` degrees about the
// transform's forward axis, and fade out over `startLifetime` seconds when
// `fadeOut` is set.
//
// Play and Stop reach the particle systems of the children as well.
// `playOnAwake` systems play whenever they are switched on on an active
// object, so pooled effects replay each time they are handed out;
// switching one off (or deactivating its object) stops it and clears it.
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Renderer.h"

namespace engine {

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
};

class ParticleSystem : public Renderer {
  public:
    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    float startLifetime = 1;
    float startSpeed = 5;
    float startSize = 1;
    // The size at the end of a particle's life, as a factor of startSize.
    float endSizeFactor = 1;
    Color startColor = Color::White();
    bool fadeOut = true;
    // Multiplies the world's gravity (9.81 down).
    float gravityModifier = 0;
    float emissionRate = 10;
    int burstCount = 0;
    int maxParticles = 100;
    float coneAngle = 25;
    float radius = 0;

    ParticleSystem() = default;
    ~ParticleSystem() override;

    void Play();
    // The transform moves to `worldPoint` first.
    void PlayAt(const Vector3& worldPoint);
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes every live particle.
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    // Emitting, or not all particles of the last cycle have died.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // A live particle's colour and size now.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // Advances the simulation by `dt` seconds (the engine calls it every
    // frame with the scaled frame time).
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // A copy reserves its particles, and its place among the stepped
    // systems, before it is ever used.
    void OnCloned() override;

  private:
    void PlaySelf();
    void EmitOne();
    float NextRandom();  // in [0, 1)
    std::vector<Particle> particles_;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    bool emitting_ = false;
    bool burstDue_ = false;
    bool registered_ = false;
    bool expected_ = false;  // the particle world keeps room for it until it wakes
    std::uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace engine

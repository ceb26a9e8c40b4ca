#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleWorld.h"

namespace engine {

ParticleSystem::~ParticleSystem() {
    if (expected_) ParticleWorld::Unexpect();
    if (registered_ && Engine::HasInstance())
        if (auto* w = Engine::Get().FindSubsystem<ParticleWorld>()) w->Remove(this);
}

void ParticleSystem::Awake() {
    // Seeded by the slot so that a seeded run replays its effects exactly,
    // without drawing from the game's random numbers.
    rng_ = 0x9e3779b9u ^ (instanceId() * 2654435761u);
    if (rng_ == 0) rng_ = 1;
    // The world first: one made now keeps room for this system too.
    ParticleWorld& world = Engine::Get().Subsystem<ParticleWorld>();
    if (expected_) {
        ParticleWorld::Unexpect();
        expected_ = false;
    }
    world.Add(this);
    registered_ = true;
}

void ParticleSystem::OnCloned() {
    particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
    if (!expected_ && !registered_) {
        ParticleWorld::Expect();
        expected_ = true;
    }
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::PlaySelf() {
    // A new cycle only when the last one has stopped emitting: replaying a
    // hit effect mid-burst keeps its timing, replaying a finished burst
    // bursts again while the old particles fade.
    if (emitting_) return;
    emitting_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    burstDue_ = true;
    particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
}

namespace {

// The systems of an effect, this one and those below it. Effects play every
// few frames in a fight: one list for all of them keeps its capacity. Nothing
// that reads it calls back into Play or Stop.
std::vector<ParticleSystem*>& Family(const GameObject& root) {
    thread_local std::vector<ParticleSystem*> family;
    family.clear();
    root.GetComponentsInChildren(family, true);
    return family;
}

}  // namespace

void ParticleSystem::Play() {
    for (ParticleSystem* s : Family(gameObject())) s->PlaySelf();
}

void ParticleSystem::PlayAt(const Vector3& worldPoint) {
    transform().SetPosition(worldPoint);
    Play();
}

void ParticleSystem::Stop() {
    for (ParticleSystem* s : Family(gameObject())) s->emitting_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleSystem::NextRandom() {
    // xorshift32: cheap, and private to this system.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    const Transform& t = transform();
    // A direction inside the cone: tilt off the axis, then spin about it.
    float tilt = coneAngle * 0.5f * NextRandom();
    float spin = 360.0f * NextRandom();
    Vector3 dir = math::AngleAxis(spin, math::kForward) *
                  (math::AngleAxis(tilt, math::kRight) * math::kForward);
    Vector3 offset = radius > 0 ? dir * (radius * NextRandom()) : math::kZero;
    Particle p;
    p.position = t.position() + t.rotation() * offset;
    p.velocity = t.rotation() * dir * startSpeed;
    p.lifetime = std::max(0.001f, startLifetime);
    p.size = startSize;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Age and move the live particles; the dead are swapped out.
    const Vector3 gravity{0, -9.81f * gravityModifier, 0};
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting_) return;
    // Emission of the current cycle, then the cycle's end.
    if (burstDue_) {
        burstDue_ = false;
        Emit(burstCount);
    }
    float span = std::min(dt, std::max(0.0f, duration - cycleTime_));
    emitCarry_ += emissionRate * span;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    cycleTime_ += dt;
    if (cycleTime_ >= duration) {
        if (looping) {
            cycleTime_ = std::fmod(cycleTime_, std::max(duration, 0.001f));
            burstDue_ = true;
        } else {
            emitting_ = false;
        }
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    Color c = startColor;
    if (fadeOut) c.a *= 1 - math::Clamp01(p.age / p.lifetime);
    return c;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return p.size * (1 + (endSizeFactor - 1) * math::Clamp01(p.age / p.lifetime));
}

HOLDOUT_COMPONENT(ParticleSystem) {
    t.base<Renderer>();
    t.field("duration", &ParticleSystem::duration);
    t.field("looping", &ParticleSystem::looping);
    t.field("playOnAwake", &ParticleSystem::playOnAwake);
    t.field("startLifetime", &ParticleSystem::startLifetime);
    t.field("startSpeed", &ParticleSystem::startSpeed);
    t.field("startSize", &ParticleSystem::startSize);
    t.field("endSizeFactor", &ParticleSystem::endSizeFactor);
    t.field("startColor", &ParticleSystem::startColor);
    t.field("fadeOut", &ParticleSystem::fadeOut);
    t.field("gravityModifier", &ParticleSystem::gravityModifier);
    t.field("emissionRate", &ParticleSystem::emissionRate);
    t.field("burstCount", &ParticleSystem::burstCount);
    t.field("maxParticles", &ParticleSystem::maxParticles);
    t.field("coneAngle", &ParticleSystem::coneAngle);
    t.field("radius", &ParticleSystem::radius);
    t.method("Play", &ParticleSystem::Play);
    t.method("Stop", &ParticleSystem::Stop);
    t.method("Clear", &ParticleSystem::Clear);
    t.method("Emit", &ParticleSystem::Emit);
    t.method("isPlaying", &ParticleSystem::isPlaying);
    t.method("isEmitting", &ParticleSystem::isEmitting);
    t.method("particleCount", &ParticleSystem::particleCount);
}

}  // namespace engine

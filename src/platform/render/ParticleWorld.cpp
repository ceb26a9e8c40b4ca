/*
 * Steps the registered particle systems from an Update hook. Expect and Unexpect keep a static
 * count of copies not yet woken, which KeepRoom adds to the list's size when reserving.
 */
#include "platform/render/ParticleWorld.h"

#include <algorithm>

#include "platform/core/Room.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"

namespace engine {

ParticleWorld::ParticleWorld() {
    hook_ = Engine::Get().AddHook(HookPhase::Update, kUpdateOrder, [this] { Step(); });
    // Copies made before the first system woke (a pool's, at load).
    KeepRoom();
}

ParticleWorld::~ParticleWorld() {
    // The hook's callback captures this, so it must not outlive the object.
    Engine::Get().RemoveHook(hook_);
}

void ParticleWorld::Add(ParticleSystem* system) {
    systems_.push_back(system);
}

void ParticleWorld::Remove(ParticleSystem* system) {
    std::erase(systems_, system);
}

void ParticleWorld::Expect() {
    ++expected_;
    if (Engine::HasInstance())
        if (auto* w = Engine::Get().FindSubsystem<ParticleWorld>()) w->KeepRoom();
}

void ParticleWorld::Unexpect() {
    // The count is unsigned and would wrap below zero.
    if (expected_ > 0) --expected_;
}

void ParticleWorld::KeepRoom() {
    // With 3 systems listed and 5 copies waiting, this asks for room for 8.
    engine::KeepRoom(systems_, systems_.size() + expected_);
}

void ParticleWorld::Step() {
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    for (ParticleSystem* s : systems_)
        if (s->isPlaying() && s->gameObject().activeInHierarchy()) s->Simulate(dt);
}

}  // namespace engine

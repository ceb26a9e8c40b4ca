#include "platform/render/ParticleWorld.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"

namespace engine {

ParticleWorld::ParticleWorld() {
    hook_ = Engine::Get().AddHook(HookPhase::Update, kUpdateOrder, [this] { Step(); });
}

ParticleWorld::~ParticleWorld() {
    Engine::Get().RemoveHook(hook_);
}

void ParticleWorld::Add(ParticleSystem* system) {
    systems_.push_back(system);
}

void ParticleWorld::Remove(ParticleSystem* system) {
    std::erase(systems_, system);
}

void ParticleWorld::Step() {
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    for (ParticleSystem* s : systems_)
        if (s->isPlaying() && s->gameObject().activeInHierarchy()) s->Simulate(dt);
}

}  // namespace engine

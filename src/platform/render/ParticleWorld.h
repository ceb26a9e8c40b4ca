#pragma once
// Steps every particle system on an active object once a frame, after the
// game's Update and the tweens (Update hook order 300), with the scaled
// frame time: a frozen game freezes its effects too.
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

class ParticleSystem;

class ParticleWorld final : public Subsystem {
  public:
    static constexpr int kUpdateOrder = 300;
    ParticleWorld();
    ~ParticleWorld() override;

    void Add(ParticleSystem* system);
    void Remove(ParticleSystem* system);

  private:
    void Step();
    std::vector<ParticleSystem*> systems_;
    int hook_ = 0;
};

}  // namespace engine

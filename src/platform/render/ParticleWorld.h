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
    // A copy that will be added when it wakes: the list keeps room for it
    // (made before the world or after), so waking a pooled copy never grows
    // the list. Unexpect when it wakes or dies unwoken.
    static void Expect();
    static void Unexpect();

  private:
    void Step();
    void KeepRoom();
    std::vector<ParticleSystem*> systems_;
    // Copies not woken yet, alive, in every engine (main thread only).
    inline static std::size_t expected_ = 0;
    int hook_ = 0;
};

}  // namespace engine

#pragma once
// Destroys an instantiated effect a fixed time after it starts.
//
// Effects made at every kill (a zombie's death effect) are made through
// `EffectRecycler` instead: it makes a copy once and, where a plain copy
// would be destroyed, parks it inactive for the next kill to take. From the
// outside a recycled effect comes and goes as a made and destroyed one: it
// appears active at the template's pose when asked for and leaves after its
// time, at the end of a frame, before that frame is drawn. A new copy counts
// its time from its Start, as a plain one; a reused one has no Start to wait
// for and counts from its hand-out, so it may leave a step or a frame before
// a new one would have. Nothing else holds or finds these effects, and no
// game rule reads them.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace game {

class DestroySelf : public engine::Behaviour {
  public:
    // Seconds from the first frame to destruction.
    float destroyTime = 2.0f;

    void Start() override;

  private:
    friend class EffectRecycler;
    engine::HandleId recycledFrom_;  // the template, when made by the recycler
};

// One per engine. Templates whose root has no DestroySelf are simply
// instantiated (nothing would ever end them).
class EffectRecycler : public engine::Subsystem {
  public:
    EffectRecycler();

    static EffectRecycler& Get();

    // A copy of `effect` in the active scene, active, as Instantiate makes it.
    engine::GameObject* Instantiate(const engine::GameObject& effect);

    // Copies parked and waiting for a kill (for tests and benchmarks).
    int parkedCount() const;

  private:
    friend class DestroySelf;
    struct Copy {
        engine::HandleId effect;  // the template
        engine::Ref<engine::GameObject> copy;
        double at = 0;  // when it goes, while out
    };

    // Counts `delay` from now, as Destroy would.
    void Arm(const engine::HandleId& effect, engine::GameObject& copy, float delay);
    // End of frame: copies whose time has come are parked.
    void ParkDue();

    std::vector<Copy> parked_;
    std::vector<Copy> out_;
};

}  // namespace game

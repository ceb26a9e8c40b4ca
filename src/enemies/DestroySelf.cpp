/*
 * Ends effects after a delay, either by destroying them or by parking them for reuse.
 * EffectRecycler::Instantiate hands out a parked copy of the same template, or makes a new one and
 * marks it with the template's id. A marked copy's Start, or the hand-out itself for a reused
 * copy, calls Arm, which lists the copy in `out_`. At end of frame ParkDue moves due copies from
 * `out_` to `parked_`, where Instantiate looks first.
 */
#include "enemies/DestroySelf.h"

#include <algorithm>
#include <climits>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

void DestroySelf::Start() {
    // A nonzero index means the recycler marked this copy. The mark must be in place before Start
    // runs, or the copy would be destroyed instead of parked.
    if (recycledFrom_.index != 0)
        EffectRecycler::Get().Arm(recycledFrom_, gameObject(), destroyTime);
    else
        engine::Destroy(&gameObject(), destroyTime);
}

// ----- recycler -----

EffectRecycler::EffectRecycler() {
    // Before the drawing hook (1000), after the frame's destructions: the
    // place a destroyed copy would have left.
    engine::Engine::Get().AddHook(engine::HookPhase::EndOfFrame, INT_MIN, [this] { ParkDue(); });
}

EffectRecycler& EffectRecycler::Get() {
    return engine::Engine::Get().Subsystem<EffectRecycler>();
}

engine::GameObject* EffectRecycler::Instantiate(const engine::GameObject& effect) {
    auto* timer = effect.GetComponent<DestroySelf>();
    if (!timer) return engine::Instantiate(effect);

    engine::Scene* scene = &engine::Engine::Get().activeScene();
    // Walking backwards keeps the swap removal simple: the last entry, moved into slot i, has
    // already been looked at.
    for (std::size_t i = parked_.size(); i-- > 0;) {
        Copy& p = parked_[i];
        engine::GameObject* copy = p.copy.get();
        if (!copy) {
            // Destroyed with its scene, or by someone else.
            parked_[i] = parked_.back();
            parked_.pop_back();
            continue;
        }
        if (p.effect != effect.handleId() || copy->scene() != scene) continue;
        // Copied out because `p` refers to the slot that the next line overwrites.
        Copy taken = p;
        parked_[i] = parked_.back();
        parked_.pop_back();
        // As a new copy: at the template's own pose, then awake.
        const engine::Transform& from = effect.transform();
        engine::Transform& t = copy->transform();
        t.SetLocalPosition(from.localPosition());
        t.SetLocalRotation(from.localRotation());
        t.SetLocalScale(from.localScale());
        copy->SetActive(true);
        if (auto* own = copy->GetComponent<DestroySelf>())
            Arm(taken.effect, *copy, own->destroyTime);
        return copy;
    }

    engine::GameObject* copy = engine::Instantiate(effect);
    if (copy)
        if (auto* own = copy->GetComponent<DestroySelf>()) own->recycledFrom_ = effect.handleId();
    return copy;
}

void EffectRecycler::Arm(const engine::HandleId& effect, engine::GameObject& copy, float delay) {
    out_.push_back({effect, engine::Ref<engine::GameObject>(&copy),
                    engine::Time::timeAsDouble() + std::max(0.0f, delay)});
}

void EffectRecycler::ParkDue() {
    const double now = engine::Time::timeAsDouble();
    // The index advances only past entries that stay, since a removal puts an unchecked entry into
    // the same slot.
    for (std::size_t i = 0; i < out_.size();) {
        Copy& c = out_[i];
        engine::GameObject* copy = c.copy.get();
        // The small margin absorbs rounding: a copy due at 2.0 is parked when the clock reads
        // 1.9999999995.
        if (copy && c.at > now + 1e-9) {
            ++i;
            continue;
        }
        if (copy) {
            copy->SetActive(false);
            parked_.push_back(c);
        }
        out_[i] = out_.back();
        out_.pop_back();
    }
}

int EffectRecycler::parkedCount() const {
    return static_cast<int>(
        std::count_if(parked_.begin(), parked_.end(), [](const Copy& c) { return bool(c.copy); }));
}

HOLDOUT_COMPONENT(DestroySelf) {
    t.base<engine::Behaviour>();
    t.field("destroyTime", &DestroySelf::destroyTime);
}

}  // namespace game

/*
 * Keeps the lists of running Animators and Animations and advances them from one engine hook,
 * Animators first. Events sent during a pass can enable or disable components, so while updating_
 * is set removals only blank slots, and Update clears them out afterwards.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"

namespace engine {

namespace {
// Removal during a pass only blanks the slot, so the pass's indices stay valid.
template <class T>
void Drop(std::vector<T*>& list, T& item, bool updating) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it == list.end()) return;
    if (updating)
        *it = nullptr;
    else
        list.erase(it);
}

template <class T>
void Pass(std::vector<T*>& list, float deltaTime) {
    // The count is fixed on entry and items are fetched by index, because an Add during the pass
    // may reallocate the vector.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
        if (T* item = list[i]) item->Advance(deltaTime);
}
}  // namespace

AnimationSystem::AnimationSystem() {
    hook_ = Engine::Get().AddHook(HookPhase::Update, kUpdateOrder,
                                  [this] { Update(Time::deltaTime()); });
}

AnimationSystem::~AnimationSystem() {
    // The hook captures this, so it must go before the system does, unless the engine is already
    // gone.
    if (Engine::HasInstance()) Engine::Get().RemoveHook(hook_);
}

void AnimationSystem::Remove(Animator& a) {
    Drop(animators_, a, updating_);
}
void AnimationSystem::Remove(Animation& a) {
    Drop(animations_, a, updating_);
}

void AnimationSystem::Update(float deltaTime) {
    updating_ = true;
    Pass(animators_, deltaTime);
    Pass(animations_, deltaTime);
    updating_ = false;
    std::erase(animators_, nullptr);
    std::erase(animations_, nullptr);
}

}  // namespace engine

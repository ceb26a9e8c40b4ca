#include "platform/tween/Tween.h"

#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace engine {

// A handle may outlive its engine (a test's) or meet another engine's
// manager whose slots happen to line up; the serial tells them apart.
TweenManager* Tween::Manager() const {
    if (manager_ == 0 || !Engine::HasInstance()) return nullptr;
    TweenManager* m = Engine::Get().FindSubsystem<TweenManager>();
    return m && m->serial() == manager_ ? m : nullptr;
}

void Tween::Pause() const {
    if (TweenManager* m = Manager()) m->SetPaused(*this, true);
}

void Tween::Play() const {
    if (TweenManager* m = Manager()) m->SetPaused(*this, false);
}

void Tween::Kill(bool complete) const {
    if (TweenManager* m = Manager()) m->Kill(*this, complete);
}

bool Tween::IsActive() const {
    const TweenManager* m = Manager();
    return m && m->IsActive(*this);
}

bool Tween::IsPlaying() const {
    const TweenManager* m = Manager();
    return m && m->IsPlaying(*this);
}

bool Tween::IsComplete() const {
    const TweenManager* m = Manager();
    return m && m->IsComplete(*this);
}

float Tween::Duration() const {
    const TweenManager* m = Manager();
    return m ? m->Duration(*this) : 0;
}

}  // namespace engine

#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/input/TouchStick.h"

namespace engine {

InputSystem::InputSystem() : device_(*this) {
    hook_ = Engine::Get().AddHook(HookPhase::FrameBegin, kCommitOrder, [this] { Commit(); });
}

InputSystem::~InputSystem() {
    Engine::Get().RemoveHook(hook_);
}

InputSystem& InputSystem::Get() {
    return Engine::Get().Subsystem<InputSystem>();
}

namespace {

// A component in a loaded scene: not one being built or cloned, and not a
// prefab template (those never govern the controls).
bool Placed(const TouchStick& s) {
    const GameObject& o = s.gameObject();
    return o.scene() && o.scene() != &Engine::Get().templateScene() && !o.destroying();
}

}  // namespace

void InputSystem::SetControlsEnabled(bool on) {
    controlsEnabled_ = on;
    bool governed[2] = {false, false};
    for (TouchStick* s : sticks_) {
        if (!Placed(*s)) continue;
        governed[Index(s->side)] = true;
        s->SetEnabled(on);
    }
    for (int i = 0; i < 2; ++i)
        if (!governed[i]) stickSwitch_[i] = on;
}

bool InputSystem::stickEnabled(StickSide side) const {
    if (!stickSwitch_[Index(side)]) return false;
    bool governed = false;
    for (const TouchStick* s : sticks_) {
        if (s->side != side || !Placed(*s)) continue;
        if (s->isActiveAndEnabled()) return true;
        governed = true;
    }
    return !governed;
}

const TouchStick* InputSystem::GoverningStick(StickSide side) const {
    for (const TouchStick* s : sticks_)
        if (s->side == side && Placed(*s) && s->isActiveAndEnabled()) return s;
    return nullptr;
}

bool InputSystem::GetButtonDown(std::string_view name) const {
    return controlsEnabled_ && std::find(pressed_.begin(), pressed_.end(), name) != pressed_.end();
}

int InputSystem::AddButtonListener(std::function<void(const std::string&)> fn) {
    int id = nextListener_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void InputSystem::RemoveButtonListener(int id) {
    std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

void InputSystem::Register(TouchStick* stick) {
    sticks_.push_back(stick);
}

void InputSystem::Unregister(TouchStick* stick) {
    std::erase(sticks_, stick);
}

void InputSystem::Commit() {
    device_.Commit();
    pressed_.clear();
    std::swap(pressed_, pendingButtons_);
    // Two presses of one button in a frame are one press.
    std::sort(pressed_.begin(), pressed_.end());
    pressed_.erase(std::unique(pressed_.begin(), pressed_.end()), pressed_.end());
    backPressed_ = pendingBack_;
    pendingBack_ = false;
    // Most frames press nothing: they copy no listeners.
    if (!controlsEnabled_ || pressed_.empty()) return;
    // Listeners may add or remove listeners; a copy keeps the walk valid.
    auto listeners = listeners_;
    for (const std::string& name : pressed_)
        for (auto& [id, fn] : listeners) fn(name);
}

}  // namespace engine

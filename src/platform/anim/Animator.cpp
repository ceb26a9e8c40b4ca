/*
 * Runs the state machine described by a shared AnimatorController. The controller holds the
 * states, transitions and starting values; this component holds the current state, its time and
 * its own parameter values, filled in by Bind on first use or after the controller is swapped.
 * Each frame Advance takes at most one transition, moves the state's time on and sends the events
 * passed. settled_ skips the transition search while nothing can have changed, so code that writes
 * a parameter or changes state must keep it correct. generation_ reveals a state change made by an
 * event receiver.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <unordered_set>

#include "platform/anim/AnimationSystem.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// The article is part of the text because it completes "'x' is not a float".
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Int:
            return "an int";
        case AnimatorParameterType::Float:
            return "a float";
        case AnimatorParameterType::Bool:
            return "a bool";
        case AnimatorParameterType::Trigger:
            return "a trigger";
    }
    return "?";
}

// IsTrue and IsFalse ignore the threshold. A NaN value passes only NotEqual and IsTrue.
bool Compare(AnimatorConditionOp op, double v, double threshold) {
    switch (op) {
        case AnimatorConditionOp::Equals:
            return v == threshold;
        case AnimatorConditionOp::NotEqual:
            return v != threshold;
        case AnimatorConditionOp::Greater:
            return v > threshold;
        case AnimatorConditionOp::Less:
            return v < threshold;
        case AnimatorConditionOp::GreaterOrEqual:
            return v >= threshold;
        case AnimatorConditionOp::LessOrEqual:
            return v <= threshold;
        case AnimatorConditionOp::IsTrue:
            return v != 0;
        case AnimatorConditionOp::IsFalse:
            return v == 0;
    }
    return false;
}

// currentState returns a reference, so the empty result needs an object that outlives the call.
const std::string kNoState;

// Logged once per object: a prefab without its controller would otherwise
// repeat it on every parameter write.
void WarnNoController(const GameObject& o) {
    static std::unordered_set<std::string> warned;
    const std::string path = o.path();
    if (warned.insert(path).second) Log::Warn("Animator on '", path, "' has no controller");
}

}  // namespace

// Compares the controller with the one last bound, so assigning a new one takes effect at the next
// call that binds. Parameter values then start again from their initial ones and the default state
// is entered. The order of values_ matches controller->parameters, which lets one index serve
// both.
bool Animator::Bind() {
    if (!controller) return false;
    if (bound_ == controller.get()) return true;
    bound_ = controller.get();
    values_.clear();
    for (const AnimatorParameter& p : controller->parameters) values_.push_back(p.initial);
    Enter(controller->defaultState);
    return true;
}

// Forgetting the bound controller makes Bind start over even if the same one is still set.
// Parameter values are lost as well as the state.
void Animator::Rebind() {
    bound_ = nullptr;
    Bind();
}

// Finds a parameter and checks its type; a mismatch is logged and gives nullptr, which the getters
// turn into 0 or false. Being const it can't bind, so before the first bind, or after a controller
// swap, it reads the controller's initial value.
const AnimatorValue* Animator::Value(std::string_view name, AnimatorParameterType type,
                                     const char* use) const {
    if (!controller) {
        WarnNoController(gameObject());
        return nullptr;
    }
    const int i = controller->FindParameter(name);
    // For an unknown name i is -1 and this wraps to a huge number, so index may be used only
    // behind the i >= 0 test.
    const auto index = static_cast<std::size_t>(i);
    // GetBool also reads a trigger: both are flags, and it is how one sees
    // whether a trigger is still waiting.
    const bool fits =
        i >= 0 && (controller->parameters[index].type == type ||
                   (std::string_view(use) == "GetBool" &&
                    controller->parameters[index].type == AnimatorParameterType::Trigger));
    if (!fits) {
        std::string n(name);
        // The key joins the call and the name, so a wrong name is reported separately for SetBool
        // and GetBool.
        controller->WarnOnce(std::string(use) + ":" + n,
                             i < 0 ? use + std::string(": no parameter '") + n + "'"
                                   : use + std::string(": '") + n + "' is not " + TypeName(type));
        return nullptr;
    }
    return bound_ == controller.get() ? &values_[index] : &controller->parameters[index].initial;
}

AnimatorValue* Animator::MutableValue(std::string_view name, AnimatorParameterType type,
                                      const char* use) {
    // Binding first makes Value return an entry of values_. Otherwise the write would land in the
    // controller's initial value, which other Animators may share.
    Bind();
    return const_cast<AnimatorValue*>(Value(name, type, use));
}

// A value that changes may let a transition hold again. Stored in any case:
// 0 and -0 compare equal, yet are not the same float to whoever reads it.
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* v = MutableValue(name, AnimatorParameterType::Int, "SetInteger")) {
        // Compared before the store: writing 3 over 3 each frame leaves the machine settled, while
        // 3 to 4 makes the next Advance search again.
        settled_ = settled_ && v->i == value;
        v->i = value;
    }
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* v = MutableValue(name, AnimatorParameterType::Float, "SetFloat")) {
        settled_ = settled_ && v->f == value;  // a NaN unsettles
        v->f = value;
    }
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* v = MutableValue(name, AnimatorParameterType::Bool, "SetBool")) {
        settled_ = settled_ && v->b == value;
        v->b = value;
    }
}
void Animator::SetTrigger(std::string_view name) {
    if (auto* v = MutableValue(name, AnimatorParameterType::Trigger, "SetTrigger")) {
        // A trigger that is already waiting changes nothing, so setting it again doesn't start a
        // new search.
        settled_ = settled_ && v->b;
        v->b = true;
    }
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* v = MutableValue(name, AnimatorParameterType::Trigger, "ResetTrigger")) {
        settled_ = settled_ && !v->b;
        v->b = false;
    }
}
int Animator::GetInteger(std::string_view name) const {
    const auto* v = Value(name, AnimatorParameterType::Int, "GetInteger");
    return v ? v->i : 0;
}
float Animator::GetFloat(std::string_view name) const {
    const auto* v = Value(name, AnimatorParameterType::Float, "GetFloat");
    return v ? v->f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const auto* v = Value(name, AnimatorParameterType::Bool, "GetBool");
    return v && v->b;
}
bool Animator::HasParameter(std::string_view name) const {
    return controller && controller->FindParameter(name) >= 0;
}

// Enters the state at once, without looking at transitions. Naming the current state restarts it
// from time 0.
void Animator::Play(std::string_view stateName) {
    if (!Bind()) {
        WarnNoController(gameObject());
        return;
    }
    const int s = controller->FindState(stateName);
    if (s < 0) {
        controller->WarnOnce("Play:" + std::string(stateName),
                             "Play: no state '" + std::string(stateName) + "'");
        return;
    }
    Enter(s);
}

const std::string& Animator::currentState() const {
    if (!controller) return kNoState;
    // state_ is an index into the bound controller only; after a swap it could lie outside the new
    // one's states, so the default state is reported until the next bind.
    const int s = bound_ == controller.get() ? state_ : controller->defaultState;
    return controller->states[static_cast<std::size_t>(s)].name;
}

float Animator::normalizedTime() const {
    if (!controller || bound_ != controller.get()) return 0;
    const float length = controller->states[static_cast<std::size_t>(state_)].length;
    // Not wrapped for looping states: 3 seconds into a state of length 2 is 1.5. A state without
    // length counts as finished, so an exit time of up to 1 is met at once.
    return length > 0 ? static_cast<float>(stateTime_ / length) : 1.0f;
}

void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0;
    cursor_.Restart();
    ++generation_;
    // The new state has its own transitions, so an earlier result no longer counts.
    settled_ = false;
}

// Every condition has to hold, and so does the exit time if there is one; with neither, the
// transition holds at once. An exit time of 0.75 on a state of length 2 is met from 1.5 seconds
// on.
bool Animator::Holds(const AnimatorTransition& t) const {
    if (t.exitTime && normalizedTime() < *t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const auto index = static_cast<std::size_t>(c.parameter);
        const AnimatorValue& v = values_[index];
        double value = 0;
        switch (controller->parameters[index].type) {
            // Ints, floats and flags all become a double, which holds any int exactly, so one
            // Compare serves all the types.
            case AnimatorParameterType::Int:
                value = v.i;
                break;
            case AnimatorParameterType::Float:
                value = v.f;
                break;
            case AnimatorParameterType::Bool:
            case AnimatorParameterType::Trigger:
                value = v.b ? 1 : 0;
                break;
        }
        if (!Compare(c.op, value, c.threshold)) return false;
    }
    return true;
}

// Searches the any-state transitions first, then those of the current state; in both lists the
// first that holds wins, so their order is their priority.
bool Animator::TryTransition() {
    if (settled_) return false;
    const AnimatorTransition* taken = nullptr;
    bool timed = false;
    for (const AnimatorTransition& t : controller->anyStateTransitions) {
        // Without this skip, an any-state transition whose condition stays true would restart its
        // own target state every frame.
        if (t.to == state_ && !t.canTransitionToSelf) continue;
        timed = timed || t.exitTime.has_value();
        if (Holds(t)) {
            taken = &t;
            break;
        }
    }
    if (!taken)
        for (const AnimatorTransition& t :
             controller->states[static_cast<std::size_t>(state_)].transitions) {
            timed = timed || t.exitTime.has_value();
            if (Holds(t)) {
                taken = &t;
                break;
            }
        }
    if (!taken) {
        // With no exit time among the candidates, only a parameter write or a state change can
        // alter the result, so the search may rest. An exit time can be met just by time passing,
        // so then it has to run again next frame.
        settled_ = !timed;
        return false;
    }
    // Only triggers named by the taken transition are cleared; others keep waiting. This stops one
    // trigger from also driving a transition out of the new state next frame.
    if (taken->consumeTriggers)
        for (const AnimatorCondition& c : taken->conditions)
            if (controller->parameters[static_cast<std::size_t>(c.parameter)].type ==
                AnimatorParameterType::Trigger)
                values_[static_cast<std::size_t>(c.parameter)].b = false;
    Enter(taken->to);
    return true;
}

void Animator::Advance(float deltaTime) {
    // Frozen time (time scale 0) holds the whole machine, transitions too.
    if (deltaTime <= 0 || !Bind()) return;
    // Kept alive for the pass: an event may replace the controller.
    std::shared_ptr<AnimatorController> ctrl = controller;
    // Runs before time moves on, so exit times are judged by the time reached last frame, and a
    // newly entered state gets its first step in this frame. The state is looked up afterwards
    // because it may have changed.
    TryTransition();
    const AnimatorState& st = ctrl->states[static_cast<std::size_t>(state_)];
    // Negative speeds count as 0, so time never runs backwards. A delta of 0.02 with speeds 2 and
    // 0.5 gives a step of 0.02. At speed 0 the state stands still, yet transitions are still
    // taken.
    const double step =
        static_cast<double>(deltaTime) * std::max(0.0f, speed) * std::max(0.0f, st.speed);
    if (step <= 0) return;
    stateTime_ += step;
    FireEvents(ctrl);
}

void Animator::FireEvents(const std::shared_ptr<AnimatorController>& ctrl) {
    const AnimatorState& st = ctrl->states[static_cast<std::size_t>(state_)];
    if (st.events.empty()) {
        // The cursor is moved on even without events; as no receiver can run, the checks below
        // aren't needed.
        cursor_.Advance(st.events, st.length, st.loop, stateTime_,
                        [](const ClipEvent&) { return true; });
        return;
    }
    Ref<Animator> self(this);
    const unsigned generation = generation_;
    // A receiver may switch this off, deactivate the object, enter another
    // state or swap the controller: any of these ends the pass.
    auto stillRunning = [&] {
        // self is tested first because the rest reads members of a component that may be gone. The
        // controller is compared as well, since assigning a new one doesn't change generation_
        // until the next bind.
        return self && generation_ == generation && enabled() && gameObject().activeInHierarchy() &&
               controller == ctrl;
    };
    cursor_.Advance(st.events, st.length, st.loop, stateTime_, [&](const ClipEvent& e) {
        gameObject().SendMessage(e.method, e.arg);
        return stillRunning();
    });
}

void Animator::OnEnable() {
    Engine::Get().Subsystem<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
    if (auto* sys = Engine::Get().FindSubsystem<AnimationSystem>()) sys->Remove(*this);
    // Runs after leaving the system, so the next enable starts in the default state with initial
    // values. An Animator that was never bound has nothing to reset.
    if (!keepStateOnDisable && bound_) Rebind();
}

HOLDOUT_COMPONENT(Animator) {
    t.base<Behaviour>();
    t.field("controller", &Animator::controller);
    t.field("speed", &Animator::speed);
    t.field("keepStateOnDisable", &Animator::keepStateOnDisable);
    t.method("SetTrigger", &Animator::SetTrigger);
    t.method("ResetTrigger", &Animator::ResetTrigger);
    t.method("Play", &Animator::Play);
    t.method("Rebind", &Animator::Rebind);
    t.method("currentState", &Animator::currentState);
    t.method("normalizedTime", &Animator::normalizedTime);
    t.method("stateTime", &Animator::stateTime);
}

}  // namespace engine

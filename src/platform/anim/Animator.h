#pragma once
// Runs an animation controller on its object: holds the controller's
// parameter values, the current state and the time in it; takes transitions
// and fires the states' clip events. Headless there is no pose: a state's
// clip is its length, loop flag and events.
//
// Each frame, after the behaviours' Update (Update hook order 200), with
// scaled time (a time scale of 0 freezes it, transitions included):
//  1. at most one transition is taken: first those from any state, then the
//     current state's, each in file order; a transition is taken when all its
//     conditions hold and, if it has an exit time, the state's normalised
//     time has reached it. The new state starts at time 0.
//  2. the (possibly new) state advances by deltaTime × speed × state speed,
//     and the events it passes call bound methods by name on the components
//     of this object (SendMessage), each exactly once per pass.
// Nothing runs while the component is off or the object inactive; on
// deactivation the Animator resets, as a freshly made one: parameters to
// their defaults, the default state at time 0 (unless keepStateOnDisable).
//
// Parameter access by name: an unknown name, or one of another kind, is
// logged once per controller and name and otherwise ignored (getters give 0
// or false). Without a controller nothing is stored and that is logged once
// for the object.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Behaviour.h"

namespace engine {

class Animator : public Behaviour {
  public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;  // multiplies every state's speed; below 0 counts as 0
    bool keepStateOnDisable = false;

    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    // A trigger stays set until a transition that tests it is taken (and
    // consumes it) or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    // Bools and triggers (whether the trigger is still set).
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Enters the named state at time 0, now (an unknown name is logged once).
    void Play(std::string_view stateName);
    // Parameters to their defaults and the default state at time 0.
    void Rebind();

    // "" while there is no controller.
    const std::string& currentState() const;
    bool IsInState(std::string_view stateName) const { return currentState() == stateName; }
    // Seconds in the current state (scaled by the speeds).
    float stateTime() const { return static_cast<float>(stateTime_); }
    // stateTime / length: 1 after one pass; keeps counting past 1 (a looping
    // state's integer part is its loop count). A zero-length state reads 1.
    float normalizedTime() const;

    // One frame of the animation system; `deltaTime` is scaled seconds.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

  private:
    // Makes the values and state match `controller` (after it was set or
    // replaced); false without a controller.
    bool Bind();
    // The parameter `name` of `type`, or nullptr (logged once). Before the
    // first Bind the const form reads the controller's defaults.
    const AnimatorValue* Value(std::string_view name, AnimatorParameterType type,
                               const char* use) const;
    AnimatorValue* MutableValue(std::string_view name, AnimatorParameterType type, const char* use);
    bool Holds(const AnimatorTransition& t) const;
    bool TryTransition();
    void Enter(int state);
    void FireEvents(const std::shared_ptr<AnimatorController>& ctrl);

    const AnimatorController* bound_ = nullptr;
    std::vector<AnimatorValue> values_;
    int state_ = 0;
    double stateTime_ = 0;
    ClipEventCursor cursor_;
    unsigned generation_ = 0;  // bumped on every state entry
    // The last try took nothing and none of the transitions it tested waits
    // on an exit time: until a value or the state changes, none can be taken.
    bool settled_ = false;
};

}  // namespace engine

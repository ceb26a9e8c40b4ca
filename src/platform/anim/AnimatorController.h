#pragma once
// An animation controller: the asset an Animator runs. It names the
// parameters the game writes, the states (each one clip: a length in
// seconds, looping or not, a speed and timed events) and the transitions
// between states on parameter conditions. Immutable once loaded; shared by
// every Animator that uses it.
//
// File format: content/controllers/NAME.json, loaded by resource path
// ("controllers/Zombie"); documented in content/controllers/README.md.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/ClipEvent.h"
#include "platform/core/Result.h"

namespace engine {

enum class AnimatorParameterType { Int, Float, Bool, Trigger };

// One parameter's value; only the member of the parameter's type is used.
struct AnimatorValue {
    int i = 0;
    float f = 0;
    bool b = false;  // bools and triggers
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    AnimatorValue initial;
};

enum class AnimatorConditionOp {
    Equals,
    NotEqual,
    Greater,
    Less,
    GreaterOrEqual,
    LessOrEqual,
    IsTrue,
    IsFalse
};

struct AnimatorCondition {
    int parameter = 0;  // index into AnimatorController::parameters
    AnimatorConditionOp op = AnimatorConditionOp::IsTrue;
    double threshold = 0;  // int and float comparisons
};

struct AnimatorTransition {
    int to = 0;  // state index
    std::vector<AnimatorCondition> conditions;
    // Normalised time of the source state (1 = one pass of its clip) from
    // which the transition may be taken; none: at any time.
    std::optional<float> exitTime;
    // Triggers the conditions test are reset when the transition is taken.
    bool consumeTriggers = true;
    // Only for transitions from any state: whether one may re-enter the
    // state the controller is in (restarting it).
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    std::string clip;  // the clip a renderer would pose; headless it is a name
    float length = 1;  // seconds of one pass, >= 0
    bool loop = false;
    float speed = 1;  // multiplies the Animator's speed
    std::vector<ClipEvent> events;
    std::vector<AnimatorTransition> transitions;  // tried in file order
};

class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;                    // never empty
    std::vector<AnimatorTransition> anyStateTransitions;  // tried before the state's own
    int defaultState = 0;

    // Index of a parameter or state by name, or -1.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

    // Builds a controller from its JSON; errors name the faulty entry.
    static Result<std::shared_ptr<AnimatorController>> FromJson(const nlohmann::json& doc,
                                                                std::string name);
    static Result<std::shared_ptr<AnimatorController>> LoadFile(const std::filesystem::path& file);

    // Logs `message` as a warning the first time this controller sees `key`
    // (unknown parameter or state names used by game code).
    void WarnOnce(const std::string& key, const std::string& message) const;

  private:
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine

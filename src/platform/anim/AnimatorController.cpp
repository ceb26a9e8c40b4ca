/*
 * Turns a controller's JSON into an AnimatorController and registers the loader that does so for
 * resource files. FromJson works in a fixed order: parameters, states, default state, transitions.
 * Transitions come last because they store parameters and states as indexes, looked up by name in
 * the lists already filled. Those lists are only appended to, so an index stays right once it is
 * handed out. The first error ends the load and travels up as a Result, gaining the position of
 * the faulty entry on the way, and the half-built controller is dropped.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>

#include "platform/anim/AnimJson.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"

namespace engine {

using animjson::At;
using nlohmann::json;

namespace {

// Stands in a transition's 'from' for the any-state list. ParseState refuses it as a state name,
// so a 'from' with this text has one meaning.
constexpr const char* kAnyState = "any";

Result<AnimatorParameterType> ParseParameterType(const std::string& s) {
    if (s == "int") return AnimatorParameterType::Int;
    if (s == "float") return AnimatorParameterType::Float;
    if (s == "bool") return AnimatorParameterType::Bool;
    if (s == "trigger") return AnimatorParameterType::Trigger;
    return MakeError("'type' must be int, float, bool or trigger, not '" + s + "'");
}

// Without a 'default' the value keeps AnimatorValue's own zeros and false. An int takes no
// fractional form, so 1.0 is refused, while a float accepts 2 as well as 2.5.
Result<AnimatorValue> ParseInitial(const json& p, AnimatorParameterType type) {
    AnimatorValue v;
    auto d = p.find("default");
    if (d == p.end()) return v;
    switch (type) {
        case AnimatorParameterType::Int:
            if (!d->is_number_integer()) return MakeError("'default' of an int must be an integer");
            v.i = d->get<int>();
            break;
        case AnimatorParameterType::Float:
            if (!d->is_number()) return MakeError("'default' of a float must be a number");
            v.f = d->get<float>();
            break;
        case AnimatorParameterType::Bool:
            if (!d->is_boolean()) return MakeError("'default' of a bool must be true or false");
            v.b = d->get<bool>();
            break;
        // Even 'default': false is an error here, so a trigger begins unset, as AnimatorValue has
        // it.
        case AnimatorParameterType::Trigger:
            return MakeError("a trigger has no 'default'");
    }
    return v;
}

Result<void> ParseParameters(const json& list, AnimatorController& c) {
    // FromJson passes null for a missing key, so a controller may have no parameters at all; an
    // explicit null in the file counts the same.
    if (list.is_null()) return {};
    if (!list.is_array()) return MakeError("'parameters' must be an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& p = list[i];
        std::string where = "parameters[" + std::to_string(i) + "]";
        if (!p.is_object()) return At(where, "expected an object");
        if (auto r = animjson::CheckKeys(p, {"name", "type", "default"}); !r)
            return At(where, r.error());
        auto name = animjson::String(p, "name", "");
        if (!name || name->empty()) return At(where, "'name' must be a non-empty string");
        // FindParameter returns the first match, so a second entry of the same name could not be
        // reached by name.
        if (c.FindParameter(*name) >= 0)
            return At(where, "a second parameter named '" + *name + "'");
        auto typeName = animjson::String(p, "type", "");
        if (!typeName) return At(where, typeName.error());
        auto type = ParseParameterType(*typeName);
        if (!type) return At(where, type.error());
        auto initial = ParseInitial(p, *type);
        if (!initial) return At(where, initial.error());
        c.parameters.push_back({*name, *type, *initial});
    }
    return {};
}

// Reads a state without its transitions, which ParseTransition adds later, once all states exist
// and targets can be looked up.
Result<AnimatorState> ParseState(const json& s) {
    if (!s.is_object()) return MakeError("expected an object");
    if (auto r = animjson::CheckKeys(s, {"name", "clip", "length", "loop", "speed", "events"}); !r)
        return MakeError(r.error());
    AnimatorState st;
    auto name = animjson::String(s, "name", "");
    if (!name || name->empty()) return MakeError("'name' must be a non-empty string");
    if (*name == kAnyState) return MakeError("'any' is reserved for transitions from any state");
    st.name = *name;
    // A state that gives only a name is valid: its clip takes that name, it lasts 1 second at
    // speed 1 and does not loop.
    auto clip = animjson::String(s, "clip", st.name);
    auto length = animjson::Number(s, "length", 1.0f);
    auto loop = animjson::Bool(s, "loop", false);
    auto speed = animjson::Number(s, "speed", 1.0f);
    if (!clip) return MakeError(clip.error());
    if (!length) return MakeError(length.error());
    if (!loop) return MakeError(loop.error());
    if (!speed) return MakeError(speed.error());
    if (*length < 0) return MakeError("'length' must not be negative");
    st.clip = *clip;
    st.length = *length;
    st.loop = *loop;
    st.speed = *speed;
    // Needs st.length set first, since event times are checked against it. The contains test
    // matters: operator[] on a const json must not be given a missing key.
    auto events = ParseClipEvents(s.contains("events") ? s["events"] : json(), st.length);
    if (!events) return MakeError(events.error());
    st.events = std::move(*events);
    return st;
}

Result<void> ParseStates(const json& list, AnimatorController& c) {
    // At least one state is required because FromJson takes the first as the fallback for
    // 'defaultState'.
    if (!list.is_array() || list.empty()) return MakeError("'states' must be a non-empty array");
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string where = "states[" + std::to_string(i) + "]";
        auto st = ParseState(list[i]);
        if (!st) return At(where, st.error());
        if (c.FindState(st->name) >= 0) return At(where, "a second state named '" + st->name + "'");
        c.states.push_back(std::move(*st));
    }
    return {};
}

Result<AnimatorConditionOp> ParseOp(const std::string& op) {
    if (op == "==") return AnimatorConditionOp::Equals;
    if (op == "!=") return AnimatorConditionOp::NotEqual;
    if (op == ">") return AnimatorConditionOp::Greater;
    if (op == "<") return AnimatorConditionOp::Less;
    if (op == ">=") return AnimatorConditionOp::GreaterOrEqual;
    if (op == "<=") return AnimatorConditionOp::LessOrEqual;
    return MakeError("'op' must be one of == != > < >= <=, not '" + op + "'");
}

// Folds operator and value into a single test, so no threshold is needed later. '== true' and '!=
// false' become IsTrue; '== false' and '!= true' become IsFalse. With neither key given the
// condition is '== true'.
Result<AnimatorCondition> ParseBoolCondition(const json& c, AnimatorCondition cond) {
    auto op = animjson::String(c, "op", "==");
    auto value = animjson::Bool(c, "value", true);
    if (!op) return MakeError(op.error());
    if (!value) return MakeError(value.error());
    if (*op != "==" && *op != "!=") return MakeError("a bool is compared with == or !=");
    cond.op =
        (*value == (*op == "==")) ? AnimatorConditionOp::IsTrue : AnimatorConditionOp::IsFalse;
    return cond;
}

// The parameter's type decides which keys are legal and what kind of 'value' is accepted, so the
// name is resolved to its index before anything else. Triggers and bools return from inside the
// switch; ints and floats go on to the shared operator and threshold code below.
Result<AnimatorCondition> ParseCondition(const json& c, const AnimatorController& ctrl) {
    if (!c.is_object()) return MakeError("expected an object");
    if (auto r = animjson::CheckKeys(c, {"param", "op", "value"}); !r) return MakeError(r.error());
    auto name = animjson::String(c, "param", "");
    if (!name) return MakeError(name.error());
    AnimatorCondition cond;
    cond.parameter = ctrl.FindParameter(*name);
    if (cond.parameter < 0) return MakeError("no parameter named '" + *name + "'");
    switch (ctrl.parameters[static_cast<std::size_t>(cond.parameter)].type) {
        case AnimatorParameterType::Trigger:
            if (c.contains("op") || c.contains("value"))
                return MakeError("a trigger takes no 'op' or 'value'");
            cond.op = AnimatorConditionOp::IsTrue;
            return cond;
        case AnimatorParameterType::Bool:
            return ParseBoolCondition(c, cond);
        case AnimatorParameterType::Int:
            // A fractional value such as 2.5 is refused for an int rather than rounded.
            if (!c.contains("value") || !c["value"].is_number_integer())
                return MakeError("'value' of an int condition must be an integer");
            break;
        case AnimatorParameterType::Float:
            if (!c.contains("value") || !c["value"].is_number())
                return MakeError("'value' of a float condition must be a number");
            break;
    }
    auto op = animjson::String(c, "op", "");
    if (!op) return MakeError(op.error());
    auto parsed = ParseOp(*op);
    if (!parsed) return MakeError(parsed.error());
    cond.op = *parsed;
    // Both kinds share one double, which holds every 32-bit int exactly; a float would turn
    // 16777217 into 16777216.
    cond.threshold = c["value"].get<double>();
    return cond;
}

// Checks one entry completely and only then appends it to the list of its source, so a failed
// entry leaves no trace in the controller. Entries are appended in file order, which is the order
// in which they are to be tried.
Result<void> ParseTransition(const json& t, AnimatorController& c) {
    if (!t.is_object()) return MakeError("expected an object");
    if (auto r = animjson::CheckKeys(
            t, {"from", "to", "conditions", "exitTime", "consumeTriggers", "canTransitionToSelf"});
        !r)
        return r;
    auto from = animjson::String(t, "from", "");
    auto to = animjson::String(t, "to", "");
    if (!from) return MakeError(from.error());
    if (!to) return MakeError(to.error());
    const bool fromAny = *from == kAnyState;
    // For the any-state source this gives -1, as no state can bear that name; the index is then
    // not used.
    const int fromIndex = c.FindState(*from);
    if (!fromAny && fromIndex < 0) return MakeError("'from': no state named '" + *from + "'");
    AnimatorTransition tr;
    tr.to = c.FindState(*to);
    if (tr.to < 0) return MakeError("'to': no state named '" + *to + "'");
    if (auto conds = t.find("conditions"); conds != t.end()) {
        if (!conds->is_array()) return MakeError("'conditions' must be an array");
        for (std::size_t i = 0; i < conds->size(); ++i) {
            auto cond = ParseCondition((*conds)[i], c);
            if (!cond) return At("conditions[" + std::to_string(i) + "]", cond.error());
            tr.conditions.push_back(*cond);
        }
    }
    // Presence is tested apart from the value because a missing key leaves the optional empty,
    // meaning no time limit, whereas 0 is a real exit time. The unit is passes of the clip: 1.5 on
    // a 2 second state means 3 seconds.
    if (t.contains("exitTime")) {
        auto exit = animjson::Number(t, "exitTime", 0);
        if (!exit) return MakeError(exit.error());
        if (*exit < 0) return MakeError("'exitTime' must not be negative");
        tr.exitTime = *exit;
    }
    // Without either the transition would be taken every frame.
    if (tr.conditions.empty() && !tr.exitTime)
        return MakeError("needs 'conditions' or an 'exitTime'");
    auto consume = animjson::Bool(t, "consumeTriggers", true);
    auto toSelf = animjson::Bool(t, "canTransitionToSelf", false);
    if (!consume) return MakeError(consume.error());
    if (!toSelf) return MakeError(toSelf.error());
    tr.consumeTriggers = *consume;
    tr.canTransitionToSelf = *toSelf;
    // The cast is sound because a negative fromIndex gets this far only together with fromAny,
    // which picks the other list.
    auto& list =
        fromAny ? c.anyStateTransitions : c.states[static_cast<std::size_t>(fromIndex)].transitions;
    list.push_back(std::move(tr));
    return {};
}

}  // namespace

// Linear search by exact, case-sensitive name. The parsers also use it, and FindState, to detect
// duplicates, so an entry must be looked up before it is pushed, or it would find itself.
int AnimatorController::FindParameter(std::string_view n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// insert reports true only for a new key, so later messages under the same key are dropped even if
// their text differs. The set is mutable because a controller is shared and otherwise read-only,
// and it is common to all users of this controller: two Animators with the same bad name give one
// warning.
void AnimatorController::WarnOnce(const std::string& key, const std::string& message) const {
    if (warned_.insert(key).second) Log::Warn("controller '", name, "': ", message);
}

Result<std::shared_ptr<AnimatorController>> AnimatorController::FromJson(const json& doc,
                                                                         std::string name) {
    if (!doc.is_object()) return MakeError("expected a JSON object");
    if (auto r = animjson::CheckKeys(doc, {"parameters", "states", "defaultState", "transitions"});
        !r)
        return MakeError(r.error());
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    if (auto r = ParseParameters(doc.contains("parameters") ? doc["parameters"] : json(), *c); !r)
        return MakeError(r.error());
    if (auto r = ParseStates(doc.contains("states") ? doc["states"] : json(), *c); !r)
        return MakeError(r.error());
    // front() is valid because ParseStates has already refused an empty list.
    auto def = animjson::String(doc, "defaultState", c->states.front().name);
    if (!def) return MakeError(def.error());
    c->defaultState = c->FindState(*def);
    if (c->defaultState < 0) return MakeError("'defaultState': no state named '" + *def + "'");
    // A missing key means no transitions, but unlike 'parameters' an explicit null is refused,
    // since it is found and is not an array.
    if (auto list = doc.find("transitions"); list != doc.end()) {
        if (!list->is_array()) return MakeError("'transitions' must be an array");
        for (std::size_t i = 0; i < list->size(); ++i)
            if (auto r = ParseTransition((*list)[i], *c); !r)
                return At("transitions[" + std::to_string(i) + "]", r.error());
    }
    return c;
}

Result<std::shared_ptr<AnimatorController>> AnimatorController::LoadFile(
    const std::filesystem::path& file) {
    auto doc = animjson::ReadFile(file);
    if (!doc) return MakeError(doc.error());
    // The controller is named after the file without folder or extension, so
    // controllers/Zombie.json becomes 'Zombie' in warnings.
    return FromJson(*doc, file.stem().string());
}

namespace {
// The constant's value is not used; initialising it is what performs the registration, during
// static initialisation and without a call from elsewhere.
[[maybe_unused]] const bool kLoaderRegistered = Resources::RegisterLoader<AnimatorController>(
    {".json"}, false,
    [](const std::filesystem::path& f) { return AnimatorController::LoadFile(f); });
}

}  // namespace engine

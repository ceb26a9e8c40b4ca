/*
 * Turns a JSON document into an AutopilotPlan, or into an error at the first fault reported.
 * AutopilotPlan::Parse drives it: it refuses unknown top-level keys, then reads the settings, the
 * two button lists and the steps in file order, through helpers that fill structs already holding
 * their defaults, so a key left out keeps its default. One Reader goes through all of them with
 * the file name and the current place; the place must be set before a section is read, because
 * Fail builds its message from it. The plan's scene name is not filled in here.
 */
#include "app/AutopilotPlan.h"

#include <map>
#include <set>

namespace app {

using engine::MakeError;
using nlohmann::json;

namespace {

using StepKind = PlanStep::Kind;

// A kind needs a row here and another in kStepKeys: ReadStep finds the kind here and then calls
// kStepKeys.at, which throws when there is no row for it.
const std::map<std::string, StepKind, std::less<>> kKinds = {
    {"goto", StepKind::Goto},       {"shoot", StepKind::Shoot},   {"fight", StepKind::Fight},
    {"collect", StepKind::Collect}, {"follow", StepKind::Follow}, {"press", StepKind::Press},
    {"wait", StepKind::Wait}};

// The keys each kind of step may carry (besides "do" and "until").
const std::map<StepKind, std::set<std::string, std::less<>>> kStepKeys = {
    {StepKind::Goto, {"object", "tag", "component", "fields", "point", "radius"}},
    {StepKind::Shoot, {"object", "tag", "component", "fields", "count"}},
    {StepKind::Fight, {"point", "radius"}},
    {StepKind::Collect, {"object", "tag", "component", "fields", "count"}},
    {StepKind::Follow, {"object", "tag", "component", "fields", "distance"}},
    {StepKind::Press, {"object", "method", "arg"}},
    {StepKind::Wait, {"seconds"}}};

// `file` is only a view, so the name given to Parse must outlive the Reader; `where` is rewritten
// as parsing moves on.
struct Reader {
    std::string_view file;
    std::string where;

    // With where "steps[2]" and key "radius", the message is the file name, then ":
    // steps[2].radius: " and the reason. An empty key drops the dot, for faults of a whole
    // section.
    engine::Result<void> Fail(const std::string& key, const std::string& why) const {
        return MakeError(std::string(file) + ": " + where + (key.empty() ? "" : "." + key) + ": " +
                         why);
    }

    // Leaves `out` untouched when the key is absent or its value is refused, so the caller's
    // default survives.
    engine::Result<void> Number(const json& o, const char* key, float& out, float min) const {
        auto it = o.find(key);
        if (it == o.end()) return {};
        if (!it->is_number()) return Fail(key, "expected a number");
        float v = it->get<float>();
        // The negated >= also refuses a NaN, for which >= is false; a value equal to min passes.
        if (!(v >= min)) return Fail(key, "expected a number of at least " + std::to_string(min));
        out = v;
        return {};
    }

    engine::Result<void> Strings(const json& o, const char* key,
                                 std::vector<std::string>& out) const {
        auto it = o.find(key);
        if (it == o.end()) return {};
        if (!it->is_array()) return Fail(key, "expected a list of method names");
        // A given list replaces the defaults instead of adding to them, so an empty list leaves no
        // methods at all.
        out.clear();
        for (const json& s : *it) {
            if (!s.is_string() || s.get<std::string>().empty())
                return Fail(key, "expected method names");
            out.push_back(s.get<std::string>());
        }
        return {};
    }
};

engine::Result<void> ReadSettings(const json& o, PlanSettings& s, Reader& r) {
    r.where = "settings";
    if (!o.is_object()) return r.Fail("", "expected an object");
    static const std::set<std::string, std::less<>> keys = {
        "engageRange", "keepDistance", "pickupRadius",    "grenadeGroup",
        "grenadeMin",  "grenadeMax",   "grenadeCooldown", "pressDelay"};
    for (auto& [k, v] : o.items())
        if (!keys.count(k)) return r.Fail(k, "unknown key");
    // Number reads only floats, so the group size passes through one that starts at the default.
    // The cast back truncates: 3.7 becomes 3, and the minimum of 1 keeps the result from reaching
    // 0.
    float group = static_cast<float>(s.grenadeGroup);
    // All the reads run while the list is built, before the loop looks at a result; the first
    // failure in list order is the one returned.
    for (auto res :
         {r.Number(o, "engageRange", s.engageRange, 0),
          r.Number(o, "keepDistance", s.keepDistance, 0),
          r.Number(o, "pickupRadius", s.pickupRadius, 0), r.Number(o, "grenadeGroup", group, 1),
          r.Number(o, "grenadeMin", s.grenadeMin, 0), r.Number(o, "grenadeMax", s.grenadeMax, 0),
          r.Number(o, "grenadeCooldown", s.grenadeCooldown, 0),
          r.Number(o, "pressDelay", s.pressDelay, 0)})
        if (!res) return res;
    s.grenadeGroup = static_cast<int>(group);
    // Compared after both reads, so a file giving just one is held against the other's default:
    // grenadeMin 10 alone fails, as grenadeMax is still 9.
    if (s.grenadeMax < s.grenadeMin) return r.Fail("grenadeMax", "below grenadeMin");
    return {};
}

// Finding none of the three keys is no error and leaves `sel` empty; ReadStep decides afterwards
// which kinds need a target.
engine::Result<void> ReadSelector(const json& o, PlanSelector& sel, const Reader& r) {
    int n = 0;
    for (const char* key : {"object", "tag", "component"}) {
        auto it = o.find(key);
        if (it == o.end()) continue;
        if (!it->is_string() || it->get<std::string>().empty())
            return r.Fail(key, "expected a non-empty string");
        ++n;
        std::string v = it->get<std::string>();
        if (key == std::string_view("object")) sel.path = v;
        if (key == std::string_view("tag")) sel.tag = v;
        if (key == std::string_view("component")) sel.component = v;
    }
    if (n > 1) return r.Fail("", "name one of object, tag and component");
    if (auto it = o.find("fields"); it != o.end()) {
        // Relies on the loop above having stored the component already.
        if (sel.component.empty()) return r.Fail("fields", "only a component choice has fields");
        if (!it->is_object() || it->empty())
            return r.Fail("fields", "expected an object of field values");
        sel.fields = *it;
    }
    return {};
}

engine::Result<void> ReadUntil(const json& o, PlanUntil& u, const Reader& r) {
    auto it = o.find("until");
    // Without the key the kind stays Own, and the step ends by its own rule.
    if (it == o.end()) return {};
    const json& v = *it;
    if (v.is_string()) {
        if (v == "win")
            u.kind = PlanUntil::Kind::Win;
        else if (v == "end")
            u.kind = PlanUntil::Kind::End;
        else
            return r.Fail("until", "expected \"win\", \"end\" or an object");
        return {};
    }
    if (!v.is_object() || v.size() != 1)
        return r.Fail("until", "expected one of active, inactive, seconds");
    // Each branch tests the value's type along with the key, so a known key with a bad value, such
    // as seconds -1, falls through to the error at the end.
    if (auto a = v.find("active"); a != v.end() && a->is_string()) {
        u.kind = PlanUntil::Kind::Active;
        u.path = a->get<std::string>();
    } else if (auto i = v.find("inactive"); i != v.end() && i->is_string()) {
        u.kind = PlanUntil::Kind::Inactive;
        u.path = i->get<std::string>();
    } else if (auto s = v.find("seconds"); s != v.end() && s->is_number() && s->get<float>() >= 0) {
        u.kind = PlanUntil::Kind::Seconds;
        u.seconds = s->get<float>();
    } else {
        return r.Fail("until",
                      "expected {\"active\": path}, {\"inactive\": path} or {\"seconds\": n}");
    }
    return {};
}

engine::Result<PlanStep> ReadStep(const json& o, int index, Reader& r) {
    r.where = "steps[" + std::to_string(index) + "]";
    if (!o.is_object()) return MakeError(r.Fail("", "expected an object").error());
    auto d = o.find("do");
    if (d == o.end() || !d->is_string()) return MakeError(r.Fail("do", "missing").error());
    auto kind = kKinds.find(d->get<std::string>());
    if (kind == kKinds.end())
        return MakeError(r.Fail("do", "unknown step '" + d->get<std::string>() + "'").error());
    PlanStep s;
    s.kind = kind->second;
    s.index = index;
    // Checked before the values are read, so the code below can look for every key whatever the
    // kind: one that does not belong has already been refused.
    const auto& allowed = kStepKeys.at(s.kind);
    for (auto& [k, v] : o.items())
        if (k != "do" && k != "until" && !allowed.count(k))
            return MakeError(r.Fail(k, "unknown key for this step").error());

    if (auto res = ReadSelector(o, s.target, r); !res) return MakeError(res.error());
    if (auto p = o.find("point"); p != o.end()) {
        if (!p->is_array() || p->size() != 3 || !(*p)[0].is_number() || !(*p)[1].is_number() ||
            !(*p)[2].is_number())
            return MakeError(r.Fail("point", "expected [x, y, z]").error());
        s.point = engine::Vector3((*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>());
        // ReadSelector has to run first, or the target would still be empty here and the clash
        // would go unnoticed.
        if (!s.target.empty())
            return MakeError(r.Fail("point", "name a point or an object, not both").error());
    }
    float count = 0;
    for (auto res : {r.Number(o, "radius", s.radius, 0), r.Number(o, "distance", s.distance, 0),
                     r.Number(o, "seconds", s.seconds, 0), r.Number(o, "count", count, 0)})
        if (!res) return MakeError(res.error());
    // Truncated like the group size: 2.9 becomes 2. Left out, it stays 0, which stands for all
    // there are.
    s.count = static_cast<int>(count);
    if (auto m = o.find("method"); m != o.end()) {
        if (!m->is_string() || m->get<std::string>().empty())
            return MakeError(r.Fail("method", "expected a name").error());
        s.method = m->get<std::string>();
    }
    if (auto a = o.find("arg"); a != o.end()) {
        if (!a->is_string())
            return MakeError(r.Fail("arg", "expected a string (numbers as decimal text)").error());
        s.arg = a->get<std::string>();
        // Tells an argument given as empty text from none given.
        s.hasArg = true;
    }
    if (auto res = ReadUntil(o, s.until, r); !res) return MakeError(res.error());

    // What each step cannot do without.
    const bool needsTarget =
        s.kind == StepKind::Shoot || s.kind == StepKind::Collect || s.kind == StepKind::Follow;
    if (needsTarget && s.target.empty())
        return MakeError(r.Fail("", "name an object, a tag or a component").error());
    if (s.kind == StepKind::Goto && s.target.empty() && !s.point)
        return MakeError(r.Fail("", "name a point, an object, a tag or a component").error());
    // The two tests agree when both names are given or neither is, and both cases are faults. With
    // only an object, false == true does not hold and the step passes.
    if (s.kind == StepKind::Press && s.target.path.empty() == s.method.empty())
        return MakeError(r.Fail("", "name either the button (object) or its bound method").error());
    if (s.kind == StepKind::Press && s.hasArg && s.method.empty())
        return MakeError(r.Fail("arg", "only a press by method has an argument").error());
    return s;
}

}  // namespace

engine::Result<AutopilotPlan> AutopilotPlan::Parse(const json& doc, std::string_view fileName) {
    Reader r{fileName, ""};
    if (!doc.is_object())
        return MakeError(std::string(fileName) + ": expected an object with \"steps\"");
    AutopilotPlan plan;
    for (auto& [k, v] : doc.items())
        if (k != "settings" && k != "press" && k != "onLose" && k != "steps")
            return MakeError(std::string(fileName) + ": " + k + ": unknown key");
    if (auto s = doc.find("settings"); s != doc.end())
        if (auto res = ReadSettings(*s, plan.settings, r); !res) return MakeError(res.error());
    // ReadSettings may have left "settings" here, which would put faults in the two lists in the
    // wrong place.
    r.where = "plan";
    if (auto res = r.Strings(doc, "press", plan.press); !res) return MakeError(res.error());
    if (auto res = r.Strings(doc, "onLose", plan.onLose); !res) return MakeError(res.error());
    auto steps = doc.find("steps");
    if (steps == doc.end() || !steps->is_array())
        return MakeError(std::string(fileName) + ": steps: expected a list of steps");
    // The place in the list, counted from 0, becomes the step's index and appears in its messages.
    // One bad step fails the whole plan; an empty list is accepted.
    for (std::size_t i = 0; i < steps->size(); ++i) {
        auto step = ReadStep((*steps)[i], static_cast<int>(i), r);
        if (!step) return MakeError(step.error());
        plan.steps.push_back(std::move(*step));
    }
    return plan;
}

}  // namespace app

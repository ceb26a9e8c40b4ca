/*
 * Turns a binding in content into a checked component reference and calls its method by name. Read
 * validates the keys at once but defers the search for the object, which ResolveTarget then
 * finishes with the method name already stored. Invoke later works from that resolved target.
 * Write gives the target as object path and type name, and Copy hands the target to the Ref codec
 * together with the clone map.
 */
#include "platform/input/MethodBinding.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"

namespace engine {

bool MethodBinding::Invoke() const {
    Component* c = target.get();
    if (!c) return false;
    // The flag decides, not the text, so a binding with an empty "arg" still passes an argument.
    return c->CallMethod(method, hasArgument ? Arg{argument} : Arg{});
}

namespace {

Result<Component*> ResolveTarget(GameObject& o, const std::string& component,
                                 const std::string& method) {
    if (!component.empty()) {
        const TypeInfo* type = FindTypeByName(component);
        if (!type) return MakeError("unknown component type '" + component + "'");
        Component* c = FindComponentOfType(o, *type);
        if (!c) return MakeError("'" + o.name + "' has no " + component);
        if (!type->FindMethod(method))
            return MakeError(component + " has no method '" + method + "'");
        return c;
    }
    // Components without a type are skipped, and the first match in component order wins.
    for (auto& c : o.components())
        if (c->type() && c->type()->FindMethod(method)) return c.get();
    return MakeError("no component of '" + o.name + "' has a method '" + method + "'");
}

}  // namespace

Result<void> FieldCodec<MethodBinding>::Read(const nlohmann::json& j, MethodBinding& v,
                                             LoadContext& ctx) {
    // Starting from a default value keeps no argument or target from an earlier read.
    v = MethodBinding{};
    if (!j.is_object()) return detail::TypeError("a binding {\"ref\", \"method\"}", j);
    for (auto& [key, value] : j.items())
        if (key != "ref" && key != "component" && key != "method" && key != "arg")
            return MakeError("unknown binding key '" + key + "'");
    auto m = j.find("method");
    if (m == j.end() || !m->is_string() || m->get<std::string>().empty())
        return MakeError("a binding needs a \"method\" name");
    v.method = m->get<std::string>();
    if (auto a = j.find("arg"); a != j.end()) {
        if (!a->is_string()) return MakeError("a binding's \"arg\" is a string");
        v.argument = a->get<std::string>();
        v.hasArgument = true;
    }
    auto r = j.find("ref");
    if (r == j.end() || !r->is_string())
        return MakeError("a binding needs the \"ref\" of its object");
    std::string id = r->get<std::string>();
    std::string component;
    if (auto c = j.find("component"); c != j.end()) {
        if (!c->is_string()) return MakeError("a binding's \"component\" is a type name");
        component = c->get<std::string>();
    }
    // The target may be defined further down the file.
    MethodBinding* out = &v;
    // The lambda holds v by pointer and ctx by reference, so both must stay in place until it
    // runs; id and component are locals and are copied. A bad object, component or method name is
    // therefore reported only at that later step.
    ctx.Defer([out, id, component, &ctx]() -> Result<void> {
        GameObject* o = ctx.FindObject(id);
        if (!o) return MakeError("dangling reference to '" + id + "'");
        auto c = ResolveTarget(*o, component, out->method);
        if (!c) return MakeError(c.error());
        out->target = Ref<Component>(*c);
        return {};
    });
    return {};
}

nlohmann::json FieldCodec<MethodBinding>::Write(const MethodBinding& v) {
    nlohmann::json j = nlohmann::json::object();
    if (Component* c = v.target.get()) {
        j["object"] = c->gameObject().path();
        j["component"] = c->type() ? c->type()->name : "?";
    }
    j["method"] = v.method;
    if (v.hasArgument) j["arg"] = v.argument;
    return j;
}

void FieldCodec<MethodBinding>::Copy(MethodBinding& dst, const MethodBinding& src, CloneMap& map) {
    FieldCodec<Ref<Component>>::Copy(dst.target, src.target, map);
    dst.method = src.method;
    dst.argument = src.argument;
    dst.hasArgument = src.hasArgument;
}

}  // namespace engine

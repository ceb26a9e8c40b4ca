/*
 * Keeps one process-wide table of component descriptions and answers lookups by registered name or
 * by C++ type. Add fills both maps during static initialisation. Base links are resolved later, on
 * first use, and the field, method and IsA searches then follow them from the derived type
 * upwards.
 */
#include "platform/assets/TypeRegistry.h"

#include <cassert>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    assert(!byName_.count(info->name) && "component type registered twice");
    TypeInfo& ref = *info;
    // Takes the raw pointer before the move below empties info; byName_ keeps the ownership.
    byCpp_[info->cpp] = info.get();
    byName_[info->name] = std::move(info);
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::FindByCpp(std::type_index type) const {
    auto it = byCpp_.find(type);
    return it == byCpp_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : byName_) out.push_back(t.get());
    return out;
}

const TypeInfo* TypeInfo::base() const {
    // Resolved on first use: registration order across files is unknown.
    if (!baseResolved_) {
        // The result is cached even when it is null, so a call made before the base has registered
        // would leave this type without a base for good.
        base_ = baseCpp == typeid(void) ? nullptr : TypeRegistry::Instance().FindByCpp(baseCpp);
        baseResolved_ = true;
    }
    return base_;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    // The walk starts at the derived type, so its field hides a base field of the same name.
    for (const TypeInfo* t = this; t; t = t->base())
        for (const FieldInfo& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (const MethodInfo& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == &other) return true;
    return false;
}

void TypeInfo::AllFields(std::vector<const FieldInfo*>& out) const {
    // Recursing before appending puts the base first: an AudioSource gives enabled, then clip,
    // loop, playOnAwake, volume and mute.
    if (const TypeInfo* b = base()) b->AllFields(out);
    for (const FieldInfo& f : fields) out.push_back(&f);
}

const TypeInfo* FindTypeByName(std::string_view name) { return TypeRegistry::Instance().Find(name); }

Component* FindComponentOfType(GameObject& o, const TypeInfo& type) { return o.GetComponent(type); }

// The switch every behaviour has, settable from content as "enabled".
HOLDOUT_COMPONENT(Behaviour) {
    t.property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
    t.method("SetEnabled", &Behaviour::SetEnabled);
}

}  // namespace engine

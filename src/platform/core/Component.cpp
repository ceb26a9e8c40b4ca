/*
 * Keeps a list of attached components per kind, and forwards delayed calls, coroutines and calls
 * by name to what runs them. detail::KindOf numbers each C++ type, IndexAttached files a component
 * under its number, and the destructor takes it out again. The revision rises when a kind's empty
 * list gains a component or the kind becomes mixed, so a reader can tell that something worked out
 * from the kinds is out of date.
 */
#include "platform/core/Component.h"

#include <cassert>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Internals.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Scheduler.h"

namespace engine {

namespace {
std::unordered_map<std::type_index, std::uint16_t>& Kinds() {
    static std::unordered_map<std::type_index, std::uint16_t> kinds;
    return kinds;
}
}  // namespace

std::uint16_t detail::KindOf(const std::type_info& type) {
    auto& kinds = Kinds();
    // The size before insertion is the new number, so types get 0, 1, 2 in the order they are
    // first asked for; a known type keeps its own.
    auto [it, added] =
        kinds.try_emplace(std::type_index(type), static_cast<std::uint16_t>(kinds.size()));
    assert(kinds.size() <= 0xffff && "too many component types");
    return it->second;
}

std::size_t detail::KindCount() {
    return Kinds().size();
}

namespace {
// Never freed: components of objects that outlive statics still leave it.
std::vector<detail::KindIndex>& Index() {
    static auto* index = new std::vector<detail::KindIndex>();
    return *index;
}
std::uint64_t g_kindsRevision = 0;
}  // namespace

std::uint64_t detail::KindsRevision() {
    return g_kindsRevision;
}

const std::vector<detail::KindIndex>& detail::AttachedByKind() {
    return Index();
}

void detail::IndexAttached(Component& c) {
    auto& index = Index();
    // Kinds can arrive out of order: kind 5 with 2 entries grows the index to 6. Growing may move
    // the entries, so k is taken afterwards.
    if (c.kind() >= index.size()) index.resize(std::size_t{c.kind()} + 1);
    KindIndex& k = index[c.kind()];
    // The first component sets the kind's type; a later one with the same kind number but another
    // type() marks the kind mixed.
    if (!k.typed) {
        k.type = c.type();
        k.typed = true;
    } else if (k.type != c.type() && !k.mixed) {
        k.mixed = true;
        ++g_kindsRevision;
    }
    if (k.attached.empty()) ++g_kindsRevision;
    k.attached.push_back(&c);
    Component::Internal::indexed(c) = true;
}

Component::~Component() {
    if (!indexed_) return;
    auto& list = Index()[kind_].attached;
    // From the end: a scene's objects go in the reverse of the order they came.
    auto it = std::find(list.rbegin(), list.rend(), this);
    assert(it != list.rend());
    *it = list.back();
    // Moving the last pointer into the gap avoids a shift, so the list does not stay in attach
    // order.
    list.pop_back();
}

bool Component::isActiveAndEnabled() const {
    return gameObject_->activeInHierarchy() && enabledSelf() && !destroying_;
}

void Component::Invoke(std::string_view method, float delay) {
    // The negative value, where InvokeRepeating passes its period, stands for a single call.
    Engine::Get().scheduler().AddInvoke(*this, method, delay, -1.0);
}

void Component::InvokeRepeating(std::string_view method, float firstDelay, float every) {
    Engine::Get().scheduler().AddInvoke(*this, method, firstDelay, every);
}

void Component::CancelInvoke(std::string_view method) {
    Engine::Get().scheduler().CancelInvokes(*this, method, false);
}

void Component::CancelInvoke() {
    Engine::Get().scheduler().CancelInvokes(*this, {}, true);
}

bool Component::IsInvoking(std::string_view method) const {
    return Engine::Get().scheduler().HasInvoke(*this, method, false);
}

bool Component::IsInvoking() const {
    return Engine::Get().scheduler().HasInvoke(*this, {}, true);
}

RoutineId Component::StartCoroutine(Routine routine) {
    // A routine cannot run on an inactive object (it would stop at once).
    if (!gameObject_->activeInHierarchy() || !routine.valid()) return {};
    return Engine::Get().scheduler().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    // An empty id must not get through: StopAllCoroutines passes one to mean all routines, and
    // StartCoroutine returns one when it starts nothing.
    if (id) Engine::Get().scheduler().Stop(this, id);
}

void Component::StopAllCoroutines() {
    Engine::Get().scheduler().Stop(this, {});
}

bool Component::CallMethod(std::string_view method, const Arg& arg) {
    const MethodInfo* m = type_ ? type_->FindMethod(method) : nullptr;
    if (!m) {
        // Logged once per type and name: a scene binding that names a missing
        // method is a content fault, but must not flood the log every frame.
        static std::unordered_set<std::string> reported;
        std::string key = (type_ ? type_->name : std::string("?")) + "." + std::string(method);
        if (reported.insert(key).second) Log::Warn("no method ", key, " to call");
        return false;
    }
    // The method's declared kind decides the conversion, so the text 5 reaches an int method as 5;
    // if it cannot be converted, the method is not called.
    Result<Arg> a = ConvertArg(arg, m->arg);
    if (!a) {
        Log::Warn(type_->name, ".", method, ": ", a.error());
        return false;
    }
    m->call(*this, *a);
    return true;
}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // Set before Lifecycle is told, so code run from there already reads the new state.
    enabled_ = on;
    Lifecycle::SetEnabled(*this, on);
}

}  // namespace engine

/*
 * Takes objects and components through waking, enabling, disabling and deletion, and maintains the
 * tag index. RefreshActive works out whether an object should be active and hands the answer to
 * Activate or Deactivate, which set the flags and call the hooks. Hooks may delete or switch off
 * what is being walked, so both walks hold Ref handles and test them again after a call. The
 * nested-walk lists and the placing counter are unguarded statics, so calls belong on one thread.
 */
#include "platform/core/Lifecycle.h"

#include <algorithm>
#include <cassert>
#include <deque>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Internals.h"
#include "platform/core/Scheduler.h"

namespace engine {

using CI = Component::Internal;
using GI = GameObject::Internal;

namespace {

// With a parent, the parent's flag decides. A root counts as having an active parent once it is in
// a scene, unless it is a template.
bool ParentActive(GameObject& o) {
    Transform* p = o.transform().parent();
    if (p) return p->gameObject().activeInHierarchy();
    return GI::scene(o) != nullptr && !GI::isTemplate(o);
}

void EnableComponent(Component& c) {
    if (CI::enableCalled(c) || CI::destroying(c) || !c.enabledSelf()) return;
    // Set before the hook, so a nested call from OnEnable stops at the check above instead of
    // running it twice.
    CI::enableCalled(c) = true;
    c.OnEnable();
    if (!CI::started(c)) Engine::Get().scheduler().QueueStart(c);
}

void DisableComponent(Component& c) {
    if (!CI::enableCalled(c)) return;
    CI::enableCalled(c) = false;
    c.OnDisable();
}

// Sets activeInHierarchy on `o` and the subtree that comes to life with it,
// listing them parents first.
void MarkActive(GameObject& o, std::vector<Ref<GameObject>>& out) {
    // An object that is already active ends the descent, so activating it again runs no hooks. If
    // A holds B (on) and C (switched off), the list is A, B, and nothing below C is visited.
    if (GI::activeInHierarchy(o)) return;
    GI::activeInHierarchy(o) = true;
    out.emplace_back(o);
    for (Transform* t : o.transform().children())
        if (t->gameObject().activeSelf()) MarkActive(t->gameObject(), out);
}

// The whole subtree is marked before any hook runs, so an Awake or OnEnable
// finds the children that come to life with its object (look-ups skip
// inactive objects). A hook may switch off, re-parent or destroy what is
// still to be woken; whatever is no longer active by its turn is skipped.
void Activate(GameObject& root) {
    // Lists are kept per nesting depth and reused, so pooled objects with
    // children activate without allocating (a deque keeps outer lists in
    // place while deeper ones are added).
    static std::deque<std::vector<Ref<GameObject>>> lists;
    static std::size_t depth = 0;
    if (lists.size() <= depth) lists.emplace_back();
    std::vector<Ref<GameObject>>& woken = lists[depth];
    woken.clear();
    MarkActive(root, woken);
    // Raised before any hook runs, so an activation started inside a hook fills the next list and
    // leaves this one alone.
    ++depth;
    for (std::size_t i = 0; i < woken.size(); ++i) {
        GameObject* o = woken[i].get();
        if (!o || !o->activeInHierarchy()) continue;
        Ref<GameObject> self(*o);
        auto& comps = GI::components(*o);
        // The size is read on each pass, so a component appended by a hook is woken too. `self` is
        // tested before `o`, which dangles once a hook has deleted the object.
        for (std::size_t j = 0; j < comps.size() && self && o->activeInHierarchy(); ++j)
            Lifecycle::AwakeAndEnable(*comps[j]);
    }
    --depth;
}

// Walks the subtree that goes inactive, parents' hooks before children's.
void Deactivate(GameObject& o) {
    if (!GI::activeInHierarchy(o)) return;
    // Cleared before the hooks run: they see this object as inactive, while its children still
    // read as active until their own turn.
    GI::activeInHierarchy(o) = false;
    Ref<GameObject> self(o);
    ++GI::epoch(o);  // stops this object's routines
    auto& comps = GI::components(o);
    for (std::size_t i = 0; i < comps.size() && self; ++i) DisableComponent(*comps[i]);
    if (!self || o.activeInHierarchy()) return;
    // Children may be re-parented by a callback; walk a snapshot by handle.
    static std::deque<std::vector<Ref<GameObject>>> snapshots;
    static std::size_t depth = 0;
    if (snapshots.size() <= depth) snapshots.emplace_back();
    std::vector<Ref<GameObject>>& kids = snapshots[depth];
    kids.clear();
    for (Transform* t : o.transform().children()) kids.emplace_back(t->gameObject());
    ++depth;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        GameObject* k = kids[i].get();
        if (k && k->activeSelf() && &k->transform().parent()->gameObject() == &o) Deactivate(*k);
    }
    --depth;
}

void Propagate(GameObject& o, bool active) {
    if (active)
        Activate(o);
    else
        Deactivate(o);
}

void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* t : o.transform().children()) CollectSubtree(t->gameObject(), out);
}

}  // namespace

void Lifecycle::AwakeAndEnable(Component& c) {
    if (CI::destroying(c)) return;
    if (!CI::awoken(c)) {
        CI::awoken(c) = true;
        Engine::Get().scheduler().Track(c);
        Ref<Component> self(c);
        c.Awake();
        // Awake may have deleted the component or made its object inactive. In the second case
        // OnEnable waits for a later activation, which finds awoken set and skips Awake.
        if (!self || !c.gameObject().activeInHierarchy()) return;
    }
    EnableComponent(c);
}

// enabledSelf must already hold the new value, because EnableComponent reads it. On an inactive
// object no hook runs; the next activation reads the switch.
void Lifecycle::SetEnabled(Component& c, bool on) {
    if (!c.gameObject().activeInHierarchy()) return;
    if (on)
        AwakeAndEnable(c);
    else
        DisableComponent(c);
}

void Lifecycle::RefreshActive(GameObject& o) {
    bool should = o.activeSelf() && ParentActive(o) && !GI::destroying(o);
    Propagate(o, should);
}

void Lifecycle::NotifyActiveChanged(GameObject& o) {
    if (!Engine::HasInstance()) return;
    auto& ls = Engine::Internal::listeners(Engine::Get());
    for (std::size_t i = 0; i < ls.size(); ++i) ls[i].second(o);
}

namespace {
// Shared by all scenes and not reset, so each placing or move gets a larger number than the ones
// before.
std::uint64_t g_placed = 0;
}  // namespace

void Lifecycle::Place(GameObject& o, Scene& scene) {
    assert(!GI::scene(o));
    GI::scene(o) = &scene;
    GI::sceneOrder(o) = ++g_placed;
    if (!GI::isTemplate(o)) Tag(o);
}

void Lifecycle::MoveToScene(GameObject& root, Scene& to) {
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    for (GameObject* o : all) {
        Scene* from = GI::scene(*o);
        // Besides saving work, this keeps the push_back below off the list that `it` points into,
        // where growth could invalidate it.
        if (from == &to) continue;
        auto& src = Scene::Internal::objects(*from);
        auto it = std::find_if(src.begin(), src.end(), [o](auto& p) { return p.get() == o; });
        assert(it != src.end());
        // Ownership moves but the object's address does not, so raw pointers in the tag index stay
        // valid. The new order number below matches its place at the end of the target list.
        Scene::Internal::objects(to).push_back(std::move(*it));
        src.erase(it);
        GI::scene(*o) = &to;
        GI::sceneOrder(*o) = ++g_placed;
    }
}

void Lifecycle::MarkTemplate(GameObject& o) {
    GI::isTemplate(o) = true;
}

void Lifecycle::DestroyNow(Component& c) {
    if (CI::destroying(c)) return;
    DisableComponent(c);
    // Set before OnDestroy, so a DestroyNow on this component from that hook returns at the first
    // check.
    CI::destroying(c) = true;
    if (CI::awoken(c)) c.OnDestroy();
    Engine::Get().scheduler().Untrack(c);
    auto& comps = GI::components(c.gameObject());
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &c; });
    if (it != comps.end()) comps.erase(it);
}

void Lifecycle::DestroyNow(GameObject& root) {
    if (GI::destroying(root)) return;
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    // Disable hooks first (the subtree goes inactive), then OnDestroy.
    for (GameObject* o : all) GI::destroying(*o) = true;
    // The whole subtree is flagged before this first hook runs, so a nested DestroyNow on one of
    // its objects returns at once.
    Propagate(root, false);
    for (GameObject* o : all) {
        for (auto& c : GI::components(*o)) {
            if (CI::destroying(*c)) continue;
            CI::destroying(*c) = true;
            if (CI::awoken(*c)) c->OnDestroy();
        }
    }
    // A callback may have re-parented things; take the subtree again.
    all.clear();
    CollectSubtree(root, all);
    root.transform().SetParent(nullptr, true);
    Scheduler& sched = Engine::Get().scheduler();
    for (GameObject* o : all) {
        for (auto& c : GI::components(*o)) sched.Untrack(*c);
        sched.Untrack(o->transform());
        Untag(*o);
    }
    // The list is parents first, so walking it backwards deletes children before their parents.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* o = *it;
        Scene* s = GI::scene(*o);
        o->transform().SetParent(nullptr, true);
        if (!s) continue;
        auto& objs = Scene::Internal::objects(*s);
        auto pos = std::find_if(objs.rbegin(), objs.rend(), [o](auto& p) { return p.get() == o; });
        assert(pos != objs.rend());
        // Converts the reverse iterator to a forward one for the same element: with three objects
        // and a match on the last, it points at index 2. Erasing the owning pointer deletes the
        // object.
        objs.erase(std::next(pos).base());
    }
}

void Lifecycle::DestroyAll(Scene& scene) {
    auto& objs = Scene::Internal::objects(scene);
    while (!objs.empty()) {
        GameObject* root = objs.back().get();
        while (root->transform().parent()) root = &root->transform().parent()->gameObject();
        DestroyNow(*root);
    }
}

void Lifecycle::Tag(GameObject& o) {
    if (!Engine::HasInstance() || GI::isTemplate(o) || !GI::scene(o)) return;
    Engine::Internal::tags(Engine::Get())[o.tag()].push_back(&o);
}

// Searches under the object's current tag, so it must run before the tag is changed.
void Lifecycle::Untag(GameObject& o) {
    if (!Engine::HasInstance()) return;
    auto& tags = Engine::Internal::tags(Engine::Get());
    auto it = tags.find(o.tag());
    if (it == tags.end()) return;
    std::erase(it->second, &o);
}

// First means earliest indexed, not scene order. Inactive objects stay in the index and are passed
// over here.
GameObject* Lifecycle::FirstWithTag(std::string_view tag) {
    auto& tags = Engine::Internal::tags(Engine::Get());
    auto it = tags.find(tag);
    if (it == tags.end()) return nullptr;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

void Lifecycle::AllWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    auto& tags = Engine::Internal::tags(Engine::Get());
    auto it = tags.find(tag);
    if (it == tags.end()) return;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy()) out.push_back(o);
}

}  // namespace engine

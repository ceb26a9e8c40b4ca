/*
 * Keeps an object's own state and its components, and leaves waking, tag look-up and scene
 * membership to Lifecycle. Both ways of adding a component meet in AttachComponent, which
 * completes the component's links before anything can call it. Changes of tag or active state
 * update the field and then tell Lifecycle, while messages and path searches walk the components
 * and the transform tree.
 */
#include "platform/core/GameObject.h"

#include <cassert>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Internals.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"

namespace engine {

GameObject::GameObject(std::string name_) : name(std::move(name_)) {
    transform_.gameObject_ = this;
}

GameObject::~GameObject() {
    // Components go first: they may look at the transform while they die.
    components_.clear();
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    // Lifecycle gets only the object and must read the tag from it, so this has to run while tag_
    // still holds the old name, and Tag once it holds the new one.
    Lifecycle::Untag(*this);
    tag_ = std::move(tag);
    Lifecycle::Tag(*this);
}

void GameObject::SetLayer(int layer) {
    // Layers run from 0 to 31. Setting the current layer again leaves the shared change count
    // alone.
    assert(layer >= 0 && layer < 32);
    if (layer_ == layer) return;
    layer_ = layer;
    ++layerChanges_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!scene_) return;  // detached (being built): nothing runs yet
    Lifecycle::RefreshActive(*this);
    Lifecycle::NotifyActiveChanged(*this);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    std::unique_ptr<Component> c = type.create();
    Component* raw = c.get();
    // Passes the type asked for, since a search by C++ type could not tell apart two names
    // registered for the same class.
    AttachComponent(std::move(c), &type, type.hooks);
    return raw;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, const TypeInfo* type,
                                 std::uint8_t hooks) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->type_ = type ? type : TypeRegistry::Instance().FindByCpp(typeid(*raw));
    raw->hooks_ = hooks;
    // Bits are only ever added: hooks 1 and 4 give 5, and it stays 5 after either component goes.
    componentHooks_ |= hooks;
    raw->kind_ = detail::KindOf(typeid(*raw));
    components_.push_back(std::move(c));
    detail::IndexAttached(*raw);
    // Must be last: Awake may use the object, the type or a component search. On an inactive
    // object, waking waits for activation.
    if (activeInHierarchy_) Lifecycle::AwakeAndEnable(*raw);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (!c->destroying_ && c->type_ && c->type_->IsA(type)) return c.get();
    return nullptr;
}

void GameObject::SendMessage(std::string_view method, const Arg& arg) {
    if (!activeInHierarchy_) return;
    // Indexing, not iterators: a receiver may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Checking first keeps components without the method from counting as failed calls.
        if (c->type_ && c->type_->FindMethod(method)) c->CallMethod(method, arg);
    }
}

// An inactive object is passed over but the climb goes on, so active ancestors still receive the
// message.
void GameObject::SendMessageUpwards(std::string_view method, const Arg& arg) {
    Ref<GameObject> self(this);
    for (Transform* t = &transform_; t; t = t->parent()) {
        Ref<GameObject> next(t->parent() ? &t->parent()->gameObject() : nullptr);
        t->gameObject().SendMessage(method, arg);
        if (!self || !next) break;
    }
}

std::string GameObject::path() const {
    std::string p = name;
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        p = t->gameObject().name + "/" + p;
    return p;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return Lifecycle::FirstWithTag(tag);
}

void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    Lifecycle::AllWithTag(tag, out);
}

GameObject* GameObject::Find(std::string_view path) {
    std::string_view rootName = path.substr(0, path.find('/'));
    // "LevelUI/PausePanel" splits into "LevelUI" and "PausePanel"; "LevelUI" and "LevelUI/" both
    // leave the rest empty and mean the root itself.
    std::string_view rest =
        rootName.size() < path.size() ? path.substr(rootName.size() + 1) : std::string_view{};
    Engine& e = Engine::Get();
    for (Scene* s : {&e.activeScene(), &e.persistentScene()}) {
        for (auto& o : s->objects()) {
            // The scene's list holds children too, so they are skipped here. If a root lacks the
            // rest of the path, the search goes on to later roots of the same name.
            if (o->transform().parent() || o->name != rootName || !o->activeInHierarchy()) continue;
            if (rest.empty()) return o.get();
            Transform* t = o->transform().Find(rest);
            if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
    }
    return nullptr;
}

}  // namespace engine

#pragma once
// A game object: name, tag, layer, active switch, a Transform, and the
// components it owns in the order they were added. Objects are made and
// owned by a scene (Engine::CreateGameObject, Instantiate, scene loading)
// and destroyed at the end of the frame of Destroy().
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
  public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    std::string name;

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Grows with every change of any object's layer, so physics can tell at
    // a glance that no layer changed since it last looked.
    static std::uint64_t layerChangeCount() { return layerChanges_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs Awake (first time) and OnEnable of switched-on
    // components down the hierarchy; deactivating runs OnDisable and stops
    // the routines of every object that goes inactive.
    void SetActive(bool active);

    // Components. AddComponent runs Awake and OnEnable at once when the
    // object is active.
    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    template <class T>
    T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // This object first, then its descendants depth first; inactive objects
    // are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The hooks (HookFlags) of every component ever attached here: an
    // object none of whose components takes an event is passed by at once.
    std::uint8_t componentHooks() const { return componentHooks_; }

    // Calls the method bound under `method` on every component of this
    // object (SendMessage) or of this object and each ancestor
    // (SendMessageUpwards). No receiver is not an error. Inactive objects
    // receive nothing.
    void SendMessage(std::string_view method, const Arg& arg = {});
    void SendMessageUpwards(std::string_view method, const Arg& arg = {});

    Scene* scene() const { return scene_; }
    // Names from the scene root down to this object: "LevelUI/PausePanel/Title".
    std::string path() const;
    bool destroying() const { return destroying_; }

    // Look-ups over the loaded scenes. Inactive objects are never found.
    static GameObject* FindWithTag(std::string_view tag);
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);
    // An active object by path of names from a scene root ("LevelUI/PausePanel").
    static GameObject* Find(std::string_view path);

    struct Internal;

  private:
    friend struct Internal;
    void AttachComponent(std::unique_ptr<Component> c, const TypeInfo* type, std::uint8_t hooks);
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true once placed in a scene while active
    bool destroying_ = false;
    bool isTemplate_ = false;  // a prefab asset: never awake, never found
    std::uint8_t componentHooks_ = 0;
    std::uint32_t activationEpoch_ = 0;
    // Grows with every object placed in a scene (a scene only ever appends),
    // so it sorts a scene's objects in the order of Scene::objects().
    std::uint64_t sceneOrder_ = 0;
    Scene* scene_ = nullptr;
    inline static std::uint64_t layerChanges_ = 0;
};

// ----- templates -----

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    T* raw = c.get();
    AttachComponent(std::move(c), nullptr, HooksOf<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return const_cast<Transform*>(&transform_);
    } else {
        for (auto& c : components_)
            if (auto* t = detail::CastComponent<T>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (auto* t = detail::CastComponent<T>(c.get()); t && !c->destroying_) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (Transform* child : transform_.children())
        child->gameObject().GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

inline Transform& Component::transform() const {
    return gameObject_->transform();
}

}  // namespace engine

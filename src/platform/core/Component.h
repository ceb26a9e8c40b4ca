#pragma once
// A component: one concern of a game object. The object owns it; it lives
// until the object or the component is destroyed. Hooks are called by the
// engine in the order of the frame (see Engine.h); all are empty by default.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

// Which frame and contact hooks a component type overrides, found at
// compile time so the engine only calls hooks that do something: most
// triggers touch things all the time and hardly anyone listens to a stay.
enum HookFlags : std::uint8_t {
    kHookUpdate = 1,
    kHookFixedUpdate = 2,
    kHookTriggerEnter = 4,
    kHookTriggerStay = 8,
    kHookTriggerExit = 16,
    kHookCollisionEnter = 32,
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    // The type this component was made as (nullptr for an unregistered type).
    const TypeInfo* type() const { return type_; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    // Contacts reach components even while they are switched off, never on
    // inactive objects. The references are valid for the call only.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    // Called on every component of a copy (Instantiate, a pool's copies, a
    // prefab placed by a scene file) once the whole copied hierarchy has its
    // fields and re-pointed references, while it is still detached: in no
    // scene, not awake. A pool's copies stay unused until handed out, and
    // their first use should not go to the heap in the middle of a fight:
    // this is where a component builds the working storage it would
    // otherwise make at its first use. It must not change what the
    // component does, nor wake, find or change other objects; fields may
    // still change before it wakes (a scene's overrides), and first use
    // must cope with storage that no longer fits.
    virtual void OnCloned() {}

    // True for components without a switch; Behaviour overrides.
    virtual bool enabledSelf() const { return true; }
    // Switched on and on an active object.
    bool isActiveAndEnabled() const;

    // Delayed calls of this component's bound methods by name. They follow
    // scaled time, keep running while the component is off or its object
    // inactive, and end with the component.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float firstDelay, float every);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // Routines run on this component: started at once up to the first wait.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Calls a bound method of this component by name; false when the type
    // has no such method or the argument does not fit (logged once).
    bool CallMethod(std::string_view method, const Arg& arg = {});

    template <class T>
    T* GetComponent() const;

    // Internal to the engine.
    struct Internal;

    // A dense number for this component's C++ type, given when it is
    // attached to its object.
    std::uint16_t kind() const { return kind_; }

  private:
    friend struct Internal;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::uint8_t hooks_ = 0;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable did not yet
    bool destroying_ = false;
    bool indexed_ = false;  // in the index of attached components by kind
    std::int32_t updateSlot_ = -1;
    std::int32_t fixedSlot_ = -1;
    std::uint16_t kind_ = 0;
};

namespace detail {

// The dense number of a component type (made on first sight), and how many
// there are so far.
std::uint16_t KindOf(const std::type_info& type);
std::size_t KindCount();

// Every component attached to an object, by kind, in no set order: a search
// for the objects that have a T then costs the number of Ts, not a walk over
// all objects and their components. The type each kind was registered as is
// kept beside it; `mixed` says that components of the kind came with
// different ones (a type registered under two names).
struct KindIndex {
    std::vector<Component*> attached;
    const TypeInfo* type = nullptr;
    bool typed = false;
    bool mixed = false;
};
const std::vector<KindIndex>& AttachedByKind();
// Grows whenever a kind's list goes from empty to holding a component, or
// its components turn out to be of mixed registered types: a search that
// kept which kinds it wants knows then to look again.
std::uint64_t KindsRevision();

// Component queries ask "is this a T?" of every component they pass. A
// dynamic_cast answers by walking the class tree, comparing type names on
// the way; the answer only depends on the component's own type, so it is
// worked out once per type and kept. Main thread only, like the objects.
template <class T>
inline std::vector<std::uint8_t> g_isA;  // by kind: 0 not known yet, 1 a T, 2 not a T

template <class T>
T* CastComponent(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        auto& answers = g_isA<T>;
        const std::size_t k = c->kind();
        if (k >= answers.size()) answers.resize(std::max(KindCount(), k + 1), 0);
        std::uint8_t& answer = answers[k];
        if (answer == 0) answer = dynamic_cast<T*>(c) ? 1 : 2;
        return answer == 1 ? static_cast<T*>(c) : nullptr;
    } else {
        // An interface the component may also implement (a cross cast).
        return dynamic_cast<T*>(c);
    }
}

}  // namespace detail

// Hook flags of T, for the engine's update lists.
template <class T>
constexpr std::uint8_t HooksOf() {
    std::uint8_t flags = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>)
        flags |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
        flags |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter),
                                  decltype(&Component::OnTriggerEnter)>)
        flags |= kHookTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)>)
        flags |= kHookTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Component::OnTriggerExit)>)
        flags |= kHookTriggerExit;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter),
                                  decltype(&Component::OnCollisionEnter)>)
        flags |= kHookCollisionEnter;
    return flags;
}

}  // namespace engine

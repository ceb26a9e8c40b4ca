#pragma once
// A loaded scene: it owns its game objects. The engine keeps the active
// scene, the scene of objects kept across loads, and a hidden scene of
// prefab templates.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

class GameObject;

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Every object of the scene (roots and children), in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // The objects without a parent, in creation order.
    void GetRootObjects(std::vector<GameObject*>& out) const;

    // Appends the active objects of this scene that have a component that is
    // a T (and not being destroyed), each once, in the order of objects():
    // what a walk over objects() asking GetComponent<T> finds, at the cost of
    // the number of Ts there are instead of the scene's size.
    template <class T>
    void FindObjectsWith(std::vector<GameObject*>& out) const {
        static_assert(std::is_base_of_v<Component, T>);
        static Kinds kinds;
        if (kinds.revision != detail::KindsRevision())
            kinds.Refresh([](Component& c) { return detail::CastComponent<T>(&c) != nullptr; });
        Collect(out, kinds.kinds);
    }
    // The same for a registered type (GetComponent(type)).
    void FindObjectsWith(const TypeInfo& type, std::vector<GameObject*>& out) const;

    struct Internal;

  private:
    friend struct Internal;
    // The kinds a search wants, worked out again when the index has changed.
    struct Kinds {
        std::vector<std::uint16_t> kinds;
        std::uint64_t revision = ~std::uint64_t{0};
        // By a C++ type: `isA` answers for every component of a kind alike.
        void Refresh(bool (*isA)(Component&));
        // By a registered type; a kind of mixed types is always wanted.
        void Refresh(const TypeInfo& type);
    };
    // With a registered `type`, the components of a kind of mixed types are
    // asked one by one whether they are one.
    void Collect(std::vector<GameObject*>& out, const std::vector<std::uint16_t>& kinds,
                 const TypeInfo* type = nullptr) const;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine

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

    struct Internal;

private:
    friend struct Internal;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine

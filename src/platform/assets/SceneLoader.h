#pragma once
// Builds game objects from scene and prefab files (JSON):
//
//   { "objects": [ { "id": "player", "name": "Player", "tag": "Player",
//       "layer": 8, "position": [0,0,0], "rotation": [0,45,0], "scale": [1,1,1],
//       "parent": "world", "active": true, "prefab": "prefabs/Soldier.json",
//       "components": [ { "type": "Rigidbody", "mass": 1 } ],
//       "overrides": { "muzzle": { "active": false, "components": [...] } } } ] }
//
// Object ids are local to a file; "instance/child" names an object inside a
// prefab instance. A prefab instance's "components" change the fields of the
// prefab root's component of that type (the n-th with "index": n) or add
// one; "overrides" do the same for the prefab's other objects by id.
//
// Every fault is an error naming the file, the object id and the field, and
// leaves nothing behind: objects are built detached and only placed in a
// scene once the whole file has loaded.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace engine {

class Engine;
class GameObject;
class Scene;

struct BuiltObjects {
    // Every object, parents before children, in file order.
    std::vector<std::unique_ptr<GameObject>> objects;
    // File ids (and "instance/child" ids) of the objects.
    std::unordered_map<std::string, GameObject*> ids;
};

class SceneLoader {
public:
    // Reads and builds a content file ("scenes/Level1.json").
    static Result<BuiltObjects> BuildFile(Engine& engine, std::string_view contentPath);
    // Builds from parsed JSON; `fileName` is used in messages.
    static Result<BuiltObjects> BuildJson(Engine& engine, const nlohmann::json& doc, std::string_view fileName);

    // Places built objects into `scene` and activates their roots in order.
    static void Commit(BuiltObjects& built, Scene& scene);

    // The template root of a prefab file, loaded once per engine (in the
    // engine's template scene; never awake, never found by tag).
    static Result<GameObject*> LoadPrefab(Engine& engine, std::string_view contentPath);
};

}  // namespace engine

#pragma once
// Layers and the collision matrix, as the project file sets them.
//
// Every game object sits on one of 32 layers (GameObject::layer()). The
// matrix says, for each pair of layers, whether colliders on them touch:
// pairs that do not are never tested, report no contacts and do not push
// each other. Queries (ray casts, overlaps) are filtered by a layer mask
// instead (bit n set: layer n is included) and ignore the matrix.
//
// content/project.json:
//
//   { "layers": [ { "index": 8, "name": "Player", "use": "..." }, ... ],
//     "physics": { "gravity": [0, -9.81, 0],
//                  "ignore": [ ["Bullet", "Bullet"], ["Bullet", 8] ] } }
//
// Layers are named by index; "ignore" lists the pairs that do not collide
// (by name or index); every other pair collides. Other top-level keys belong
// to other modules and are left alone.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"
#include "platform/math/Math.h"

namespace engine {

class ContentRoots;

class PhysicsSettings {
  public:
    static constexpr int kLayerCount = 32;

    // The engine's own layers (0 Default, 1 TransparentFX, 2 Ignore Raycast,
    // 4 Water, 5 UI), every pair colliding, gravity 9.81 downwards.
    PhysicsSettings();

    // Reads the "layers" and "physics" keys of a project document. A bad
    // entry is an error naming it; nothing is half applied.
    static Result<PhysicsSettings> FromJson(const nlohmann::json& project);
    // Reads "project.json" from the content roots. No file: the defaults.
    static Result<PhysicsSettings> Load(const ContentRoots& content);

    // "" for an unnamed layer; `layer` must be in [0, 32).
    const std::string& LayerName(int layer) const;
    // The layer with this name, or -1.
    int LayerIndex(std::string_view name) const;
    void SetLayerName(int layer, std::string name);

    bool Collides(int a, int b) const { return (rows_[Index(a)] >> Index(b)) & 1u; }
    // Symmetric: sets both (a, b) and (b, a).
    void SetCollides(int a, int b, bool collide);
    // Bit n set when layer n collides with `layer`.
    std::uint32_t CollisionMask(int layer) const { return rows_[Index(layer)]; }

    Vector3 gravity{0.0f, -9.81f, 0.0f};

  private:
    static std::size_t Index(int layer);
    std::array<std::string, kLayerCount> names_;
    std::array<std::uint32_t, kLayerCount> rows_;
};

}  // namespace engine

#pragma once
// Draws one primitive mesh at its transform: a unit shape (box 1x1x1,
// sphere of diameter 1, capsule 1 wide and 2 tall, cylinder and cone 1 wide
// and 2 tall, plane 10x10 facing up) scaled by the transform. Prefabs build
// soldiers, zombies, vehicles and buildings from several of them.
#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/tween/ColorTarget.h"

namespace engine {

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Cone, Plane };

template <>
struct EnumNames<PrimitiveMesh> {
    static constexpr std::pair<PrimitiveMesh, const char*> values[] = {
        {PrimitiveMesh::Box, "Box"},         {PrimitiveMesh::Sphere, "Sphere"},
        {PrimitiveMesh::Capsule, "Capsule"}, {PrimitiveMesh::Cylinder, "Cylinder"},
        {PrimitiveMesh::Cone, "Cone"},       {PrimitiveMesh::Plane, "Plane"}};
};

class MeshRenderer : public Renderer, public ColorTarget {
  public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    bool castShadows = true;
    bool receiveShadows = true;

    // The material as shared with every copy of the prefab (may be null:
    // drawn plain white).
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(const std::shared_ptr<Material>& m);
    // This renderer's own material: the first call copies the shared one
    // (or makes a white one), so that flashing one zombie's skin leaves the
    // others alone. The pointer stays valid as long as the renderer.
    Material& material();
    bool hasOwnMaterial() const { return ownMaterial_; }

    // The material's main colour; setting it (a colour tween on the
    // renderer: the skin flash) touches this renderer's own material only.
    Color color() const { return material_ ? material_->color() : Color::White(); }
    Color GetColor() const override { return color(); }
    void SetColor(const Color& c) override { material().SetColor(c); }

    // A copy makes room for its own material up front: the first flash of a
    // pooled zombie's skin then happens without going to the heap.
    void OnCloned() override;

  private:
    std::shared_ptr<Material> material_;
    std::shared_ptr<Material> spare_;  // made by OnCloned, becomes the own material
    bool ownMaterial_ = false;
};

}  // namespace engine

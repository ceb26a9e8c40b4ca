/*
 * Switches a renderer between a shared material and a private copy. The material in use is in
 * material_, and ownMaterial_ tells whether material() may hand it out directly or must copy it
 * first.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/assets/TypeRegistry.h"

namespace engine {

void MeshRenderer::SetSharedMaterial(const std::shared_ptr<Material>& m) {
    material_ = m;
    // Without this reset, material() would hand out m itself, and changes would reach everyone
    // sharing it.
    ownMaterial_ = false;
}

Material& MeshRenderer::material() {
    if (!ownMaterial_) {
        // The move empties spare_, so a copy made after another SetSharedMaterial allocates.
        if (spare_) {
            *spare_ = material_ ? *material_ : Material();
            material_ = std::move(spare_);
        } else {
            material_ =
                material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        }
        ownMaterial_ = true;
    }
    return *material_;
}

void MeshRenderer::OnCloned() {
    if (!ownMaterial_ && !spare_) spare_ = std::make_shared<Material>();
}

HOLDOUT_COMPONENT(MeshRenderer) {
    t.base<Renderer>();
    t.field("mesh", &MeshRenderer::mesh);
    t.field("castShadows", &MeshRenderer::castShadows);
    t.field("receiveShadows", &MeshRenderer::receiveShadows);
    // Copies share the template's material until they ask for their own.
    t.property("material", &MeshRenderer::sharedMaterial, &MeshRenderer::SetSharedMaterial);
    t.method("hasOwnMaterial", &MeshRenderer::hasOwnMaterial);
}

}  // namespace engine

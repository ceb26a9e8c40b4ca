/*
 * Translates between layer names, numbers and masks through the physics world's settings.
 */
#include "platform/physics/LayerMask.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) {
    return Engine::Get().Subsystem<PhysicsWorld>().settings().LayerIndex(name);
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= PhysicsSettings::kLayerCount) return {};
    return Engine::Get().Subsystem<PhysicsWorld>().settings().LayerName(layer);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    const PhysicsSettings& s = Engine::Get().Subsystem<PhysicsWorld>().settings();
    unsigned mask = 0;
    // Names on layers 8 and 10 give 256 | 1024 = 1280; a repeated name changes nothing.
    for (std::string_view n : names)
        if (int layer = s.LayerIndex(n); layer >= 0) mask |= 1u << layer;
    // Layer 31 lands in the sign bit, making the mask negative.
    return static_cast<int>(mask);
}

}  // namespace engine

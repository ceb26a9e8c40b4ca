#pragma once
// Base of every component that draws something (meshes, sprites in the
// world, particles, lines). Its switch is its visibility: pools hand out
// copies with their renderers switched as on the template, and the game
// hides a thing by switching its renderer off.
#include "platform/core/Behaviour.h"

namespace engine {

class Renderer : public Behaviour {
public:
    ~Renderer() override = default;
};

}  // namespace engine

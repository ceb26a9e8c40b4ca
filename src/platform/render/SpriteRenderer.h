#pragma once
// A flat picture in the world (or a full-screen overlay): a sprite by name
// from an atlas, tinted by a colour, drawn as a quad of `size` world units
// centred on the transform and facing -z (toward a camera looking +z).
#include <string>

#include "platform/render/Renderer.h"
#include "platform/math/Math.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::string atlas;
    std::string sprite;
    Vector2 size{1, 1};
    int sortingOrder = 0;

    // Tweens read and write the colour.
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

private:
    Color color_ = Color::White();
};

}  // namespace engine

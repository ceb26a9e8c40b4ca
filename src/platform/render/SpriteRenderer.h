#pragma once
// A flat picture in the world (or a full-screen overlay): a sprite by name
// from an atlas, tinted by a colour, drawn as a quad of `size` world units
// centred on the transform and facing -z (toward a camera looking +z).
#include <string>

#include "platform/math/Math.h"
#include "platform/render/Renderer.h"
#include "platform/tween/ColorTarget.h"

namespace engine {

class SpriteRenderer : public Renderer, public ColorTarget {
  public:
    std::string atlas;
    std::string sprite;
    Vector2 size{1, 1};
    int sortingOrder = 0;

    // Colour tweens drive it directly.
    const Color& color() const { return color_; }
    Color GetColor() const override { return color_; }
    void SetColor(const Color& c) override { color_ = c; }

  private:
    Color color_ = Color::White();
};

}  // namespace engine

#pragma once
// Something with a colour a tween can drive: a sprite, a material's main
// colour, a light. Components implement it directly; a colour held by a
// component (a renderer's material) implements it on a member and names
// that component as its owner.
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace engine {

class ColorTarget {
  public:
    virtual ~ColorTarget() = default;

    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;

    // The object this colour lives and dies with: a colour tween stops when
    // it is destroyed, and "kill all tweens on" it kills the colour tweens
    // too. The target must stay valid as long as its owner lives. By default
    // the implementing object itself (a component that is a ColorTarget);
    // nullptr for a target that is not an engine object and names no owner,
    // which cannot be tweened.
    virtual const Object* colorOwner() const { return dynamic_cast<const Object*>(this); }
};

}  // namespace engine

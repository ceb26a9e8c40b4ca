#pragma once
// A bar that shows a value from 0 to 1 by the fill of its foreground
// sprite (health bars, the loading bar). The value is kept as written, so
// a health of -20 % reads back as -0.2, while the bar shows it clamped.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {

class UISprite;

class UIProgressBar : public Behaviour {
  public:
    // The sprite whose fill shows the value; when empty, the first sprite
    // below the bar's object (its own sprite is the background).
    Ref<UISprite> foreground;

    float value() const { return value_; }
    void SetValue(float v);
    // The value as drawn: clamped to [0, 1] (a NaN shows empty).
    float displayValue() const;

    void Awake() override;

  private:
    void Show();
    float value_ = 1;
};

}  // namespace engine

/*
 * Shows a value as the fill of a foreground sprite. SetValue and Awake both end in Show, which
 * passes on the clamped value and leaves the stored one alone.
 */
#include "platform/ui/UIProgressBar.h"

#include <cmath>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UISprite.h"

namespace engine {

void UIProgressBar::SetValue(float v) {
    value_ = v;
    Show();
}

float UIProgressBar::displayValue() const {
    // The finite test comes first, so positive infinity also shows an empty bar, not a full one.
    return std::isfinite(value_) ? math::Clamp01(value_) : 0.0f;
}

void UIProgressBar::Awake() {
    if (!foreground) {
        // The bar's own background sprite sits on its object; the fill is a child.
        for (Transform* child : transform().children())
            if (auto* s = child->gameObject().GetComponentInChildren<UISprite>(true)) {
                // The first child with a sprite on or below it wins, so the order of the children
                // matters.
                foreground = Ref<UISprite>(s);
                break;
            }
    }
    // A value set before the foreground was found has not been shown yet.
    Show();
}

void UIProgressBar::Show() {
    if (UISprite* s = foreground.get()) s->SetFillAmount(displayValue());
}

HOLDOUT_COMPONENT(UIProgressBar) {
    t.base<Behaviour>();
    t.field("foreground", &UIProgressBar::foreground);
    t.property("value", &UIProgressBar::value, &UIProgressBar::SetValue);
    t.method("SetValue", &UIProgressBar::SetValue);
    t.method("value", &UIProgressBar::value);
    t.method("displayValue", &UIProgressBar::displayValue);
}

}  // namespace engine

/*
 * Stores a label's text and reports real changes of it to the trace.
 */
#include "platform/ui/UILabel.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/ui/UISystem.h"

namespace engine {

void UILabel::SetText(const std::string& text) {
    // Code that sets the same text every frame costs one comparison and adds no trace entries.
    if (text == text_) return;
    text_ = text;
    Trace& trace = Trace::Get();
    // Tested first, so no path is built while tracing is off.
    if (trace.enabled() && IsPlaced(gameObject()))
        trace.Emit("label", {{"object", gameObject().path()}, {"text", text_}});
}

HOLDOUT_COMPONENT(UILabel) {
    t.base<UIWidget>();
    t.property("text", &UILabel::text, &UILabel::SetText);
    t.field("fontSize", &UILabel::fontSize);
    t.field("alignment", &UILabel::alignment);
    t.method("SetText", &UILabel::SetText);
    t.method("text", &UILabel::text);
}

}  // namespace engine

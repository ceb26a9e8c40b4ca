#pragma once
// A line (or lines, split at '\n') of text in the game's font, laid out in
// the widget's rectangle by its alignment. Changing the text of a label in
// a loaded scene is traced ("label", with the object's path and the text);
// texts set while a scene or prefab is being loaded are not.
#include <string>

#include "platform/ui/UIWidget.h"

namespace engine {

enum class UITextAlignment { Left, Center, Right };

template <>
struct EnumNames<UITextAlignment> {
    static constexpr std::pair<UITextAlignment, const char*> values[] = {
        {UITextAlignment::Left, "Left"},
        {UITextAlignment::Center, "Center"},
        {UITextAlignment::Right, "Right"}};
};

class UILabel : public UIWidget {
  public:
    // Height of a line in UI units.
    int fontSize = 24;
    UITextAlignment alignment = UITextAlignment::Center;

    UILabel() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void SetText(const std::string& text);

  private:
    std::string text_;
};

}  // namespace engine

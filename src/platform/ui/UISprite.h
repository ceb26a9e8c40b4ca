#pragma once
// A picture from an atlas, by sprite name, stretched over the widget's
// rectangle (sliced sprites keep their borders). The fill amount crops it
// along its fill direction: 1 shows all of it, 0 nothing (progress bars
// drive it).
#include <string>

#include "platform/ui/UIWidget.h"

namespace engine {

enum class UISpriteType { Simple, Sliced };
enum class UIFillDirection { Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<UISpriteType> {
    static constexpr std::pair<UISpriteType, const char*> values[] = {
        {UISpriteType::Simple, "Simple"}, {UISpriteType::Sliced, "Sliced"}};
};

template <>
struct EnumNames<UIFillDirection> {
    static constexpr std::pair<UIFillDirection, const char*> values[] = {
        {UIFillDirection::Horizontal, "Horizontal"},
        {UIFillDirection::Vertical, "Vertical"},
        {UIFillDirection::Radial360, "Radial360"}};
};

class UISprite : public UIWidget {
  public:
    // The atlas's resource path (the renderer looks the sprite up in it).
    std::string atlas;
    UISpriteType spriteType = UISpriteType::Simple;
    UIFillDirection fillDirection = UIFillDirection::Horizontal;
    // Fill from the right (or the top) instead.
    bool invertFill = false;

    const std::string& spriteName() const { return spriteName_; }
    void SetSpriteName(const std::string& name) { spriteName_ = name; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);

  private:
    std::string spriteName_;
    float fillAmount_ = 1;
};

}  // namespace engine

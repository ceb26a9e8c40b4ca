#pragma once
// Base of everything the UI draws (labels, sprites, textures): a rectangle
// of `width` x `height` UI units placed by its transform's pivot, tinted by
// a colour. UI units are the virtual 1280x720 screen's pixels (UIRoot);
// child transforms are in the parent's UI units.
//
// A widget is drawn while it is switched on on an active object under a
// UIRoot, in the order of its panel's depth, then its own depth (higher on
// top). Widgets with raycastTarget take pointer hits (labels do not by
// default, so text on a button never hides the button).
#include "platform/assets/FieldCodec.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"
#include "platform/tween/ColorTarget.h"

namespace engine {

class UIRoot;
class UIPanel;

enum class UIPivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// Where on the visible screen a widget is kept (None: where its transform puts it).
enum class UIAnchor {
    None,
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

template <>
struct EnumNames<UIPivot> {
    static constexpr std::pair<UIPivot, const char*> values[] = {
        {UIPivot::TopLeft, "TopLeft"},        {UIPivot::Top, "Top"},
        {UIPivot::TopRight, "TopRight"},      {UIPivot::Left, "Left"},
        {UIPivot::Center, "Center"},          {UIPivot::Right, "Right"},
        {UIPivot::BottomLeft, "BottomLeft"},  {UIPivot::Bottom, "Bottom"},
        {UIPivot::BottomRight, "BottomRight"}};
};

template <>
struct EnumNames<UIAnchor> {
    static constexpr std::pair<UIAnchor, const char*> values[] = {
        {UIAnchor::None, "None"},     {UIAnchor::TopLeft, "TopLeft"},
        {UIAnchor::Top, "Top"},       {UIAnchor::TopRight, "TopRight"},
        {UIAnchor::Left, "Left"},     {UIAnchor::Center, "Center"},
        {UIAnchor::Right, "Right"},   {UIAnchor::BottomLeft, "BottomLeft"},
        {UIAnchor::Bottom, "Bottom"}, {UIAnchor::BottomRight, "BottomRight"}};
};

// An axis-aligned rectangle.
struct UIRect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
    Vector2 center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
    bool Contains(const Vector2& p) const {
        return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax;
    }
    bool operator==(const UIRect&) const = default;
};

// The point of a pivot or anchor as fractions of a rectangle (0, 0 is the
// bottom-left corner).
Vector2 PivotFraction(UIPivot pivot);

class UIWidget : public Behaviour, public ColorTarget {
  public:
    float width = 100;
    float height = 100;
    UIPivot pivot = UIPivot::Center;
    int depth = 0;
    bool raycastTarget = true;
    UIAnchor anchor = UIAnchor::None;
    // UI units from the anchor point.
    Vector2 anchorOffset{0, 0};

    // Colour tweens drive it directly (the widget is their target and owner).
    const Color& color() const { return color_; }
    Color GetColor() const override { return color_; }
    void SetColor(const Color& c) override { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    // The rectangle in the widget's own UI units (the pivot at 0, 0).
    UIRect localRect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // The bounds of the widget in its root's UI units (what the renderer
    // draws, before clipping by panels).
    UIRect rootRect() const;

    // The nearest UIRoot and UIPanel above (or on) this object.
    UIRoot* root() const;
    UIPanel* panel() const;
    // The panel depth and own depth the draw order uses.
    int panelDepth() const;

    // True when the screen point (pixels) falls on the widget and inside the
    // clip region of every clipping panel above it. Ignores raycastTarget
    // and whether the widget is drawn.
    bool Contains(const Vector2& screen) const;

    // Moves the widget to its anchor on the visible screen (nothing when
    // anchor is None). Run on enable and whenever the screen changes.
    void ApplyAnchor();

    void OnEnable() override;
    void OnDisable() override;
    ~UIWidget() override;

  protected:
    UIWidget() = default;

  private:
    Color color_ = Color::White();
};

}  // namespace engine

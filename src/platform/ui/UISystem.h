#pragma once
// The UI of one engine: the widgets being drawn, the roots, the pointer,
// and the trace of what the UI shows.
//
// Pointer events (mouse, a touch, a pad's cursor) come from the desktop
// backend in screen pixels with the origin at the bottom-left, during the
// frame's input phase. A press and a release on the same button clicks it;
// a press on a scrolling panel that moves further than dragThreshold
// pixels drags the panel instead, and the press clicks nothing.
//
// Focus (a pad's d-pad and confirm): one button at a time holds the focus
// and shows its hover look; confirming clicks it. Only a button that a tap
// at its centre would press can take the focus, so buttons hidden behind a
// panel, scrolled out of a clipping panel or off the screen are passed
// over. Using the pointer drops the focus.
//
// Traces: every object under a UIRoot whose active switch changes is
// traced as "shown" or "hidden" with its path (objects being loaded,
// cloned or kept as prefab templates are not).
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {

class Camera;
class Transform;
class UIButton;
class UIPanel;
class UIRoot;
class UIWidget;

// Where the ray through a screen point (pixels) meets the plane z = 0 of
// `plane` (a widget's or panel's own plane); false when it runs parallel.
bool IntersectScreenPoint(const Camera& camera, const Transform& plane, const Vector2& screen,
                          Vector3& world);

// True for objects of a loaded scene: not being built, cloned or kept as a
// prefab template.
bool IsPlaced(const GameObject& object);

class UISystem final : public Subsystem {
  public:
    static constexpr int kLayoutOrder = 900;
    float dragThreshold = 8;  // pixels

    UISystem();
    ~UISystem() override;
    static UISystem& Get();

    // Widgets being drawn, back to front: by panel depth, then depth, then
    // the order they were switched on.
    void CollectDrawList(std::vector<UIWidget*>& out) const;
    // The topmost raycast-target widget under a screen point, or nullptr.
    UIWidget* HitTest(const Vector2& screen) const;
    // A press at the point would press a button or drag a panel (a press
    // elsewhere, even on a picture, is free for the game's own controls).
    bool WantsPointer(const Vector2& screen) const;

    // The pointer.
    void PointerMove(const Vector2& screen);
    void PointerDown(const Vector2& screen);
    void PointerUp(const Vector2& screen);
    // The pointer went away (window left, touch cancelled): nothing clicks.
    void PointerCancel();
    bool pointerDown() const { return down_; }
    bool dragging() const { return dragging_; }
    UIButton* hoveredButton() const;

    // Moves the focus to the nearest focusable button that lies in
    // `direction` (screen axes, y up) from the focused one; with no focus
    // yet, to the button nearest the screen's centre. False when there is
    // nowhere to go (the focus stays).
    bool MoveFocus(const Vector2& direction);
    // Clicks the focused button; false when no focusable button has it.
    bool ClickFocused();
    void ClearFocus();
    UIButton* focusedButton() const;

    // Registration, by the components themselves.
    void AddWidget(UIWidget* w);
    void RemoveWidget(UIWidget* w);
    void AddRoot(UIRoot* r);
    void RemoveRoot(UIRoot* r);
    void AddButton(UIButton* b);
    void RemoveButton(UIButton* b);
    // Every button that has woken and still exists, in no set order.
    const std::vector<UIButton*>& buttons() const { return buttons_; }
    // Re-anchors the widgets under a root.
    void ApplyAnchors(const UIRoot& root);

  private:
    void OnActiveChanged(GameObject& o);
    void OnInputButton(const std::string& name);
    void UpdateLayouts();
    // Where a focusable button shows on the screen (false: not focusable).
    bool FocusPoint(UIButton& button, Vector2& screen) const;
    void SetFocus(UIButton* button);
    std::vector<UIWidget*> widgets_;
    // Reused by the draw order and hit tests, which run several times a frame.
    struct Keyed {
        int panel, depth;
        std::size_t order;
        UIWidget* widget;
    };
    mutable std::vector<Keyed> keyed_;
    mutable std::vector<UIWidget*> hitOrder_;
    std::vector<UIRoot*> roots_;
    std::vector<UIButton*> buttons_;
    Ref<UIButton> pressed_, hovered_, focused_;
    Ref<UIPanel> dragPanel_;
    Vector2 downAt_{0, 0}, last_{0, 0};
    bool down_ = false, dragging_ = false;
    int activeListener_ = 0, buttonListener_ = 0, hook_ = 0;
};

}  // namespace engine

/*
 * Keeps lists of the widgets, roots and buttons that register themselves, and turns pointer, focus
 * and named input-button events into button looks, clicks and panel drags. The pointer and focus
 * paths both ask HitTest, which searches the sorted draw list from the top down, so what reacts
 * agrees with what is drawn on top. The pressed, hovered and focused buttons and the dragged panel
 * are held as Refs and null-checked at use, because a click may remove them. PointerDown sets up
 * the state that PointerMove and PointerUp then resolve into either a drag or a click.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"

namespace engine {

bool IntersectScreenPoint(const Camera& camera, const Transform& plane, const Vector2& screen,
                          Vector3& world) {
    Ray ray = camera.ScreenPointToRay(screen);
    // In the plane's local space the test is just solving z = 0: an origin z of 10 and a direction
    // z of -2 give t = 5. The direction is the difference of two transformed points, so the
    // plane's translation cancels out while its rotation and scale stay in.
    Vector3 o = plane.InverseTransformPoint(ray.origin);
    Vector3 d = plane.InverseTransformPoint(ray.origin + ray.direction) - o;
    if (std::abs(d.z) < 1e-9f) return false;
    float t = -o.z / d.z;
    world = plane.TransformPoint(o + d * t);
    return true;
}

bool IsPlaced(const GameObject& o) {
    return o.scene() && o.scene() != &Engine::Get().templateScene();
}

UISystem::UISystem() {
    Engine& e = Engine::Get();
    activeListener_ = e.AddActiveListener([this](GameObject& o) { OnActiveChanged(o); });
    buttonListener_ =
        InputSystem::Get().AddButtonListener([this](const std::string& n) { OnInputButton(n); });
    hook_ = e.AddHook(HookPhase::FrameBegin, kLayoutOrder, [this] { UpdateLayouts(); });
}

UISystem::~UISystem() {
    Engine& e = Engine::Get();
    e.RemoveActiveListener(activeListener_);
    e.RemoveHook(hook_);
    if (auto* input = e.FindSubsystem<InputSystem>()) input->RemoveButtonListener(buttonListener_);
}

UISystem& UISystem::Get() {
    return Engine::Get().Subsystem<UISystem>();
}

void UISystem::OnActiveChanged(GameObject& o) {
    Trace& trace = Trace::Get();
    if (!trace.enabled() || !IsPlaced(o) || !o.GetComponentInParent<UIRoot>()) return;
    // Reports the object's own switch, so one switched on below an inactive parent is still traced
    // as shown.
    trace.Emit(o.activeSelf() ? "shown" : "hidden", {{"object", o.path()}});
}

void UISystem::OnInputButton(const std::string& name) {
    // Clicking may switch buttons off, which edits the list.
    std::vector<Ref<UIButton>> matching;
    for (UIButton* b : buttons_)
        if (b->inputButton == name) matching.emplace_back(b);
    // Clicks run from this copy, and a Ref that an earlier click has emptied is passed over.
    for (auto& b : matching)
        if (UIButton* button = b.get()) button->Click();
}

void UISystem::UpdateLayouts() {
    // Indexing keeps the loop valid if a layout registers another root and the vector reallocates.
    for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->UpdateLayout();
}

void UISystem::ApplyAnchors(const UIRoot& root) {
    // The cheap anchor test comes before the walk up to the root. That walk stops at the nearest
    // root, so widgets below a nested root are left to that root's own pass.
    for (UIWidget* w : widgets_)
        if (w->anchor != UIAnchor::None && w->root() == &root) w->ApplyAnchor();
}

void UISystem::CollectDrawList(std::vector<UIWidget*>& out) const {
    // The panel depth walks up the hierarchy: once per widget, not per comparison.
    std::vector<Keyed>& keyed = keyed_;
    // Clearing keeps the capacity, so repeated calls in a frame seldom allocate.
    keyed.clear();
    for (std::size_t i = 0; i < widgets_.size(); ++i)
        keyed.push_back({widgets_[i]->panelDepth(), widgets_[i]->depth, i, widgets_[i]});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Panel depth outranks widget depth: depth 9 in panel 0 is drawn before, and so under,
        // depth 0 in panel 1.
        if (a.panel != b.panel) return a.panel < b.panel;
        if (a.depth != b.depth) return a.depth < b.depth;
        // std::sort is not stable; the list index breaks ties so that equal depths don't swap
        // places between frames.
        return a.order < b.order;
    });
    out.clear();
    for (const Keyed& k : keyed) out.push_back(k.widget);
}

UIWidget* UISystem::HitTest(const Vector2& screen) const {
    std::vector<UIWidget*>& order = hitOrder_;
    // This fills a scratch list shared by all hit tests, so nothing called from the loop below may
    // start another one.
    CollectDrawList(order);
    // The first raycast target from the top ends the search even when it belongs to no button, so
    // a picture blocks the buttons it covers.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->Contains(screen)) return *it;
    return nullptr;
}

namespace {

UIButton* ClickableButtonOf(const UIWidget* w) {
    if (!w) return nullptr;
    // A hit on a child widget counts for the button above it. Only the button found first is
    // considered: if it isn't clickable, the search doesn't continue to one further up.
    UIButton* b = w->gameObject().GetComponentInParent<UIButton>();
    return b && b->isClickable() ? b : nullptr;
}

UIPanel* ScrollingPanelOf(const UIWidget* w) {
    if (!w) return nullptr;
    // Unlike the button lookup, this passes over panels that are disabled or don't scroll, so a
    // plain panel nested in a scrolling one still lets it drag.
    for (const Transform* t = &w->transform(); t; t = t->parent())
        if (UIPanel* p = t->gameObject().GetComponent<UIPanel>();
            p && p->scroll != UIScroll::None && p->enabled())
            return p;
    return nullptr;
}

}  // namespace

bool UISystem::WantsPointer(const Vector2& screen) const {
    const UIWidget* hit = HitTest(screen);
    return ClickableButtonOf(hit) || ScrollingPanelOf(hit);
}

void UISystem::PointerMove(const Vector2& screen) {
    ClearFocus();
    if (down_) {
        UIPanel* panel = dragPanel_.get();
        // The first move past the threshold turns the press into a drag for good. Dropping
        // pressed_ here is what stops PointerUp from clicking.
        if (panel && !dragging_ && glm::length(screen - downAt_) >= dragThreshold) {
            dragging_ = true;
            if (UIButton* b = pressed_.get()) b->SetState(UIButtonState::Normal);
            pressed_.reset();
        }
        // Scrolling starts from last_, not downAt_: with moves to 5 and then 10 pixels, the second
        // starts the drag and scrolls by 5, so the panel doesn't jump.
        if (panel && dragging_) panel->DragScreen(last_, screen);
        last_ = screen;
        return;
    }
    UIButton* over = ClickableButtonOf(HitTest(screen));
    if (over == hovered_.get()) return;
    if (UIButton* old = hovered_.get()) old->SetState(UIButtonState::Normal);
    hovered_ = Ref<UIButton>(over);
    if (over) over->SetState(UIButtonState::Hover);
}

void UISystem::PointerDown(const Vector2& screen) {
    ClearFocus();
    down_ = true;
    dragging_ = false;
    downAt_ = last_ = screen;
    UIWidget* hit = HitTest(screen);
    UIButton* b = ClickableButtonOf(hit);
    pressed_ = Ref<UIButton>(b);
    if (b) b->SetState(UIButtonState::Pressed);
    // Button and panel are both remembered, since only later movement or the release decides which
    // of them the press was for.
    dragPanel_ = Ref<UIPanel>(ScrollingPanelOf(hit));
}

void UISystem::PointerUp(const Vector2& screen) {
    // After PointerCancel down_ is already false, so a late release does nothing.
    if (!down_) return;
    down_ = false;
    if (dragging_) {
        dragging_ = false;
        if (UIPanel* p = dragPanel_.get()) p->EndDrag();
    }
    dragPanel_.reset();
    UIButton* b = pressed_.get();
    pressed_.reset();
    UIButton* over = ClickableButtonOf(HitTest(screen));
    if (b) b->SetState(b == over ? UIButtonState::Hover : UIButtonState::Normal);
    hovered_ = Ref<UIButton>(over);
    // The click comes last, once all pointer state is settled, because its handler may hide or
    // destroy buttons or call back into this system.
    if (b && b == over) b->Click();
}

void UISystem::PointerCancel() {
    if (UIButton* b = pressed_.get()) b->SetState(UIButtonState::Normal);
    if (UIButton* h = hovered_.get()) h->SetState(UIButtonState::Normal);
    if (UIPanel* p = dragPanel_.get(); p && dragging_) p->EndDrag();
    pressed_.reset();
    hovered_.reset();
    dragPanel_.reset();
    down_ = dragging_ = false;
}

UIButton* UISystem::hoveredButton() const {
    return hovered_.get();
}

bool UISystem::FocusPoint(UIButton& button, Vector2& screen) const {
    if (!button.isClickable() || !IsPlaced(button.gameObject())) return false;
    const UIWidget* w = button.GetComponent<UIWidget>();
    if (!w || !w->isActiveAndEnabled()) return false;
    const UIRoot* r = w->root();
    const Camera* cam = r ? r->camera() : nullptr;
    if (!cam) return false;
    Vector3 corners[4];
    w->GetWorldCorners(corners);
    // The midpoint of two opposite corners is the widget's centre whatever its pivot.
    Vector3 s = cam->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
    screen = {s.x, s.y};
    if (screen.x < 0 || screen.y < 0 || screen.x > static_cast<float>(Screen::width()) ||
        screen.y > static_cast<float>(Screen::height()))
        return false;
    // The hit must lead back to this very button. A widget of its own on top, such as an icon,
    // still passes because the lookup climbs to the button.
    return ClickableButtonOf(HitTest(screen)) == &button;
}

void UISystem::SetFocus(UIButton* button) {
    UIButton* old = focused_.get();
    if (old == button) return;
    // A button under the pointer keeps its hover look when it loses focus, and one that is
    // switched off is left untouched.
    if (old && old != hovered_.get() && old->isActiveAndEnabled())
        old->SetState(UIButtonState::Normal);
    focused_ = Ref<UIButton>(button);
    if (button) button->SetState(UIButtonState::Hover);
}

bool UISystem::MoveFocus(const Vector2& direction) {
    Vector2 from;
    UIButton* current = focused_.get();
    const bool haveFrom = current && FocusPoint(*current, from);
    // With no usable starting button the search begins at the screen's centre and ignores the
    // direction, so any focusable button can win on distance alone.
    if (!haveFrom) {
        current = nullptr;
        from = {static_cast<float>(Screen::width()) * 0.5f,
                static_cast<float>(Screen::height()) * 0.5f};
    }
    const float len = glm::length(direction);
    // Written as a negated comparison so that a NaN length is refused along with zero.
    if (haveFrom && !(len > 1e-6f)) return false;
    const Vector2 dir = haveFrom ? direction / len : Vector2{0, 0};
    UIButton* best = nullptr;
    float bestScore = 0;
    for (UIButton* b : buttons_) {
        Vector2 at;
        if (b == current || !FocusPoint(*b, at)) continue;
        const Vector2 d = at - from;
        float score = glm::length(d);
        if (haveFrom) {
            // Within about 60 degrees of the direction; sideways distance
            // counts double so that the button straight ahead wins.
            const float along = glm::dot(d, dir);
            const float side = std::abs(d.x * dir.y - d.y * dir.x);
            if (along <= 0 || side > along * 1.8f) continue;
            // Moving right, a button at offset (100, 20) scores 100 + 2 * 20 = 140 and one at (80,
            // 50) scores 180, so the first wins although it is slightly further away.
            score = along + 2 * side;
        }
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    if (!best) return false;
    SetFocus(best);
    return true;
}

bool UISystem::ClickFocused() {
    UIButton* b = focused_.get();
    Vector2 at;
    // Focusability is tested again because the button may have been covered, moved or disabled
    // since it took the focus.
    if (!b || !FocusPoint(*b, at)) {
        ClearFocus();
        return false;
    }
    b->Click();
    return true;
}

void UISystem::ClearFocus() {
    SetFocus(nullptr);
}

UIButton* UISystem::focusedButton() const {
    return focused_.get();
}

void UISystem::AddWidget(UIWidget* w) {
    widgets_.push_back(w);
}
void UISystem::RemoveWidget(UIWidget* w) {
    // Erasing keeps the order of the rest, which the draw order uses for ties, and does nothing
    // when the widget is absent, so removing it twice is harmless.
    std::erase(widgets_, w);
}
void UISystem::AddRoot(UIRoot* r) {
    roots_.push_back(r);
}
void UISystem::RemoveRoot(UIRoot* r) {
    std::erase(roots_, r);
}
void UISystem::AddButton(UIButton* b) {
    buttons_.push_back(b);
}
void UISystem::RemoveButton(UIButton* b) {
    std::erase(buttons_, b);
}

}  // namespace engine

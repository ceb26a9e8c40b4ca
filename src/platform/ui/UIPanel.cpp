/*
 * Scrolls a panel's content under a clip window and works out what that window covers. A drag goes
 * from DragScreen, which turns screen points into the parent's units, through Drag, which turns
 * those into the panel's units, to MoveContent, which limits the move and applies it. EndDrag
 * snaps through MoveContent as well, so a snap obeys the same limits as a drag.
 */
#include "platform/ui/UIPanel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISystem.h"

namespace engine {

// With centre (0, 0), size 1280 by 720 and offset (100, 0), the region runs from -540 to 740 in x
// and from -360 to 360 in y.
UIRect UIPanel::clipRect() const {
    Vector2 c = clipCenter + clipOffset_;
    return {c.x - clipSize.x * 0.5f, c.y - clipSize.y * 0.5f, c.x + clipSize.x * 0.5f,
            c.y + clipSize.y * 0.5f};
}

bool UIPanel::ClipContains(const Vector3& world) const {
    if (clipping == UIClipping::None) return true;
    // Brought into the panel's own units, where the region is defined; the depth is ignored.
    Vector3 p = transform().InverseTransformPoint(world);
    return clipRect().Contains({p.x, p.y});
}

UIRect UIPanel::ContentBounds() const {
    std::vector<UIWidget*> widgets;
    gameObject().GetComponentsInChildren(widgets);
    // Starts inside out, so the first corner replaces all four sides.
    UIRect out{1e30f, 1e30f, -1e30f, -1e30f};
    for (const UIWidget* w : widgets) {
        Vector3 corners[4];
        w->GetWorldCorners(corners);
        for (const Vector3& c : corners) {
            // Corners go through world space because a widget may sit under scaled or turned
            // objects; the result is the upright box around them.
            Vector3 p = transform().InverseTransformPoint(c);
            out.xMin = std::min(out.xMin, p.x);
            out.yMin = std::min(out.yMin, p.y);
            out.xMax = std::max(out.xMax, p.x);
            out.yMax = std::max(out.yMax, p.y);
        }
    }
    // Without widgets the inside-out start values would reach the caller.
    if (widgets.empty()) return {};
    return out;
}

namespace {

// The offset range that keeps the clip region inside the content on one
// axis; a content smaller than the region does not scroll at all.
float ClampAxis(float wanted, float current, float contentMin, float contentMax, float regionMin,
                float regionMax) {
    // Content from -640 to 1360 and a region from -640 to 640 give offsets from 0 to 720, so a
    // wanted 800 becomes 720. If the current offset is already 800, the upper limit is 800: a
    // wanted 900 gives 800, and 750 is accepted.
    float lo = contentMin - regionMin, hi = contentMax - regionMax;
    if (lo > hi) return current;
    // An offset the game set outside the range may only come back toward it.
    return std::clamp(wanted, std::min(lo, current), std::max(hi, current));
}

}  // namespace

void UIPanel::MoveContent(Vector2 localDelta) {
    // UIScroll::None passes both tests and would move freely, so callers must turn it away first,
    // as Drag and EndDrag do.
    if (scroll == UIScroll::Horizontal) localDelta.y = 0;
    if (scroll == UIScroll::Vertical) localDelta.x = 0;
    // The offset runs against the content: moving the content right by 10 lowers the x offset by
    // 10.
    Vector2 wanted = clipOffset_ - localDelta;
    if (restrictWithinBounds) {
        UIRect content = ContentBounds();
        UIRect region = clipRect();
        Vector2 base = clipOffset_;
        // The region is passed as it would be at offset 0, because ClampAxis works out the offset
        // itself.
        wanted.x = ClampAxis(wanted.x, base.x, content.xMin, content.xMax, region.xMin - base.x,
                             region.xMax - base.x);
        wanted.y = ClampAxis(wanted.y, base.y, content.yMin, content.yMax, region.yMin - base.y,
                             region.yMax - base.y);
    }
    // Taken after the clamp, so the panel moves by what was allowed and not by what was asked.
    Vector2 moved = clipOffset_ - wanted;
    clipOffset_ = wanted;
    Vector3 s = transform().localScale();
    Vector3 p = transform().localPosition();
    // The scale turns panel units into the parent's: at scale 2, a move of 10 shifts the panel by
    // 20. Offset and position must change together, or the window would drift on screen.
    transform().SetLocalPosition({p.x + moved.x * s.x, p.y + moved.y * s.y, p.z});
}

void UIPanel::Drag(const Vector2& delta) {
    if (scroll == UIScroll::None) return;
    Vector3 s = transform().localScale();
    // At scale 0.5 a delta of 10 is 20 panel units. An axis with scale 0 does not move, which
    // avoids dividing by zero.
    MoveContent({s.x != 0 ? delta.x / s.x : 0, s.y != 0 ? delta.y / s.y : 0});
}

void UIPanel::DragScreen(const Vector2& from, const Vector2& to) {
    const UIRoot* r = gameObject().GetComponentInParent<UIRoot>();
    const Camera* cam = r ? r->camera() : nullptr;
    if (!cam) return;
    // Both points on the panel's plane, in its parent's units.
    Vector3 a, b;
    if (!IntersectScreenPoint(*cam, transform(), from, a) ||
        !IntersectScreenPoint(*cam, transform(), to, b))
        return;
    const Transform* parent = transform().parent();
    // Without a parent, world units already are the units Drag expects.
    if (parent) {
        a = parent->InverseTransformPoint(a);
        b = parent->InverseTransformPoint(b);
    }
    Drag({b.x - a.x, b.y - a.y});
}

void UIPanel::EndDrag() {
    if (snapSpacing <= 0 || scroll == UIScroll::None) return;
    // With a spacing of 100, an offset of 260 rounds to 300.
    Vector2 target{std::round(clipOffset_.x / snapSpacing) * snapSpacing,
                   std::round(clipOffset_.y / snapSpacing) * snapSpacing};
    // MoveContent subtracts its delta from the offset: 260 - (260 - 300) gives 300. The content's
    // bounds still win over the multiple.
    MoveContent(clipOffset_ - target);
}

HOLDOUT_COMPONENT(UIPanel) {
    t.base<Behaviour>();
    t.field("depth", &UIPanel::depth);
    t.field("clipping", &UIPanel::clipping);
    t.field("clipCenter", &UIPanel::clipCenter);
    t.field("clipSize", &UIPanel::clipSize);
    t.field("clipSoftness", &UIPanel::clipSoftness);
    t.field("scroll", &UIPanel::scroll);
    t.field("restrictWithinBounds", &UIPanel::restrictWithinBounds);
    t.field("snapSpacing", &UIPanel::snapSpacing);
    // Setting the offset this way moves only the clip window; the panel's position stays as it is.
    t.property("clipOffset", &UIPanel::clipOffset, &UIPanel::SetClipOffset);
    t.method("EndDrag", &UIPanel::EndDrag);
}

}  // namespace engine

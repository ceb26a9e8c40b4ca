/*
 * Works out where a widget lies and keeps it listed with the UI system while it is enabled.
 * Geometry starts from localRect, which places the rectangle around the pivot; GetWorldCorners
 * carries it through the transform, and both the root-space bounds and the hit test are measured
 * on those corners. ApplyAnchor works the other way, from the root's visible area to a world
 * position. The destructor repeats the removal done on disable.
 */
#include "platform/ui/UIWidget.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISystem.h"

namespace engine {

Vector2 PivotFraction(UIPivot pivot) {
    switch (pivot) {
        case UIPivot::TopLeft:
            return {0, 1};
        case UIPivot::Top:
            return {0.5f, 1};
        case UIPivot::TopRight:
            return {1, 1};
        case UIPivot::Left:
            return {0, 0.5f};
        case UIPivot::Center:
            return {0.5f, 0.5f};
        case UIPivot::Right:
            return {1, 0.5f};
        case UIPivot::BottomLeft:
            return {0, 0};
        case UIPivot::Bottom:
            return {0.5f, 0};
        case UIPivot::BottomRight:
            return {1, 0};
    }
    // Reached only by a value outside the enum, which is then treated as the centre.
    return {0.5f, 0.5f};
}

UIRect UIWidget::localRect() const {
    Vector2 f = PivotFraction(pivot);
    // A 100 x 40 widget with a TopLeft pivot has the fraction (0, 1), so it spans x from 0 to 100
    // and y from -40 to 0.
    float x = -f.x * width, y = -f.y * height;
    return {x, y, x + width, y + height};
}

void UIWidget::GetWorldCorners(Vector3 out[4]) const {
    UIRect r = localRect();
    const Transform& t = transform();
    out[0] = t.TransformPoint({r.xMin, r.yMin, 0});
    out[1] = t.TransformPoint({r.xMin, r.yMax, 0});
    out[2] = t.TransformPoint({r.xMax, r.yMax, 0});
    out[3] = t.TransformPoint({r.xMax, r.yMin, 0});
}

UIRect UIWidget::rootRect() const {
    Vector3 corners[4];
    GetWorldCorners(corners);
    const UIRoot* r = root();
    // The bounds start inside out so that the first corner replaces all four. A rotated widget
    // gets the box that encloses it, and without a root the result is in world units.
    UIRect out{1e30f, 1e30f, -1e30f, -1e30f};
    for (const Vector3& w : corners) {
        Vector3 p = r ? r->transform().InverseTransformPoint(w) : w;
        out.xMin = std::min(out.xMin, p.x);
        out.yMin = std::min(out.yMin, p.y);
        out.xMax = std::max(out.xMax, p.x);
        out.yMax = std::max(out.yMax, p.y);
    }
    return out;
}

UIRoot* UIWidget::root() const {
    return gameObject().GetComponentInParent<UIRoot>();
}
UIPanel* UIWidget::panel() const {
    return gameObject().GetComponentInParent<UIPanel>();
}

int UIWidget::panelDepth() const {
    const UIPanel* p = panel();
    return p ? p->depth : 0;
}

bool UIWidget::Contains(const Vector2& screen) const {
    const UIRoot* r = root();
    const Camera* cam = r ? r->camera() : nullptr;
    if (!cam) return false;
    // Measured against the world corners rather than through the inverse
    // transform: a widget scaled flat (z scale 0, as a magnified button is)
    // has no inverse, yet shows and must be hit where it shows.
    Vector3 c[4];
    GetWorldCorners(c);
    const Vector3 up = c[1] - c[0], across = c[3] - c[0];
    const Vector3 normal = glm::cross(across, up);
    // The normal's length is the parallelogram's area, so this limit on its square refuses areas
    // below 1e-6. It also keeps det, the same squared area, away from zero in the divisions below.
    if (glm::dot(normal, normal) < 1e-12f) return false;  // no area
    const Ray ray = cam->ScreenPointToRay(screen);
    const float facing = glm::dot(ray.direction, normal);
    if (std::abs(facing) < 1e-9f) return false;  // seen edge-on
    const Vector3 world =
        ray.origin + ray.direction * (glm::dot(c[0] - ray.origin, normal) / facing);
    // The hit in the corners' own frame (a sheared widget is a parallelogram).
    const Vector3 q = world - c[0];
    // Solves q = fx * across + fy * up from the dot products with both edges. With across (4, 0),
    // up (1, 2) and q (2.5, 1), det is 16 * 5 - 4 * 4 = 64 and both fractions come out as 32 / 64
    // = 0.5, the centre.
    const float aa = glm::dot(across, across), au = glm::dot(across, up), uu = glm::dot(up, up);
    const float qa = glm::dot(q, across), qu = glm::dot(q, up);
    const float det = aa * uu - au * au;
    const float fx = (qa * uu - qu * au) / det, fy = (qu * aa - qa * au) / det;
    if (fx < 0 || fx > 1 || fy < 0 || fy > 1) return false;
    // Every panel up the hierarchy is asked, not just the nearest, since nested clip regions all
    // cut the widget.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const UIPanel* p = t->gameObject().GetComponent<UIPanel>();
            p && !p->ClipContains(world))
            return false;
    return true;
}

void UIWidget::ApplyAnchor() {
    if (anchor == UIAnchor::None) return;
    UIRoot* r = root();
    if (!r) return;
    UIRect vis = r->visibleRect();
    // The anchor names share the pivot names after None.
    Vector2 f = PivotFraction(static_cast<UIPivot>(static_cast<int>(anchor) - 1));
    // The pivot lands on this point, not the widget's edge: with a visible area from -640 to 640,
    // a Right anchor and an x offset of -20 put the pivot at x = 620.
    Vector2 p{vis.xMin + f.x * vis.width() + anchorOffset.x,
              vis.yMin + f.y * vis.height() + anchorOffset.y};
    const Transform& rt = r->transform();
    // The depth is read in root space and written back unchanged, so anchoring moves the widget
    // only across the screen plane.
    float z = rt.InverseTransformPoint(transform().position()).z;
    transform().SetPosition(rt.TransformPoint({p.x, p.y, z}));
}

void UIWidget::OnEnable() {
    UISystem::Get().AddWidget(this);
    ApplyAnchor();
}

void UIWidget::OnDisable() {
    UISystem::Get().RemoveWidget(this);
}

UIWidget::~UIWidget() {
    // A widget may die without being switched off first (its engine going away).
    if (Engine::HasInstance())
        if (auto* ui = Engine::Get().FindSubsystem<UISystem>()) ui->RemoveWidget(this);
}

HOLDOUT_COMPONENT(UIWidget) {
    t.base<Behaviour>();
    t.field("width", &UIWidget::width);
    t.field("height", &UIWidget::height);
    t.field("pivot", &UIWidget::pivot);
    t.field("depth", &UIWidget::depth);
    t.field("raycastTarget", &UIWidget::raycastTarget);
    t.field("anchor", &UIWidget::anchor);
    t.field("anchorOffset", &UIWidget::anchorOffset);
    t.property("color", &UIWidget::color, &UIWidget::SetColor);
    t.method("SetAlpha", &UIWidget::SetAlpha);
    t.method("alpha", &UIWidget::alpha);
    t.method("ApplyAnchor", &UIWidget::ApplyAnchor);
}

}  // namespace engine

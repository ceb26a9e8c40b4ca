/*
 * Scales the UI so that its virtual size fits the window, and converts between screen pixels and
 * UI units measured from the window's centre. pixelsPerUnit is the base for the visible rectangle,
 * both conversions and the layout. Awake registers the root and forces a first layout; after that,
 * an unforced UpdateLayout does its work only when one of its inputs has changed.
 */
#include "platform/ui/UIRoot.h"

#include <algorithm>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/UISystem.h"

namespace engine {

UIRoot::~UIRoot() {
    // Only a root that woke was added, and the engine or the UI system may be gone before it.
    if (registered_ && Engine::HasInstance())
        if (auto* ui = Engine::Get().FindSubsystem<UISystem>()) ui->RemoveRoot(this);
}

void UIRoot::Awake() {
    UISystem::Get().AddRoot(this);
    registered_ = true;
    UpdateLayout(true);
}

Camera* UIRoot::camera() const {
    if (Camera* c = uiCamera.get()) return c;
    return gameObject().GetComponentInChildren<Camera>(true);
}

float UIRoot::pixelsPerUnit() const {
    // A virtual size of 0 or less counts as 1, which keeps the division valid.
    float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, virtualWidth));
    float sy =
        static_cast<float>(Screen::height()) / static_cast<float>(std::max(1, virtualHeight));
    // The smaller ratio lets the whole virtual area fit: a 1920 by 1200 window with a virtual 1280
    // by 720 gives min(1.5, 1.67) = 1.5.
    return std::min(sx, sy);
}

UIRect UIRoot::visibleRect() const {
    float ppu = pixelsPerUnit();
    // The axis with room to spare shows more than the virtual size: that same window covers 1280
    // by 800 units.
    float w = static_cast<float>(Screen::width()) / ppu,
          h = static_cast<float>(Screen::height()) / ppu;
    return {-w * 0.5f, -h * 0.5f, w * 0.5f, h * 0.5f};
}

Vector2 UIRoot::ScreenToUI(const Vector2& screen) const {
    float ppu = pixelsPerUnit();
    return {(screen.x - static_cast<float>(Screen::width()) * 0.5f) / ppu,
            (screen.y - static_cast<float>(Screen::height()) * 0.5f) / ppu};
}

Vector2 UIRoot::UIToScreen(const Vector2& ui) const {
    float ppu = pixelsPerUnit();
    return {ui.x * ppu + static_cast<float>(Screen::width()) * 0.5f,
            ui.y * ppu + static_cast<float>(Screen::height()) * 0.5f};
}

void UIRoot::UpdateLayout(bool force) {
    const Camera* cam = camera();
    // Without an orthographic camera a half height of 1 is assumed, so the scale is still defined.
    float ortho = cam && cam->orthographic ? cam->orthographicSize : 1.0f;
    int w = Screen::width(), h = Screen::height();
    if (!force && w == lastWidth_ && h == lastHeight_ && ortho == lastOrthoSize_ &&
        virtualWidth == lastVirtualW_ && virtualHeight == lastVirtualH_)
        return;
    // These must match the inputs compared above; one left out here would make each later call lay
    // out again.
    lastWidth_ = w;
    lastHeight_ = h;
    lastOrthoSize_ = ortho;
    lastVirtualW_ = virtualWidth;
    lastVirtualH_ = virtualHeight;
    // The camera shows 2 * ortho world units over the window's height,
    // which is h / ppu UI units.
    float s = 2.0f * ortho * pixelsPerUnit() / static_cast<float>(h);
    transform().SetLocalScale({s, s, s});
    UISystem::Get().ApplyAnchors(*this);
}

HOLDOUT_COMPONENT(UIRoot) {
    t.base<Behaviour>();
    t.field("virtualWidth", &UIRoot::virtualWidth);
    t.field("virtualHeight", &UIRoot::virtualHeight);
    t.field("uiCamera", &UIRoot::uiCamera);
    t.method("pixelsPerUnit", &UIRoot::pixelsPerUnit);
}

}  // namespace engine

#include "platform/view/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UITexture.h"

namespace engine::view {

namespace {

gl::Rect ScreenRect(const UIRoot& root, const UIRect& r) {
    Vector2 a = root.UIToScreen({r.xMin, r.yMin});
    Vector2 b = root.UIToScreen({r.xMax, r.yMax});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Window pixels with the origin at the bottom-left: the units the roots map
// to and the pointer arrives in.
Matrix4 PixelProjection(int drawableW, int drawableH) {
    return glm::ortho(0.0f, static_cast<float>(drawableW), 0.0f, static_cast<float>(drawableH),
                      -1.0f, 1.0f);
}

// For a widget turned in its root's plane: its unturned rectangle in window
// pixels, centred where it shows, and the clockwise turn on screen.
bool Turned(const UIWidget& widget, const UIRoot& root, gl::Rect& rect, float& degrees) {
    Vector3 corners[4];
    widget.GetWorldCorners(corners);
    const Matrix4& toRoot = root.transform().worldToLocalMatrix();
    Vector2 c[4];
    for (int i = 0; i < 4; ++i) {
        Vector4 p = toRoot * Vector4(corners[i], 1);
        c[i] = root.UIToScreen({p.x, p.y});
    }
    // Corners: bottom-left, top-left, top-right, bottom-right.
    const Vector2 along = c[3] - c[0], up = c[1] - c[0];
    const float angle = std::atan2(along.y, along.x);
    if (std::abs(angle) < 1e-3f) return false;
    const Vector2 centre = (c[1] + c[3]) * 0.5f;
    const float w = glm::length(along), h = glm::length(up);
    rect = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    degrees = -angle * math::kRad2Deg;
    return true;
}

}  // namespace

Result<std::unique_ptr<UiDrawer>> UiDrawer::Create(gl::GlApiKind api) {
    std::unique_ptr<UiDrawer> d(new UiDrawer());
    auto batch = gl::SpriteBatch::Create(api);
    if (!batch) return MakeError(batch.error());
    d->batch_ = std::move(*batch);
    return d;
}

int UiDrawer::Draw(ViewTextures& textures, int drawableW, int drawableH) {
    UISystem* ui = Engine::Get().FindSubsystem<UISystem>();
    if (!ui) return 0;
    ui->CollectDrawList(widgets_);
    if (widgets_.empty()) return 0;
    batch_->Begin(PixelProjection(drawableW, drawableH), drawableW, drawableH);
    int drawn = 0;
    for (const UIWidget* w : widgets_) {
        const UIRoot* root = w->root();
        if (!root || !root->camera() || w->color().a <= 0) continue;
        DrawWidget(*w, *root, textures);
        ++drawn;
    }
    if (clipPanel_) batch_->PopClip();
    clipPanel_ = nullptr;
    batch_->End();
    return drawn;
}

void UiDrawer::DrawSticks(ViewTextures& textures, const std::vector<StickPicture>& sticks,
                          int drawableW, int drawableH) {
    if (sticks.empty()) return;
    const gl::Texture* ring = textures.Sprite("Stick_Base");
    const gl::Texture* knob = textures.Sprite("Stick_Knob");
    batch_->Begin(PixelProjection(drawableW, drawableH), drawableW, drawableH);
    for (const StickPicture& s : sticks) {
        const float r = s.radius, k = s.radius * 0.45f;
        batch_->Draw({s.centre.x - r, s.centre.y - r, 2 * r, 2 * r}, Color(1, 1, 1, 0.75f), ring);
        batch_->Draw({s.knob.x - k, s.knob.y - k, 2 * k, 2 * k}, Color(1, 1, 1, 0.9f), knob);
    }
    batch_->End();
}

void UiDrawer::DrawWidget(const UIWidget& widget, const UIRoot& root, ViewTextures& textures) {
    const UIPanel* panel = widget.panel();
    if (panel && panel->clipping != UIClipping::Clip) panel = nullptr;
    // Widgets of one panel come together in the draw list, so the clip
    // changes only between panels.
    if (panel != clipPanel_) {
        if (clipPanel_) batch_->PopClip();
        if (panel) batch_->PushClip(ClipOf(*panel, root));
        clipPanel_ = panel;
    }
    gl::Rect rect = ScreenRect(root, widget.rootRect());
    float degrees = 0;
    if (!dynamic_cast<const UILabel*>(&widget) && Turned(widget, root, rect, degrees)) {
        // A turned picture (a direction arrow) is drawn whole, uncropped.
        const gl::Texture* t = nullptr;
        if (auto* sprite = dynamic_cast<const UISprite*>(&widget))
            t = textures.Sprite(sprite->spriteName());
        else if (auto* tex = dynamic_cast<const UITexture*>(&widget))
            t = textures.Get(tex->mainTexture());
        if (t) batch_->DrawRotated(rect, degrees, widget.color(), t);
        return;
    }
    if (auto* label = dynamic_cast<const UILabel*>(&widget)) {
        DrawLabel(*label, rect, root.pixelsPerUnit());
    } else if (auto* sprite = dynamic_cast<const UISprite*>(&widget)) {
        DrawSprite(*sprite, rect, textures.Sprite(sprite->spriteName()));
    } else if (auto* tex = dynamic_cast<const UITexture*>(&widget)) {
        const gl::Texture* t = textures.Get(tex->mainTexture());
        if (!t) return;
        batch_->Draw(rect, widget.color(), t,
                     {tex->uvOffset.x, tex->uvOffset.y, tex->uvScale.x, tex->uvScale.y});
    }
}

void UiDrawer::DrawLabel(const UILabel& label, const gl::Rect& rect, float pixelsPerUnit) {
    if (label.text().empty()) return;
    const gl::Font* font = fonts_.Get(static_cast<float>(label.fontSize) * pixelsPerUnit);
    if (!font) return;
    Vector2 size = font->Measure(label.text());
    float x = rect.x;
    if (label.alignment == UITextAlignment::Center) x = rect.x + (rect.w - size.x) * 0.5f;
    if (label.alignment == UITextAlignment::Right) x = rect.x + rect.w - size.x;
    // Centred vertically in the box; y points up, so the top is the larger y.
    float top = rect.y + (rect.h + size.y) * 0.5f;
    batch_->DrawText(*font, label.text(), {std::round(x), std::round(top)}, label.color());
}

void UiDrawer::DrawSprite(const UISprite& sprite, const gl::Rect& rect, const gl::Texture* tex) {
    if (!tex) return;
    float fill = sprite.fillAmount();
    if (fill <= 0) return;
    if (fill < 1 && sprite.fillDirection == UIFillDirection::Radial360) {
        // Cooldowns and timers: a slice swept clockwise from the top, the
        // other way round when inverted.
        batch_->DrawRadial(rect, fill, !sprite.invertFill, sprite.color(), tex);
        return;
    }
    gl::Rect r = rect, uv{0, 0, 1, 1};
    if (fill < 1 && sprite.fillDirection == UIFillDirection::Horizontal) {
        r.w *= fill;
        uv.w = fill;
        if (sprite.invertFill) {
            r.x = rect.x + rect.w - r.w;
            uv.x = 1 - fill;
        }
    } else if (fill < 1 && sprite.fillDirection == UIFillDirection::Vertical) {
        // Fills from the bottom; uv rows run from the top of the picture.
        r.h *= fill;
        uv.y = 1 - fill;
        uv.h = fill;
        if (sprite.invertFill) {
            r.y = rect.y + rect.h - r.h;
            uv.y = 0;
        }
    }
    if (sprite.spriteType == UISpriteType::Sliced && fill >= 1 && tex->height() > 0) {
        // The generated pictures keep their rounded corners in the outer
        // quarter; scaling by height keeps them round on wide buttons.
        Vector4 border(tex->width() * 0.25f, tex->height() * 0.25f, tex->width() * 0.25f,
                       tex->height() * 0.25f);
        float scale = std::min(1.0f, rect.h / static_cast<float>(tex->height()));
        batch_->DrawNineSlice(r, *tex, border, sprite.color(), scale);
        return;
    }
    batch_->Draw(r, sprite.color(), tex, uv);
}

gl::Rect UiDrawer::ClipOf(const UIPanel& panel, const UIRoot& root) const {
    UIRect c = panel.clipRect();
    Matrix4 toRoot = root.transform().worldToLocalMatrix() * panel.transform().localToWorldMatrix();
    Vector4 a = toRoot * Vector4(c.xMin, c.yMin, 0, 1);
    Vector4 b = toRoot * Vector4(c.xMax, c.yMax, 0, 1);
    UIRect inRoot{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return ScreenRect(root, inRoot);
}

}  // namespace engine::view

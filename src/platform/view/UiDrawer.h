#pragma once
// Draws the UI: every widget of the UI system's draw list, back to front,
// placed through its root's screen mapping so the picture lines up with
// the pointer's hit tests. Sprites show their generated pictures (buttons
// show their state through their target sprite, progress bars through
// their fill: cropped along it, or a slice swept round the centre for a
// radial one), textures their picture, labels their text in the UI font;
// panels that clip cut their widgets to their region. A picture turned in
// its root's plane (a direction arrow) is drawn turned, whole. Needs a current
// context; main thread only.
#include <memory>
#include <vector>

#include "platform/core/Result.h"
#include "platform/render/gl/FontLibrary.h"
#include "platform/render/gl/SpriteBatch.h"
#include "platform/view/ViewTextures.h"

namespace engine {
class UILabel;
class UIPanel;
class UIRoot;
class UISprite;
class UIWidget;
}  // namespace engine

namespace engine::view {

// A touch stick held by a finger: its ring's centre, the knob under the
// finger and the ring's radius, in window pixels from the bottom-left.
struct StickPicture {
    Vector2 centre{0, 0}, knob{0, 0};
    float radius = 0;
};

class UiDrawer {
  public:
    static Result<std::unique_ptr<UiDrawer>> Create(gl::GlApiKind api);

    // Returns the number of widgets drawn.
    int Draw(ViewTextures& textures, int drawableW, int drawableH);
    // The touch sticks over everything (the generated stick pictures).
    void DrawSticks(ViewTextures& textures, const std::vector<StickPicture>& sticks, int drawableW,
                    int drawableH);

  private:
    UiDrawer() = default;
    void DrawWidget(const UIWidget& widget, const UIRoot& root, ViewTextures& textures);
    void DrawLabel(const UILabel& label, const gl::Rect& rect, float pixelsPerUnit);
    void DrawSprite(const UISprite& sprite, const gl::Rect& rect, const gl::Texture* tex);
    // The panel's clip region in window pixels (bottom-left origin).
    gl::Rect ClipOf(const UIPanel& panel, const UIRoot& root) const;

    std::unique_ptr<gl::SpriteBatch> batch_;
    gl::FontLibrary fonts_;
    std::vector<UIWidget*> widgets_;
    const UIPanel* clipPanel_ = nullptr;
};

}  // namespace engine::view

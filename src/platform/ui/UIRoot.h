#pragma once
// The top of a UI: a virtual screen of virtualWidth x virtualHeight UI
// units drawn by its own (orthographic) camera, scaled to fit the window.
//
// The whole virtual screen always fits: with a window of another shape the
// visible area grows along the longer side (a 4:3 window shows 1280x960
// units). The root's transform scale maps UI units to the camera's world
// units, so that the UI camera's screen-to-world lands on the widgets' own
// world positions; the camera is expected at the root's origin, looking
// along +z. Layout follows the window each frame (before the game's
// frame) and at once when the root wakes.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIWidget.h"

namespace engine {

class Camera;

class UIRoot : public Behaviour {
  public:
    int virtualWidth = 1280;
    int virtualHeight = 720;
    // The UI camera; when empty, the first camera on or below the root.
    Ref<Camera> uiCamera;

    ~UIRoot() override;

    Camera* camera() const;
    // Window pixels per UI unit.
    float pixelsPerUnit() const;
    // The visible area in the root's UI units, centred on its origin.
    UIRect visibleRect() const;
    // Window pixels (bottom-left origin) to the root's UI units and back.
    Vector2 ScreenToUI(const Vector2& screen) const;
    Vector2 UIToScreen(const Vector2& ui) const;

    // Rescales the root and re-anchors its widgets when the window, the
    // virtual size or the camera changed.
    void UpdateLayout(bool force = false);

    void Awake() override;

  private:
    int lastWidth_ = 0, lastHeight_ = 0, lastVirtualW_ = 0, lastVirtualH_ = 0;
    float lastOrthoSize_ = 0;
    bool registered_ = false;
};

}  // namespace engine

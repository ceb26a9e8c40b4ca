#pragma once
// Draws the current engine's scene into the window's back buffer: the
// world as each camera sees it (meshes, lights, fog, particles, lines,
// world sprites; every switched-on camera that is not a UI root's, by
// depth), then every UI root's widgets on top. It only reads the
// scene; nothing in the game depends on it, so headless runs simply never
// make one. Needs the window's context current for every call and at
// destruction; main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Result.h"
#include "platform/nav/NavDebugView.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/DrawList.h"
#include "platform/render/gl/Mesh.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/Window.h"
#include "platform/view/UiDrawer.h"
#include "platform/view/ViewTextures.h"

namespace engine {
class Camera;
class Component;
class GameObject;
class Transform;
}  // namespace engine

namespace engine::view {

struct SceneDrawStats {
    int meshes = 0, billboards = 0, lines = 0, widgets = 0;
    bool hadCamera = false;
    // Walking the scene into draw lists, before any GL call (seconds).
    double gatherSeconds = 0;
};

class SceneDrawer {
  public:
    // Compiles the shaders and uploads the primitive meshes; fails with the
    // driver's message.
    static Result<std::unique_ptr<SceneDrawer>> Create(gl::GlApiKind api);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // One frame over the whole back buffer of drawableW x drawableH pixels.
    // Without a world camera the world part is a plain clear: in the
    // background colour of the UI camera that clears first (by depth), or dark.
    void Draw(int drawableW, int drawableH);
    // The touch sticks, over the frame just drawn.
    void DrawSticks(const std::vector<StickPicture>& sticks, int drawableW, int drawableH) {
        ui_->DrawSticks(textures_, sticks, drawableW, drawableH);
    }
    const SceneDrawStats& lastStats() const { return stats_; }
    const gl::SceneRenderStats& worldStats() const { return renderer_->lastStats(); }

    // The navigation grids (blocked cells in red) and the units' paths over
    // the world, for the debug overlay.
    void SetNavigationShown(bool on) { navigationShown_ = on; }
    bool navigationShown() const { return navigationShown_; }

  private:
    SceneDrawer() = default;
    void Gather(const Camera& camera);
    void GatherObject(GameObject& object, std::uint32_t cullingMask);
    // The primitive in as many slices as its size on screen needs.
    const gl::Mesh* MeshFor(PrimitiveMesh mesh, const Matrix4& world) const;
    // What the drawer makes of a component, by its type: found once per
    // type, since the walk meets every component of the scene every frame.
    enum class Kind : std::uint8_t { None, Mesh, Particles, Line, Sprite, Light, Fog, Camera };
    Kind KindOf(const Component& c);
    void GatherLight(const Component& c, Kind kind, const Transform& at);
    void GatherNavigation();
    void FindCameras();
    gl::SceneView MakeView(const Camera& camera, int drawableW, int drawableH) const;

    std::unique_ptr<gl::SceneRenderer> renderer_;
    std::unique_ptr<UiDrawer> ui_;
    // Each primitive at every level of detail, finest first; the box and
    // the plane have only one.
    std::unique_ptr<gl::Mesh> primitives_[6][3];
    std::unique_ptr<gl::Mesh> quad_;
    ViewTextures textures_;
    gl::DrawList list_;
    gl::SceneLighting lighting_;
    // For the camera being gathered: its view-projection, and the pixels of
    // its viewport's height that one world unit at clip depth 1 covers.
    Matrix4 viewProj_{1};
    float pixelsAtUnitDepth_ = 0;
    bool haveSun_ = false, haveFog_ = false;
    bool navigationShown_ = false;
    NavDebugView nav_;
    std::vector<Vector3> points_;
    std::vector<const Camera*> worldCameras_;
    const Camera* clearingUiCamera_ = nullptr;
    std::vector<std::optional<Kind>> kinds_;  // by the component's kind()
    SceneDrawStats stats_;
    int frames_ = 0;
};

}  // namespace engine::view

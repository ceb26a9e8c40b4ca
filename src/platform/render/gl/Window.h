#pragma once
// The desktop window and its OpenGL context. One window per process; it owns
// SDL's video subsystem while it lives. The app pumps SDL events and hands
// each to HandleEvent so the window can follow resizes and close requests.
#include <memory>
#include <string>

#include "platform/core/Result.h"

struct SDL_Window;
union SDL_Event;

namespace engine::gl {

// Which GL the context is: desktop 3.3 core, or ES 3.0 (phones). Shaders are
// written once in the common subset; ShaderDialect picks their prelude.
enum class GlApiKind { Desktop33, Es30 };

struct WindowDesc {
    std::string title = "Holdout";
    int width = 1280;  // window size in screen coordinates (not pixels on high-DPI)
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;  // borderless desktop-sized
    bool vsync = true;
    bool hidden = false;  // for tools that only render off screen
    int msaaSamples = 4;  // 0 turns multisampling off; dropped when unavailable
    GlApiKind api = GlApiKind::Desktop33;
};

class Window {
  public:
    // Opens the window and makes its context current. Fails (with SDL's
    // reason) when there is no display or no suitable GL.
    static Result<std::unique_ptr<Window>> Create(const WindowDesc& desc);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size of the back buffer in pixels: what the viewport and screenshots use.
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    // Size in screen coordinates: what mouse events are in.
    int width() const { return width_; }
    int height() const { return height_; }

    bool fullscreen() const { return fullscreen_; }
    // Borderless at the desktop's size; switching back restores the size
    // the window had. The new sizes arrive through HandleEvent.
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }

    // Adaptive vsync when the driver has it, else plain; false when neither.
    bool SetVsync(bool on);

    // Follows resizes and close requests; returns true when the event was
    // about this window.
    bool HandleEvent(const SDL_Event& event);
    bool closeRequested() const { return closeRequested_; }

    GlApiKind api() const { return api_; }
    // What the driver calls itself, for the debug overlay and logs: the GL
    // version string and the renderer (a software rasteriser shows here).
    const std::string& glVersion() const { return glVersion_; }
    const std::string& glRenderer() const { return glRenderer_; }
    // Makes this window's context the current one (after another window's
    // was, in tools and tests that open two).
    void MakeCurrent();
    void SwapBuffers();
    SDL_Window* sdlWindow() const { return window_; }

  private:
    Window() = default;
    void RefreshSizes();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    int width_ = 0, height_ = 0;
    int drawableW_ = 0, drawableH_ = 0;
    int windowedW_ = 0, windowedH_ = 0;  // the size to return to from fullscreen
    bool fullscreen_ = false;
    bool closeRequested_ = false;
    GlApiKind api_ = GlApiKind::Desktop33;
    std::string glVersion_, glRenderer_;
};

}  // namespace engine::gl

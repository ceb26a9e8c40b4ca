/*
 * Opens an SDL window with a GL context and caches what SDL reports about it. Creation goes from
 * video subsystem to window to context, in at most two attempts, and the destructor takes the
 * three down in reverse. The window and back-buffer sizes are written only by RefreshSizes, which
 * runs after creation, after a fullscreen switch and on size events, so the getters never ask SDL.
 */
#include "platform/render/gl/Window.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GpuStats.h"

namespace engine::gl {

namespace {

// SDL picks the window's pixel format from these attributes, so they must be set before
// SDL_CreateWindow, not just before the context is made.
void RequestContext(GlApiKind api, int samples) {
    // The attributes are global to SDL; without the reset, values set for another window would
    // carry over.
    SDL_GL_ResetAttributes();
    if (api == GlApiKind::Es30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        // macOS gives a 3.3 core context only when it is forward compatible.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

Uint32 WindowFlags(const WindowDesc& desc) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    return flags;
}

}  // namespace

Result<std::unique_ptr<Window>> Window::Create(const WindowDesc& desc) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return MakeError(std::string("no video: ") + SDL_GetError());
    }
    // A failed init returns before a Window exists, so the destructor's SDL_QuitSubSystem runs
    // only for an init that succeeded.
    std::unique_ptr<Window> w(new Window());
    w->api_ = desc.api;
    // Multisampling is a nicety: a driver without it still gets a window.
    for (int samples : {desc.msaaSamples, 0}) {
        // With msaaSamples at 4 the passes ask for 4, then 0. With 0 the first pass is also the
        // last, whatever its result.
        RequestContext(desc.api, samples);
        w->window_ =
            SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             desc.width, desc.height, WindowFlags(desc));
        if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_ || samples == 0) break;
        // The pixel format is fixed when the window is created, so trying without multisampling
        // needs a new window.
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) {
        // The destructor releases the video subsystem taken above.
        return MakeError(std::string("no OpenGL context: ") + SDL_GetError());
    }
    // The swap interval and glGetString both act on the current context, so this comes before
    // them.
    SDL_GL_MakeCurrent(w->window_, w->context_);
    w->fullscreen_ = desc.fullscreen;
    w->SetVsync(desc.vsync);
    w->RefreshSizes();
    auto text = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "");
    };
    w->glVersion_ = text(GL_VERSION);
    w->glRenderer_ = text(GL_RENDERER);
    Log::Info("GL ", w->glVersion_, " on ", w->glRenderer_);
    GpuStats::CheckErrors("window creation");
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    // Saved before the switch, because afterwards SDL reports the fullscreen size.
    if (on) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warn("fullscreen switch refused: ", SDL_GetError());
        return;
    }
    // Without a window manager nothing restores the windowed size for us.
    if (!on && windowedW_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
    fullscreen_ = on;
    RefreshSizes();
}

bool Window::SetVsync(bool on) {
    if (!on) return SDL_GL_SetSwapInterval(0) == 0;
    // SDL returns 0 on success; interval -1 asks for adaptive vsync, and 1 is tried only if that
    // is refused.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

bool Window::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        closeRequested_ = true;
        return true;
    }
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_)) {
        return false;
    }
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT_RESIZED:
        // SDL sends SIZE_CHANGED for size changes made through its API too, while RESIZED covers
        // only outside ones.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            RefreshSizes();
            break;
        default:
            break;
    }
    return true;
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void Window::RefreshSizes() {
    SDL_GetWindowSize(window_, &width_, &height_);
    // On high-DPI screens the back buffer has more pixels than the window
    // has screen coordinates; the viewport must use the pixels.
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
}

}  // namespace engine::gl

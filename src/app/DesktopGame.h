#pragma once
// The game in a window: the desktop's side of a frame around the engine the
// caller made. It opens the window and the sound device, keeps the engine's
// screen size on the window's drawable size, hands device events to the
// input mapper (keyboard, mouse, pads, touch), draws the scene at the end
// of every tick (with the touch sticks while touch is in use) and shows it. It adds what a desktop
// player expects: F11 and Alt+Enter switch fullscreen, F12 saves a numbered
// screenshot, F3 cycles the debug overlay (figures, then figures and the
// navigation grids), and losing the window's focus in a level pauses the
// game as its pause button would. Sharing copies to the clipboard with a
// short notice; links open in the system's browser.
//
// One per process, on the main thread, while its engine lives.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/input/sdl/SdlInputMapper.h"
#include "platform/render/gl/Window.h"
#include "platform/view/DebugOverlay.h"
#include "platform/view/SceneDrawer.h"

union SDL_Event;

namespace app {

struct DesktopConfig {
    int width = 1280, height = 720;  // window size in screen coordinates
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // tests that only read the back buffer
    // Opens the sound device (the game runs silent without one).
    bool sound = true;
    // Where F12 puts its pictures.
    std::filesystem::path screenshotFolder;
};

class DesktopGame {
  public:
    // Needs a current engine. Fails with the reason when there is no display
    // or no suitable GL.
    static engine::Result<std::unique_ptr<DesktopGame>> Open(const DesktopConfig& config);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    // One frame: the engine's tick of `unscaledDelta` seconds (the window's
    // pending events first thing in it, drawing at its end), then the
    // picture shown.
    void Frame(double unscaledDelta);
    // The window was closed (or the system asked the program to end).
    bool closeRequested() const { return closeRequested_; }

    // Handles one device or window event as a frame would.
    void HandleEvent(const SDL_Event& event);

    // Saves the next drawn frame to `file` (PNG); the result is in
    // lastScreenshot() after that frame.
    void RequestScreenshot(const std::filesystem::path& file);
    // Off: frames run the game but draw nothing (tests fast-forward a fight).
    void SetDrawing(bool on) { drawing_ = on; }
    // The first screenshot-NNNN.png name not yet taken in the folder.
    static std::filesystem::path NextScreenshotName(const std::filesystem::path& folder);
    // The outcome of the last screenshot: its file, or why it failed.
    const engine::Result<std::filesystem::path>& lastScreenshot() const { return lastShot_; }

    // A short line at the bottom of the window for a few seconds.
    void ShowNotice(const std::string& text);
    const std::string& notice() const { return notice_; }

    // Opens the level's pause panel when there is a level running that can
    // pause; what losing the focus does. True when it asked for the panel.
    static bool PauseForFocusLoss();

    // 0: no overlay, 1: figures, 2: figures and navigation.
    int overlayMode() const { return overlayMode_; }
    void CycleOverlay();

    engine::gl::Window& window() { return *window_; }
    engine::SdlInputMapper& input() { return *input_; }
    const engine::view::SceneDrawer& drawer() const { return *drawer_; }
    const engine::view::FrameTimes& frameTimes() const { return times_; }

  private:
    DesktopGame() = default;
    void Draw();
    // The window's pending events and the controls' state, for this frame.
    void ReadDevices();
    bool HandleWindowKey(const SDL_Event& event);
    void FollowDrawableSize();
    void DrawTouchSticks();

    std::unique_ptr<engine::gl::Window> window_;
    std::unique_ptr<engine::view::SceneDrawer> drawer_;
    std::unique_ptr<engine::view::DebugOverlay> overlay_;
    std::unique_ptr<engine::SdlInputMapper> input_;
    std::filesystem::path screenshotFolder_;
    std::filesystem::path pendingShot_;
    engine::Result<std::filesystem::path> lastShot_ = engine::MakeError("no screenshot taken");
    std::string notice_;
    double noticeLeft_ = 0;
    int overlayMode_ = 0;
    int drawHook_ = 0, deviceHook_ = 0;
    bool closeRequested_ = false;
    bool drawing_ = true;
    int screenW_ = 0, screenH_ = 0;
    engine::view::FrameTimes times_;
    double drawSeconds_ = 0;
};

}  // namespace app

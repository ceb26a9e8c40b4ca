/*
 * Joins a window, scene drawer, debug overlay and input mapper to the engine's tick through two
 * hooks, so that Frame only has to tick and swap. Early in the tick one hook drains SDL's queue
 * through HandleEvent and updates the mapper; at its end the other draws into the back buffer and
 * saves a requested screenshot from it. The two halves share drawSeconds_: Frame zeroes it, Draw
 * adds to it inside the tick, and Frame then subtracts it to tell game logic from drawing.
 */
#include "app/DesktopGame.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "app/DesktopServices.h"
#include "app/InputRecorder.h"
#include "core/CommonData.h"
#include "menus/GameMenu.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/sdl/SdlAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GpuStats.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/services/Services.h"

namespace app {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kNoticeSeconds = 2.5;
// After the tick's other end-of-frame work, before routines waiting for the
// frame's end.
constexpr int kDrawOrder = 1000;
// Device events act first thing in the frame, at its time, where a headless
// run applies its script: a recorded window run then replays headless frame
// for frame, the same things traced at the same times.
constexpr int kDeviceOrder = -2000;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Mouse aim runs from the soldier toward the cursor; without a soldier on
// screen, from the screen's centre.
engine::Vector2 SoldierOnScreen() {
    engine::Camera* camera = engine::Camera::main();
    engine::GameObject* soldier = engine::GameObject::FindWithTag("Player");
    if (camera && soldier) {
        engine::Vector3 p = camera->WorldToScreenPoint(soldier->transform().position());
        // Only a point with positive z is used; otherwise the aim falls back to the centre, (640,
        // 360) on a 1280 by 720 screen.
        if (p.z > 0) return {p.x, p.y};
    }
    return {static_cast<float>(engine::Screen::width()) * 0.5f,
            static_cast<float>(engine::Screen::height()) * 0.5f};
}

}  // namespace

// A failed window, drawer or overlay returns its error and destroys the half-built game. The hooks
// are added after the last of these returns, so the engine never calls into a game that did not
// open. Missing sound is no failure: the backend is just not set.
engine::Result<std::unique_ptr<DesktopGame>> DesktopGame::Open(const DesktopConfig& config) {
    std::unique_ptr<DesktopGame> g(new DesktopGame());
    engine::gl::WindowDesc desc;
    desc.width = config.width;
    desc.height = config.height;
    desc.fullscreen = config.fullscreen;
    desc.vsync = config.vsync;
    desc.hidden = config.hidden;
    auto window = engine::gl::Window::Create(desc);
    if (!window) return engine::MakeError(window.error());
    g->window_ = std::move(*window);
    auto drawer = engine::view::SceneDrawer::Create(g->window_->api());
    if (!drawer) return engine::MakeError(drawer.error());
    g->drawer_ = std::move(*drawer);
    auto overlay = engine::view::DebugOverlay::Create(g->window_->api());
    if (!overlay) return engine::MakeError(overlay.error());
    g->overlay_ = std::move(*overlay);
    g->screenshotFolder_ = config.screenshotFolder;
    // The remembered size starts at 0 by 0, so this call already hands the real size to Screen,
    // before the first frame.
    g->FollowDrawableSize();
    g->input_ = std::make_unique<engine::SdlInputMapper>(engine::InputSystem::Get());
    g->input_->SetAimOrigin(SoldierOnScreen);
    if (config.sound) {
        if (auto audio = engine::SdlAudioBackend::Open())
            engine::Engine::Get().Subsystem<engine::AudioSystem>().SetBackend(std::move(audio));
    }

    DesktopGame* self = g.get();
    engine::Services::SetShareSheet(std::make_unique<ClipboardShareSheet>(
        [self](const std::string& text) { self->ShowNotice(text); }));
    engine::Services::SetLinkOpener(std::make_unique<SdlLinkOpener>());
    // The hooks capture the raw pointer. It still holds when the unique_ptr is moved to the
    // caller, because the object itself stays where it is.
    g->drawHook_ = engine::Engine::Get().AddHook(engine::HookPhase::EndOfFrame, kDrawOrder,
                                                 [self] { self->Draw(); });
    g->deviceHook_ = engine::Engine::Get().AddHook(engine::HookPhase::FrameBegin, kDeviceOrder,
                                                   [self] { self->ReadDevices(); });
    return g;
}

// Hooks point back at this object, so they are removed first, if there is still an engine to
// remove them from. An id of 0 means Open returned before adding that hook. window_ goes last,
// with the members, after the body has run.
DesktopGame::~DesktopGame() {
    if (engine::Engine::HasInstance())
        for (int hook : {drawHook_, deviceHook_})
            if (hook) engine::Engine::Get().RemoveHook(hook);
    input_.reset();
    // The GL objects go while the window's context still exists.
    overlay_.reset();
    drawer_.reset();
}

// Works in drawable pixels, which can outnumber window units: a 1280-wide window may have a
// 2560-wide drawable. Screen is told only when the size changes.
void DesktopGame::FollowDrawableSize() {
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    if (w == screenW_ && h == screenH_) return;
    screenW_ = w;
    screenH_ = h;
    engine::Screen::SetSize(w, h);
}

// The order matters: a resize among the events is picked up by the size check, and the mapper
// updates with this frame's events already in. Unscaled time keeps the controls moving at a time
// scale of zero.
void DesktopGame::ReadDevices() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    FollowDrawableSize();
    input_->Update(engine::Time::unscaledDeltaTime());
}

void DesktopGame::Frame(double unscaledDelta) {
    const Clock::time_point start = Clock::now();
    // Counted down before the tick, so a notice raised during the tick loses nothing until the
    // next frame. With frames of 0.5 s, its 2.5 s run out at the start of the fifth frame after
    // it.
    if (noticeLeft_ > 0) {
        noticeLeft_ -= unscaledDelta;
        if (noticeLeft_ <= 0) notice_.clear();
    }
    // Both resets must come before the tick, because drawing happens inside it.
    drawSeconds_ = 0;
    engine::gl::GpuStats::BeginFrame();
    const Clock::time_point tickStart = Clock::now();
    engine::Engine::Get().Tick(unscaledDelta);
    const double tick = Seconds(Clock::now() - tickStart);
    window_->SwapBuffers();
    // A tick of 10 ms with 4 ms of drawing in it counts as 6 ms of logic.
    times_.logic = std::max(0.0, tick - drawSeconds_);
    // Swapping waits for the screen under vsync: that wait is not drawing.
    times_.draw = drawSeconds_;
    times_.frame = Seconds(Clock::now() - start);
}

// The window gets the event first, so its close request and size are current when read below. The
// mapper is given the size in window units, not drawable pixels. closeRequested_ is only ever set
// here, so a close stays requested.
void DesktopGame::HandleEvent(const SDL_Event& event) {
    window_->HandleEvent(event);
    if (event.type == SDL_QUIT || window_->closeRequested()) closeRequested_ = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        PauseForFocusLoss();
    if (HandleWindowKey(event)) return;
    input_->HandleEvent(event, window_->width(), window_->height());
}

// True means the key press is used up and the game does not see it. Repeats of a held key are
// swallowed too, but only the first press acts, or holding F11 would flip the window back and
// forth.
bool DesktopGame::HandleWindowKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) return false;
    const SDL_Keysym& key = event.key.keysym;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    if (key.sym == SDLK_F11 || (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER))) {
        if (!event.key.repeat) window_->ToggleFullscreen();
        return true;
    }
    if (key.sym == SDLK_F12) {
        if (!event.key.repeat) RequestScreenshot(NextScreenshotName(screenshotFolder_));
        return true;
    }
    if (key.sym == SDLK_F3) {
        if (!event.key.repeat) CycleOverlay();
        return true;
    }
    return false;
}

void DesktopGame::CycleOverlay() {
    overlayMode_ = (overlayMode_ + 1) % 3;
    // Modes go 0, 1, 2 and back to 0, so the navigation grids are switched off again when the
    // overlay closes.
    drawer_->SetNavigationShown(overlayMode_ == 2);
}

// Layers go on in order: scene, sticks, notice, overlay. The screenshot is read last, so it holds
// them all, and before Frame swaps the buffers. With drawing off, a pending screenshot waits for
// the next frame that draws.
void DesktopGame::Draw() {
    if (!drawing_) return;
    const Clock::time_point start = Clock::now();
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    drawer_->Draw(w, h);
    if (input_->touchActive()) DrawTouchSticks();
    // Drawable pixels per window unit: 2560 over 1280 gives 2, so text keeps its size on a dense
    // display. A width of 0 would divide by zero, hence the fallback to 1.
    const float scale =
        window_->width() > 0 ? static_cast<float>(w) / static_cast<float>(window_->width()) : 1.0f;
    if (!notice_.empty()) overlay_->DrawNotice(notice_, w, h, scale);
    if (overlayMode_ > 0) {
        const engine::gl::GpuCounters& gpu = engine::gl::GpuStats::frame();
        const engine::view::SceneDrawStats& s = drawer_->lastStats();
        engine::view::OverlayCounts counts{gpu.drawCalls, gpu.instances, gpu.triangles,
                                           s.meshes,      s.billboards,  s.widgets};
        // The times shown are the previous frame's, since Frame stores new ones only after the
        // tick. The counts were copied before this call, so the overlay's own drawing is not among
        // them.
        overlay_->Draw(engine::view::OverlayText(times_, counts, window_->glRenderer(),
                                                 drawer_->navigationShown()),
                       w, h, scale);
    }
    engine::gl::GpuStats::CheckErrors("frame");
    if (!pendingShot_.empty()) {
        auto r = engine::gl::SaveScreenshot(pendingShot_.string(), w, h);
        if (r) {
            lastShot_ = pendingShot_;
            engine::Log::Info("screenshot saved to ", pendingShot_.string());
            // This frame's notice is already drawn, so the message first shows in the next frame
            // and stays out of the picture.
            ShowNotice("Screenshot saved");
        } else {
            lastShot_ = engine::MakeError(r.error());
            engine::Log::Warn("cannot save the screenshot: ", r.error());
        }
        // Cleared after a failure as well, or the save would be tried again every frame.
        pendingShot_.clear();
    }
    drawSeconds_ += Seconds(Clock::now() - start);
}

void DesktopGame::DrawTouchSticks() {
    std::vector<engine::view::StickPicture> sticks;
    for (engine::StickSide side : {engine::StickSide::Left, engine::StickSide::Right}) {
        engine::SdlInputMapper::TouchStickView v = input_->touchStick(side);
        if (v.held) sticks.push_back({v.centre, v.knob, v.radius});
    }
    drawer_->DrawSticks(sticks, window_->drawableWidth(), window_->drawableHeight());
}

// Holds a single request: a second one before the next drawn frame replaces the first.
void DesktopGame::RequestScreenshot(const fs::path& file) {
    pendingShot_ = file;
}

// Returns the first gap, not the number after the highest: with 0001 and 0003 present it gives
// 0002. Four digits are a minimum, so 10000 simply makes a longer name. A check that ends in an
// error counts as a free name instead of throwing.
fs::path DesktopGame::NextScreenshotName(const fs::path& folder) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "screenshot-%04d.png", n);
        fs::path p = folder / name;
        if (!fs::exists(p, ec)) return p;
    }
}

void DesktopGame::ShowNotice(const std::string& text) {
    notice_ = text;
    noticeLeft_ = kNoticeSeconds;
}

// Looks for the first live, enabled GameMenu in the active scene and returns right after calling
// it, so the object list is not walked further once the panel has opened. A scene without such a
// menu gives false.
bool DesktopGame::PauseForFocusLoss() {
    using game::CommonData;
    // Won, lost or already paused: the panels on screen stay as they are.
    if (CommonData::isGameEnd || CommonData::isGamePause) return false;
    engine::Engine& e = engine::Engine::Get();
    for (const auto& object : e.activeScene().objects()) {
        if (!object->activeInHierarchy() || object->destroying()) continue;
        auto* menu = object->GetComponent<game::GameMenu>();
        if (!menu || !menu->enabled()) continue;
        // Not a click, so the recorder is told: a replay pauses here too.
        InputRecorder::Call recorded(object->path(), "GameMenu", "PausePanel");
        menu->PausePanel();
        return true;
    }
    return false;
}

}  // namespace app

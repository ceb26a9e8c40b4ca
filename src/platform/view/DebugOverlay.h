#pragma once
// What the desktop draws over the game by itself: the F3 overlay (frames
// per second and where a frame's time goes, the game's logic against
// drawing, what the last frame drew and the GL driver, in a dark box in the
// top-left corner) and short notices near the bottom. Needs a current
// context; main thread only.
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/render/gl/FontLibrary.h"
#include "platform/render/gl/SpriteBatch.h"

namespace engine::view {

// Seconds, smoothed by the caller or not.
struct FrameTimes {
    double frame = 0;  // from one frame's start to the next's
    double logic = 0;  // the engine's tick
    double draw = 0;   // gathering and issuing the frame's drawing
};

struct OverlayCounts {
    long long drawCalls = 0, instances = 0, triangles = 0;
    int meshes = 0, billboards = 0, widgets = 0;
};

// The overlay's lines, also what tests read.
std::string OverlayText(const FrameTimes& times, const OverlayCounts& counts,
                        const std::string& driver, bool navigationShown);

class DebugOverlay {
  public:
    static Result<std::unique_ptr<DebugOverlay>> Create(gl::GlApiKind api);
    // `scale`: back-buffer pixels per window unit (2 on a high-DPI screen).
    void Draw(const std::string& text, int drawableW, int drawableH, float scale);
    // One line centred near the bottom edge.
    void DrawNotice(const std::string& text, int drawableW, int drawableH, float scale);

  private:
    DebugOverlay() = default;
    void Begin(int drawableW, int drawableH);
    std::unique_ptr<gl::SpriteBatch> batch_;
    gl::FontLibrary fonts_;
};

}  // namespace engine::view

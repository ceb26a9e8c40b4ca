/*
 * Formats frame timings and counters as text, and draws that text or a short notice in a
 * translucent box. Create hands out an overlay only once its sprite batch exists, so the drawing
 * methods use the batch without checking it. Both get their font first, then open the batch with a
 * projection in pixels, draw the box and the text over it, and close the batch.
 */
#include "platform/view/DebugOverlay.h"

#include <algorithm>
#include <cstdio>

namespace engine::view {

std::string OverlayText(const FrameTimes& t, const OverlayCounts& c, const std::string& driver,
                        bool navigationShown) {
    char buf[512];
    // Times are in seconds: a frame of 0.02 gives 50 fps, and 0.005 of drawing in it is a 25%
    // share. A frame time of zero shows 0 for both instead of dividing.
    const double fps = t.frame > 0 ? 1.0 / t.frame : 0;
    const double share = t.frame > 0 ? 100.0 * t.draw / t.frame : 0;
    // Output is cut at 511 characters plus the terminator, so a very long driver name costs the
    // end of the text, not memory. The arguments must keep the order and types of the format.
    std::snprintf(buf, sizeof buf,
                  "%.0f fps  %.2f ms a frame\n"
                  "logic %.2f ms  drawing %.2f ms (%.0f%%)\n"
                  "%lld draw calls  %lld objects  %lld triangles\n"
                  "%d meshes  %d particles  %d widgets\n"
                  "%s\n"
                  "%s",
                  fps, t.frame * 1000.0, t.logic * 1000.0, t.draw * 1000.0, share, c.drawCalls,
                  c.instances, c.triangles, c.meshes, c.billboards, c.widgets, driver.c_str(),
                  navigationShown ? "F3: hide navigation" : "F3: show navigation");
    return buf;
}

Result<std::unique_ptr<DebugOverlay>> DebugOverlay::Create(gl::GlApiKind api) {
    std::unique_ptr<DebugOverlay> o(new DebugOverlay());
    auto batch = gl::SpriteBatch::Create(api);
    if (!batch) return MakeError(batch.error());
    o->batch_ = std::move(*batch);
    return o;
}

void DebugOverlay::Begin(int drawableW, int drawableH) {
    // Pixels with the origin at the top-left, y down: text reads from the top.
    Matrix4 projection = glm::ortho(0.0f, static_cast<float>(drawableW),
                                    static_cast<float>(drawableH), 0.0f, -1.0f, 1.0f);
    batch_->Begin(projection, drawableW, drawableH);
}

void DebugOverlay::Draw(const std::string& text, int drawableW, int drawableH, float scale) {
    scale = std::max(1.0f, scale);
    const gl::Font* font = fonts_.Get(15 * scale);
    // Leaving before Begin means a missing font never leaves a batch open.
    if (!font) return;
    Begin(drawableW, drawableH);
    const float pad = 6 * scale;
    Vector2 size = font->Measure(text);
    // The box starts one pad in and the text two, leaving a margin of one pad all round: 6 and 12
    // pixels at scale 1.
    batch_->Draw({pad, pad, size.x + 2 * pad, size.y + 2 * pad}, Color(0, 0, 0, 0.6f));
    batch_->DrawText(*font, text, {2 * pad, 2 * pad}, Color(0.85f, 1.0f, 0.85f, 1.0f));
    batch_->End();
}

void DebugOverlay::DrawNotice(const std::string& text, int drawableW, int drawableH, float scale) {
    scale = std::max(1.0f, scale);
    const gl::Font* font = fonts_.Get(22 * scale);
    if (!font) return;
    Begin(drawableW, drawableH);
    const float pad = 10 * scale;
    Vector2 size = font->Measure(text);
    const float x = (static_cast<float>(drawableW) - size.x) * 0.5f;
    // At scale 1 the text ends 60 pixels above the bottom edge and its box 50.
    const float y = static_cast<float>(drawableH) - size.y - 6 * pad;
    batch_->Draw({x - pad, y - pad, size.x + 2 * pad, size.y + 2 * pad}, Color(0, 0, 0, 0.7f));
    batch_->DrawText(*font, text, {x, y}, Color::White());
    batch_->End();
}

}  // namespace engine::view

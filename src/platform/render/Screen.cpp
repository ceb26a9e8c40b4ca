/*
 * Reads and writes the one Screen held by the engine, clamping each stored dimension to at least
 * one pixel.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(int width, int height) {
    Screen& s = Engine::Get().Subsystem<Screen>();
    s.width_ = std::max(1, width);
    s.height_ = std::max(1, height);
}

int Screen::width() {
    return Engine::Get().Subsystem<Screen>().width_;
}
int Screen::height() {
    return Engine::Get().Subsystem<Screen>().height_;
}

}  // namespace engine

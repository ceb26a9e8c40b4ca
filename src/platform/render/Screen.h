#pragma once
// The size of the window's drawable area in pixels, as the cameras and the
// UI see it. Headless runs keep the default 1280x720; the desktop window
// sets it from the drawable size whenever it changes. One per engine.
#include "platform/core/Engine.h"

namespace engine {

class Screen final : public Subsystem {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    // Pixels; values below 1 are taken as 1.
    static void SetSize(int width, int height);
    static int width();
    static int height();

  private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
};

}  // namespace engine

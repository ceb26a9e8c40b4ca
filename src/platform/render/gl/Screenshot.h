#pragma once
// Reading what was drawn: call after drawing a frame and before swapping.
#include <string>

#include "platform/core/Result.h"
#include "platform/render/gl/StbLibs.h"

namespace engine::gl {

// The back buffer's pixels, rows top to bottom, alpha forced opaque.
Image ReadBackBuffer(int width, int height);
// The back buffer to a PNG file.
Result<void> SaveScreenshot(const std::string& path, int width, int height);

}  // namespace engine::gl

#include "platform/render/gl/Screenshot.h"

#include <algorithm>

#include "platform/render/gl/GlApi.h"

namespace engine::gl {

Image ReadBackBuffer(int width, int height) {
    Image img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL's rows start at the bottom; images start at the top.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y) {
        auto a = img.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row);
        auto b = img.rgba.begin() +
                 static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row);
        std::swap_ranges(a, a + static_cast<std::ptrdiff_t>(row), b);
    }
    // The window's alpha channel is whatever blending left; a screenshot is opaque.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

Result<void> SaveScreenshot(const std::string& path, int width, int height) {
    return SavePng(path, ReadBackBuffer(width, height));
}

}  // namespace engine::gl

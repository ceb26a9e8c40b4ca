/*
 * Builds the camera matrices and the mapping between a fixed-size virtual screen and the real back
 * buffer. Scale and Offset fit and centre the virtual screen, and the projections and point
 * conversions are all derived from Scale, so drawing and pointer positions agree.
 */
#include "platform/render/gl/ViewMath.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::gl {

// The view is the inverse of the camera's own placement: with the camera at (0, 0, -5) and
// unturned, the world origin lands at z = +5.
Matrix4 ViewMatrix(const Vector3& position, const Quaternion& rotation) {
    return glm::inverse(math::TRS(position, rotation, math::kOne));
}

// The left-handed forms map +z (our forward) to increasing depth without
// mirroring x, which is exactly the engine's "x right, y up, look along +z".
Matrix4 PerspectiveMatrix(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(fovYDegrees * math::kDeg2Rad, aspect, nearPlane, farPlane);
}

Matrix4 OrthographicMatrix(float halfHeight, float aspect, float nearPlane, float farPlane) {
    float hw = halfHeight * aspect;
    return glm::orthoLH_NO(-hw, hw, -halfHeight, halfHeight, nearPlane, farPlane);
}

float VirtualScreen::Scale(int drawableW, int drawableH) const {
    return std::min(static_cast<float>(drawableW) / size.x, static_cast<float>(drawableH) / size.y);
}

// Half of the space left over on each axis: (2000 - 1600) / 2 = 200 pixels at each side in that
// example, and 0 above and below.
Vector2 VirtualScreen::Offset(int drawableW, int drawableH) const {
    Vector2 px(static_cast<float>(drawableW), static_cast<float>(drawableH));
    return (px - size * Scale(drawableW, drawableH)) * 0.5f;
}

Matrix4 VirtualScreen::Projection(int drawableW, int drawableH) const {
    float s = Scale(drawableW, drawableH);
    Vector2 off = Offset(drawableW, drawableH);
    // The back buffer's edges in virtual pixels.
    float left = -off.x / s, top = -off.y / s;
    float right = left + static_cast<float>(drawableW) / s;
    float bottom = top + static_cast<float>(drawableH) / s;
    // Passing bottom before top makes y run down. The range covers the side bars too: in the
    // example x goes from -100 to 900.
    return glm::ortho(left, right, bottom, top, -1.0f, 1.0f);
}

// The origin is the middle of the back buffer and y runs up; the example gives x from -500 to 500
// and y from -300 to 300.
Matrix4 VirtualScreen::CenteredProjection(int drawableW, int drawableH) const {
    float s = Scale(drawableW, drawableH);
    float hw = static_cast<float>(drawableW) / s * 0.5f;
    float hh = static_cast<float>(drawableH) / s * 0.5f;
    return glm::ortho(-hw, hw, -hh, hh, -1.0f, 1.0f);
}

// Undoes ToPixels. A pixel in the bars gives a point outside 0..size, with no clamping.
Vector2 VirtualScreen::ToVirtual(const Vector2& pixel, int drawableW, int drawableH) const {
    return (pixel - Offset(drawableW, drawableH)) / Scale(drawableW, drawableH);
}

Vector2 VirtualScreen::ToPixels(const Vector2& point, int drawableW, int drawableH) const {
    return point * Scale(drawableW, drawableH) + Offset(drawableW, drawableH);
}

}  // namespace engine::gl

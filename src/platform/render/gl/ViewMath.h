#pragma once
// View and projection matrices for the engine's axes (x right, y up, z
// forward): a camera at rest looks along +z with +x to the right of the
// screen and +y up. Clip space is GL's (depth -1 at near, +1 at far).
#include "platform/math/Math.h"

namespace engine::gl {

// World to camera: the inverse of the camera's position and rotation (scale
// is not part of a view).
Matrix4 ViewMatrix(const Vector3& position, const Quaternion& rotation);

// Perspective with a vertical field of view in degrees, aspect = width / height.
Matrix4 PerspectiveMatrix(float fovYDegrees, float aspect, float nearPlane, float farPlane);

// Orthographic with `halfHeight` world units above and below the centre.
Matrix4 OrthographicMatrix(float halfHeight, float aspect, float nearPlane, float farPlane);

// The UI's virtual screen: a fixed-size canvas (1280 x 720 by default) in
// pixels with the origin at the top-left and y down, scaled uniformly to
// fit the back buffer and centred (bars where the aspect differs).
struct VirtualScreen {
    Vector2 size{1280, 720};

    // Back-buffer pixels per virtual pixel.
    float Scale(int drawableW, int drawableH) const;
    // Where the canvas's top-left corner lands, in back-buffer pixels from the top-left.
    Vector2 Offset(int drawableW, int drawableH) const;
    // Virtual pixels to clip space, covering the whole back buffer (so
    // things drawn past the canvas edge still show in the bars).
    Matrix4 Projection(int drawableW, int drawableH) const;
    // The same scale with the origin at the canvas's centre and y up (the
    // UI root's units): the canvas spans +-size / 2 and the back buffer's
    // edges lie further out where its aspect differs.
    Matrix4 CenteredProjection(int drawableW, int drawableH) const;
    // A point in back-buffer pixels (top-left origin) to virtual pixels.
    Vector2 ToVirtual(const Vector2& pixel, int drawableW, int drawableH) const;
    // A point in virtual pixels to back-buffer pixels (top-left origin).
    Vector2 ToPixels(const Vector2& point, int drawableW, int drawableH) const;
};

}  // namespace engine::gl

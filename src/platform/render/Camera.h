#pragma once
// A camera: how the world (or the UI layer) is projected onto the screen.
// The camera looks along its transform's forward axis (+z) with +y up and
// +x to the right of the picture; only its world position and rotation
// count, never its scale.
//
// Screen points are pixels with the origin at the bottom-left corner of the
// screen, y up, and z the depth in world units along the camera's forward
// axis (positive in front). Viewport points are the same in [0, 1] over the
// camera's own rectangle of the screen.
#include <cstdint>

#include "platform/assets/FieldCodec.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace engine {

enum class CameraClear { SolidColor, DepthOnly, Nothing };

template <>
struct EnumNames<CameraClear> {
    static constexpr std::pair<CameraClear, const char*> values[] = {
        {CameraClear::SolidColor, "SolidColor"},
        {CameraClear::DepthOnly, "DepthOnly"},
        {CameraClear::Nothing, "Nothing"}};
};

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};  // unit length
};

class Camera : public Behaviour {
  public:
    // Vertical field of view in degrees (perspective cameras).
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    // Half the visible height in world units (orthographic cameras).
    float orthographicSize = 5;
    CameraClear clearFlags = CameraClear::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    // Cameras draw in increasing depth; the UI camera draws last.
    float depth = 0;
    // Layers drawn: bit n set draws layer n.
    std::int32_t cullingMask = -1;
    // The part of the screen drawn to, normalised: the lower-left corner
    // and the size, each in [0, 1].
    Vector2 viewportPosition{0, 0};
    Vector2 viewportSize{1, 1};

    // The first switched-on camera on an active object tagged "MainCamera".
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // `screen.z` is the depth in front of the camera at which the point lies.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    // The ray from the camera through a screen point (x, y in pixels), from
    // the near plane for perspective cameras.
    Ray ScreenPointToRay(const Vector2& screen) const;

    // For the renderer, in the usual right-handed clip conventions (looking
    // down -z in view space). The view matrix mirrors z, so front faces
    // wind the other way round than in world space.
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;

  private:
    // Half extents of the view at depth 1 (perspective) or at any depth
    // (orthographic), in world units.
    Vector2 HalfExtents() const;
};

}  // namespace engine

/*
 * Converts points between world, viewport and screen space and builds the view and projection
 * matrices. Viewport x and y run from 0 to 1 across the camera's own rectangle, screen ones are
 * pixels, and z carries the depth along the view direction through each conversion, so a point can
 * be taken there and back. The world and screen conversions are chained through viewport space,
 * and both directions rely on HalfExtents for the size of the view.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"

namespace engine {

Camera* Camera::main() {
    if (GameObject* first = GameObject::FindWithTag("MainCamera"))
        if (Camera* c = first->GetComponent<Camera>(); c && c->enabled()) return c;
    // A second tagged object (a camera being swapped in) may hold it.
    std::vector<GameObject*> tagged;
    GameObject::FindGameObjectsWithTag("MainCamera", tagged);
    for (GameObject* o : tagged)
        if (Camera* c = o->GetComponent<Camera>(); c && c->enabled()) return c;
    return nullptr;
}

int Camera::pixelWidth() const {
    // At least 1, so that aspect() and the screen conversions never divide by 0. Half of a 1920
    // pixel screen gives 960.
    return std::max(
        1, static_cast<int>(std::lround(viewportSize.x * static_cast<float>(Screen::width()))));
}

int Camera::pixelHeight() const {
    return std::max(
        1, static_cast<int>(std::lround(viewportSize.y * static_cast<float>(Screen::height()))));
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Vector2 Camera::HalfExtents() const {
    // For a perspective camera this is the half height at distance 1, to be multiplied by depth:
    // 60 degrees gives tan(30°), about 0.577. For an orthographic one it holds at any depth.
    float halfHeight =
        orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& t = transform();
    Vector3 local = glm::inverse(t.rotation()) * (world - t.position());
    Vector2 half = HalfExtents();
    float scale = 1;
    if (!orthographic) {
        // A point in the camera's plane has no projection; keep the sign so
        // that points just behind stay mirrored as they are further back.
        float z =
            std::abs(local.z) < math::kEpsilon ? std::copysign(math::kEpsilon, local.z) : local.z;
        scale = 1 / z;
    }
    // With half.x 10, an orthographic point 5 to the right gives 0.5 + 0.5 * 5 / 10 = 0.75. A
    // negative z means the point is behind the camera.
    return {0.5f + 0.5f * local.x * scale / half.x, 0.5f + 0.5f * local.y * scale / half.y,
            local.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    // A camera on the right half of a 1920 pixel screen puts viewport x 0.5 at 960 + 480 = 1440.
    return {viewportPosition.x * sw + v.x * static_cast<float>(pixelWidth()),
            viewportPosition.y * sh + v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    return {(s.x - viewportPosition.x * sw) / static_cast<float>(pixelWidth()),
            (s.y - viewportPosition.y * sh) / static_cast<float>(pixelHeight()), s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    Vector2 half = HalfExtents();
    float scale = orthographic ? 1 : v.z;
    // Undoes WorldToViewportPoint: 0.75 becomes 0.5, times a half width of 10 is 5. In perspective
    // a depth of 0 gives the camera's position whatever x and y are.
    Vector3 local{(v.x * 2 - 1) * half.x * scale, (v.y * 2 - 1) * half.y * scale, v.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return {nearPoint, transform().forward()};
    // The direction runs from the camera through the near point, so nearClipPlane must be above 0
    // for the two to differ.
    return {nearPoint, math::Normalized(nearPoint - transform().position())};
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    Matrix4 worldToCamera = glm::inverse(math::TRS(t.position(), t.rotation(), math::kOne));
    // The camera looks along its +z, while glm's default projections look along -z, so z is
    // flipped last: a point 5 ahead ends up at -5.
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * worldToCamera;
}

Matrix4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        Vector2 half = HalfExtents();
        return glm::ortho(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return glm::perspective(fieldOfView * math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

HOLDOUT_COMPONENT(Camera) {
    t.base<Behaviour>();
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearClipPlane", &Camera::nearClipPlane);
    t.field("farClipPlane", &Camera::farClipPlane);
    t.field("orthographic", &Camera::orthographic);
    t.field("orthographicSize", &Camera::orthographicSize);
    t.field("clearFlags", &Camera::clearFlags);
    t.field("backgroundColor", &Camera::backgroundColor);
    t.field("depth", &Camera::depth);
    t.field("cullingMask", &Camera::cullingMask);
    t.field("viewportPosition", &Camera::viewportPosition);
    t.field("viewportSize", &Camera::viewportSize);
    t.method("pixelWidth", &Camera::pixelWidth);
    t.method("pixelHeight", &Camera::pixelHeight);
    t.method("aspect", &Camera::aspect);
}

}  // namespace engine

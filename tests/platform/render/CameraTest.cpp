/*
 * Checks how a camera maps world points to the screen and back, and which camera counts as the
 * main one. Each test builds its cameras on a fresh Engine from a position and Euler angles, then
 * compares results within a small tolerance. The screen size is set through static calls, so tests
 * that expect default pixels need that default in force when they begin.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

using namespace engine;

namespace {

// Compares each component on its own with an absolute tolerance; for screen points z is the depth
// in front of the camera, not a pixel.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct CameraTest : ::testing::Test {
    Engine engine;
    Camera* MakeCamera(const Vector3& pos, const Vector3& euler) {
        GameObject* o = engine.CreateGameObject("Camera");
        o->transform().SetPositionAndRotation(pos, math::Euler(euler));
        return o->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, PerspectiveProjectionPutsTheFieldOfViewOnTheScreenEdges) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = 90;  // half height at depth d is d
    struct Case {
        Vector3 world, screen;
    };
    // Pixels assume a 1280 by 720 screen. At depth 10 the half height is 10, so y = -5 lies a
    // quarter of the way up: 0.25 * 720 = 180.
    const Case cases[] = {
        {{0, 0, 10}, {640, 360, 10}},                // straight ahead: the centre
        {{0, 10, 10}, {640, 720, 10}},               // top edge
        {{0, -5, 10}, {640, 180, 10}},               // y grows upward from the bottom
        {{10 * 16.0f / 9, 0, 10}, {1280, 360, 10}},  // right edge: +x is to the right
    };
    for (const Case& c : cases) ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    ExpectNear(cam->WorldToViewportPoint({0, 10, 10}), {0.5f, 1, 10});
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreenForBothProjections) {
    // Turned about two axes and moved off the origin, so a mistake in the rotation or its inverse
    // cannot cancel out.
    Camera* cam = MakeCamera({3, 12, -8}, {40, 30, 0});
    const Vector3 points[] = {{0, 0, 0}, {5, 1, 2}, {-4, 3, 10}, {3, 0, 20}};
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        cam->orthographicSize = 7;
        for (const Vector3& p : points) {
            Vector3 s = cam->WorldToScreenPoint(p);
            EXPECT_GT(s.z, 0) << "in front of the camera";
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
        }
    }
}

TEST_F(CameraTest, RendererMatricesAgreeWithTheProjection) {
    Camera* cam = MakeCamera({1, 2, 3}, {10, -60, 0});
    // A 4:3 screen differs from the default 16:9, so both paths must read the current aspect ratio
    // to agree.
    Screen::SetSize(800, 600);
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        Matrix4 clip = cam->ProjectionMatrix() * cam->ViewMatrix();
        for (const Vector3& p : {Vector3(0, 0, 0), Vector3(-3, 1, 5), Vector3(2, 2, 2)}) {
            Vector4 c = clip * Vector4(p, 1);
            Vector3 v = cam->WorldToViewportPoint(p);
            // After the divide by w, clip space runs from -1 to 1 and the viewport from 0 to 1, so
            // a clip x of 0 becomes 0.5.
            EXPECT_NEAR(c.x / c.w * 0.5f + 0.5f, v.x, 1e-4f);
            EXPECT_NEAR(c.y / c.w * 0.5f + 0.5f, v.y, 1e-4f);
        }
    }
}

TEST_F(CameraTest, ScreenSizeAndViewportRectScaleScreenPoints) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->orthographic = true;
    // The size is half the view's height, so y = 1 lands on the top edge, pixel 1080.
    cam->orthographicSize = 1;
    EXPECT_EQ(cam->pixelWidth(), Screen::kDefaultWidth);
    Screen::SetSize(1920, 1080);
    ExpectNear(cam->WorldToScreenPoint({0, 1, 5}), {960, 1080, 5});
    // The right half of the screen.
    cam->viewportPosition = {0.5f, 0};
    cam->viewportSize = {0.5f, 1};
    EXPECT_EQ(cam->pixelWidth(), 960);
    // The rect starts at pixel 960 and is 960 wide, so its centre is 960 + 480 = 1440.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {1440, 540, 5});
    ExpectNear(cam->ScreenToWorldPoint({1440, 1080, 5}), {0, 1, 5});
}

TEST_F(CameraTest, MainCameraIsTheSwitchedOnOneOnAnActiveTaggedObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera({0, 0, 0}, {0, 0, 0});  // untagged, never the main camera
    Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0});
    a->gameObject().SetTag("MainCamera");
    b->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    // The two ways out are tested apart: here the component is disabled, below the whole object is
    // made inactive.
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace

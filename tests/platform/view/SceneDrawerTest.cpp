// The scene drawer on a real context, with scenes built in code: what a
// scene holds is what shows. Needs a display (CI runs it under Xvfb) and
// reports itself skipped without one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/nav/NavGrid.h"
#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GpuStats.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/render/gl/StbLibs.h"
#include "platform/render/gl/Window.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"
#include "platform/view/DebugOverlay.h"
#include "platform/view/SceneDrawer.h"
#include "platform/view/ViewTextures.h"

using namespace engine;

namespace {

// Channels run from 0 to 255, held as int so that sums and margins such as r + 40 don't wrap.
struct Rgb {
    int r, g, b;
};

// One GL window serves the whole suite, while each test gets a fresh engine and drawer. A test
// builds its scene with the helpers, calls Draw(), then reads pixels of the stored frame or the
// drawer's counts. Pixels and counts stay those of the last Draw(), so a change to the scene shows
// up only after drawing again.
class SceneDrawerTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Returning here leaves both window_ and failure_ null, which SetUp reads as "no display"
        // and skips.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        auto w = gl::Window::Create({.title = "Holdout scene drawer test", .vsync = false});
        // SDL counts initialisations per subsystem, so this gives back only the count taken by the
        // probe above.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (!w) {
            // A display without a usable window is recorded apart from having no display, so that
            // the tests fail instead of being skipped.
            failure_ = new std::string(w.error());
            return;
        }
        // The static raw pointer owns the window from here until TearDownTestSuite deletes it.
        window_ = std::move(*w).release();
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
        delete failure_;
        failure_ = nullptr;
    }
    void SetUp() override {
        // This check comes first: window_ is null in this case too, and the skip below would hide
        // the failure.
        if (failure_) FAIL() << "display present but no GL window: " << *failure_;
        if (!window_) GTEST_SKIP() << "no display";
        engine_ = std::make_unique<Engine>();
        // Layout must use the window's drawable size, or UI points would not match the pixels read
        // back.
        Screen::SetSize(W(), H());
        auto d = view::SceneDrawer::Create(window_->api());
        ASSERT_TRUE(d) << d.error();
        drawer_ = std::move(*d);
        // The error total runs on across tests, so TearDown compares it with this starting value.
        errorsBefore_ = gl::GpuStats::total().glErrors;
    }
    void TearDown() override {
        // TearDown also runs after a skipped or failed SetUp, when there is no window or GL
        // context to query.
        if (!window_) return;
        // Picks up errors still pending from the test so that the total compared next includes
        // them.
        gl::GpuStats::CheckErrors("scene drawer test");
        EXPECT_EQ(gl::GpuStats::total().glErrors, errorsBefore_);
        drawer_.reset();
        engine_.reset();
    }
    static int W() { return window_->drawableWidth(); }
    static int H() { return window_->drawableHeight(); }

    // A main camera at the origin looking along +z, a dark background.
    Camera* MainCamera() {
        GameObject* o = engine_->CreateGameObject("Main Camera");
        o->SetTag("MainCamera");
        auto* c = o->AddComponent<Camera>();
        c->backgroundColor = Color(0.05f, 0.05f, 0.05f, 1);
        return c;
    }
    MeshRenderer* Box(const char* name, Vector3 at, Color color, Vector3 scale = {1, 1, 1}) {
        GameObject* o = engine_->CreateGameObject(name);
        o->transform().SetPosition(at);
        o->transform().SetLocalScale(scale);
        auto* mr = o->AddComponent<MeshRenderer>();
        // Each box gets a material of its own; a test that wants sharing has to assign it
        // afterwards.
        mr->SetSharedMaterial(std::make_shared<Material>(color));
        return mr;
    }
    void Sun() {
        GameObject* o = engine_->CreateGameObject("Sun");
        o->transform().SetEulerAngles({50, 30, 0});
        auto* l = o->AddComponent<Light>();
        l->lightType = LightType::Directional;
        l->shadows = true;
    }
    // A UI root with its camera, as scenes have it.
    UIRoot* UiRoot() {
        GameObject* r = engine_->CreateGameObject("UI Root");
        GameObject* c = engine_->CreateGameObject("UI Camera", &r->transform());
        auto* cam = c->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 1;
        // The camera and the widgets both sit at z = 0, so the near plane has to lie behind the
        // camera for the widgets to be in view.
        cam->nearClipPlane = -10;
        cam->farClipPlane = 10;
        cam->clearFlags = CameraClear::DepthOnly;
        return r->AddComponent<UIRoot>();
    }
    // Adds an opaque square of one colour, size UI units wide. The channels of pixel run from 0 to
    // 1 and its alpha is ignored.
    UITexture* Picture(const char* name, Transform& parent, Vector2 at, Color pixel,
                       float size = 100) {
        GameObject* o = engine_->CreateGameObject(name, &parent);
        o->transform().SetLocalPosition({at.x, at.y, 0});
        auto* t = o->AddComponent<UITexture>();
        t->width = t->height = size;
        // 4 x 4 pixels of four bytes each; the size on screen comes from width and height, not
        // from this.
        std::vector<std::uint8_t> px(4 * 4 * 4);
        for (std::size_t i = 0; i < px.size(); i += 4) {
            px[i] = static_cast<std::uint8_t>(pixel.r * 255);
            px[i + 1] = static_cast<std::uint8_t>(pixel.g * 255);
            px[i + 2] = static_cast<std::uint8_t>(pixel.b * 255);
            px[i + 3] = 255;
        }
        t->SetMainTexture(Texture::FromPixels(4, 4, std::move(px)));
        return t;
    }

    // Runs one frame and keeps its picture in shot_. The tick comes first so that the drawer sees
    // finished layouts, and the read comes before the swap because the back buffer's content is
    // undefined after it.
    void Draw() {
        engine_->Tick(1.0 / 60.0);  // Start, layouts, particles
        drawer_->Draw(W(), H());
        shot_ = gl::ReadBackBuffer(W(), H());
        window_->SwapBuffers();
    }
    // A pixel of the last frame, from the bottom-left like screen points.
    Rgb At(int x, int y) const {
        // The image stores its top row first, so y is flipped: at a height of 720, y = 0 reads row
        // 719 and y = 719 reads row 0. Each pixel takes four bytes. x and y must lie inside the
        // window, as nothing checks them here.
        const std::size_t i = (static_cast<std::size_t>(H() - 1 - y) * W() + x) * 4;
        return {shot_.rgba[i], shot_.rgba[i + 1], shot_.rgba[i + 2]};
    }
    Rgb Centre() const { return At(W() / 2, H() / 2); }
    // Where a point of a root's UI units shows.
    static Vector2 Pixel(const UIRoot& root, Vector2 ui) { return root.UIToScreen(ui); }
    // Converts UI units to pixels first, dropping the fraction, so probe points should keep a few
    // units away from edges.
    Rgb AtUi(const UIRoot& root, Vector2 ui) const {
        Vector2 p = Pixel(root, ui);
        return At(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    static gl::Window* window_;
    static std::string* failure_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<view::SceneDrawer> drawer_;
    gl::Image shot_;
    std::int64_t errorsBefore_ = 0;
};

gl::Window* SceneDrawerTest::window_ = nullptr;
std::string* SceneDrawerTest::failure_ = nullptr;

TEST_F(SceneDrawerTest, NoMainCameraClearsDarkAndStillDrawsTheUi) {
    UIRoot* root = UiRoot();
    // The picture covers 100 x 100 units in the middle, so the corner pixel read below shows the
    // cleared background.
    Picture("Green", root->transform(), {0, 0}, {0, 1, 0});
    Draw();
    EXPECT_FALSE(drawer_->lastStats().hadCamera);
    EXPECT_EQ(drawer_->lastStats().widgets, 1);
    Rgb c = Centre();
    EXPECT_GT(c.g, 200);
    EXPECT_LT(c.r, 40);
    Rgb corner = At(2, 2);
    EXPECT_LT(corner.r + corner.g + corner.b, 60);
}

TEST_F(SceneDrawerTest, MeshesShowTheirMaterialAndTheirOwnColourOnceChanged) {
    MainCamera();
    Sun();
    MeshRenderer* a = Box("Zombie", {0, 0, 5}, {0.2f, 0.8f, 0.2f}, {2, 2, 2});
    MeshRenderer* b = Box("Other zombie", {20, 0, 5}, {0.2f, 0.8f, 0.2f});
    // The second zombie stands far to the side and shares the first one's material, so it reveals
    // whether a colour change leaks into the shared material.
    b->SetSharedMaterial(a->sharedMaterial());
    Draw();
    Rgb skin = Centre();
    // Light and shading alter the exact values, so the checks compare channels with a margin.
    EXPECT_GT(skin.g, skin.r + 40);
    // The hit flash: one zombie's own material turns red, the shared one stays.
    a->SetColor({1, 0, 0});
    Draw();
    Rgb flash = Centre();
    EXPECT_GT(flash.r, flash.g + 40);
    EXPECT_EQ(b->color(), Color(0.2f, 0.8f, 0.2f));
}

TEST_F(SceneDrawerTest, EveryWorldCameraDrawsByDepthTaggedOrNot) {
    GameObject* o = engine_->CreateGameObject("Rig camera");  // no MainCamera tag
    o->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0.6f, 1);
    Box("Crate", {0, 0, 5}, {0.9f, 0.9f, 0.1f});
    Draw();
    EXPECT_TRUE(drawer_->lastStats().hadCamera);
    // The crate is yellow and the background blue, so red above blue at the centre means the crate
    // was drawn.
    EXPECT_GT(Centre().r, Centre().b + 60);
    EXPECT_LT(At(2, 2).r, 40);
    EXPECT_GT(At(2, 2).b, 100);
    // A second camera over the left half, drawn after it by its depth.
    GameObject* o2 = engine_->CreateGameObject("Inset camera");
    // From z = -50 the crate is 55 units away and small, which leaves the inset's corner showing
    // its red background.
    o2->transform().SetPosition({0, 0, -50});
    auto* inset = o2->AddComponent<Camera>();
    inset->depth = 1;
    inset->backgroundColor = Color(0.6f, 0, 0, 1);
    inset->viewportSize = {0.5f, 1};
    Draw();
    // The bottom-left corner now belongs to the inset, while the right edge keeps the first
    // camera's blue.
    EXPECT_GT(At(2, 2).r, 100);
    EXPECT_GT(At(W() - 3, 2).b, 100);
    // The single crate counts once for each camera that draws it.
    EXPECT_EQ(drawer_->lastStats().meshes, 2);
}

TEST_F(SceneDrawerTest, CamerasOfEqualDepthDrawInTheOrderFound) {
    // Full-screen cameras, each clearing to its own colour: the last drawn shows.
    auto camera = [&](const char* name, float depth, Color background) {
        auto* c = engine_->CreateGameObject(name)->AddComponent<Camera>();
        c->depth = depth;
        c->backgroundColor = background;
    };
    camera("Red", 0, Color(0.8f, 0, 0, 1));
    camera("Blue", 0, Color(0, 0, 0.8f, 1));
    // Created last but with the lowest depth, this one is drawn first and covered: depth counts
    // before creation order.
    camera("Green", -1, Color(0, 0.8f, 0, 1));
    Draw();
    EXPECT_GT(Centre().b, 150) << "the later of two at depth 0 draws last";
    EXPECT_LT(Centre().r, 40);
    camera("Red again", 0, Color(0.8f, 0, 0, 1));
    Draw();
    EXPECT_GT(Centre().r, 150);
    EXPECT_LT(Centre().b, 40);
}

TEST_F(SceneDrawerTest, OfPointLightsAsNearAsEachOtherTheFirstFourListedLight) {
    MainCamera();
    Box("Wall", {0, 0, 6}, Color::White(), {8, 8, 1});
    auto light = [&](const char* name, Color c) {
        GameObject* o = engine_->CreateGameObject(name);
        // The lights share one position, so distance can't decide between them and the listing
        // order has to.
        o->transform().SetPosition({0, 0, 3});
        auto* l = o->AddComponent<Light>();
        l->color = c;
        l->intensity = 2;
        return o;
    };
    std::vector<GameObject*> reds;
    // Four red lights take the four places, which leaves the green one fifth.
    for (int i = 0; i < 4; ++i) reds.push_back(light("Red", Color::Red()));
    light("Green", Color(0, 1, 0, 1));
    Draw();
    // Kept as a baseline because the white wall may show some green even without the green light.
    const int fifth = Centre().g;
    // The same lights, the green one now listed first.
    for (GameObject* r : reds) Destroy(r);
    // The new reds are created after the surviving green light, which moves it to the front of the
    // list.
    for (int i = 0; i < 4; ++i) light("Red", Color::Red());
    Draw();
    EXPECT_GT(Centre().g, fifth + 30) << "listed first, the green light is among the four";
}

TEST_F(SceneDrawerTest, WhatIsHiddenOrCulledIsNotDrawn) {
    Camera* cam = MainCamera();
    Box("Shown", {0, 0, 5}, Color::White());
    MeshRenderer* off = Box("Switched off", {1, 0, 5}, Color::White());
    // Three ways to be left out: a disabled renderer, an inactive object and a layer outside the
    // camera's mask.
    off->SetEnabled(false);
    Box("Inactive", {-1, 0, 5}, Color::White())->gameObject().SetActive(false);
    MeshRenderer* layered = Box("Other layer", {0, 1, 5}, Color::White());
    layered->gameObject().SetLayer(5);
    // Clears bit 5 and keeps the others, so this camera passes over layer 5 alone.
    cam->cullingMask = ~(1 << 5);
    Draw();
    EXPECT_EQ(drawer_->lastStats().meshes, 1);
    // With all bits set the layered box returns, making two; the disabled and inactive ones stay
    // out.
    cam->cullingMask = -1;
    Draw();
    EXPECT_EQ(drawer_->lastStats().meshes, 2);
}

TEST_F(SceneDrawerTest, ParticlesAreBillboardsAndLinesAreStrips) {
    MainCamera();
    GameObject* fx = engine_->CreateGameObject("Blood");
    fx->transform().SetPosition({0, 0, 6});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // Without this the system could add particles of its own to the seven emitted below.
    ps->playOnAwake = false;
    ps->startSpeed = 0;
    ps->startColor = {1, 0, 0, 1};
    ps->Emit(7);
    auto* line = engine_->CreateGameObject("Tracer")->AddComponent<LineRenderer>();
    line->positions = {{-1, 0, 5}, {1, 0, 5}};
    line->SetWidth(0.3f);
    line->SetColor({0, 0, 1, 1});
    Draw();
    // lastStats counts what the scene held, here one billboard per particle; worldStats counts the
    // draw calls spent on it.
    EXPECT_EQ(drawer_->lastStats().billboards, 7);
    EXPECT_EQ(drawer_->lastStats().lines, 1);
    EXPECT_GE(drawer_->worldStats().billboardDrawCalls, 1);
    EXPECT_GE(drawer_->worldStats().lineDrawCalls, 1);
}

TEST_F(SceneDrawerTest, FogTurnsFarThingsToItsColour) {
    MainCamera();
    Sun();
    // The wall fills the view from well past the fog's end distance of 30 used below, so the fog
    // should hide its red entirely.
    Box("Far wall", {0, 0, 60}, {0.9f, 0.1f, 0.1f}, {80, 80, 1});
    Draw();
    Rgb clear = Centre();
    EXPECT_GT(clear.r, clear.b + 60);
    auto* fog = engine_->CreateGameObject("Fog")->AddComponent<Fog>();
    fog->color = {0.1f, 0.1f, 0.9f, 1};
    fog->startDistance = 5;
    fog->endDistance = 30;
    Draw();
    Rgb fogged = Centre();
    EXPECT_GT(fogged.b, fogged.r + 60);
}

TEST_F(SceneDrawerTest, ManyCopiesOfOneShapeCostOneDrawCall) {
    MainCamera();
    Sun();
    // Lays out 10 x 10 boxes with x and y from -5 to 4. Box() makes a separate material for each
    // one, so the single draw call expected below means that equal looks are batched, not just
    // shared materials.
    for (int i = 0; i < 100; ++i)
        Box("Zombie", {static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 5, 20},
            {0.3f, 0.6f, 0.3f}, {0.5f, 0.5f, 0.5f});
    Draw();
    EXPECT_EQ(drawer_->lastStats().meshes, 100);
    EXPECT_EQ(drawer_->worldStats().opaqueDrawCalls, 1);
    // The shadow pass batches the same way, with one call of its own.
    EXPECT_EQ(drawer_->worldStats().shadowDrawCalls, 1);
    // The shadow pass and the lit pass each draw all of them.
    EXPECT_EQ(drawer_->worldStats().instances, 200);
}

TEST_F(SceneDrawerTest, OffScreenMeshesAreLeftOutYetStillCastTheirShadows) {
    Camera* cam = MainCamera();
    // The view is raised to y = 2 so that it looks down on the ground, whose top face is at y = 0.
    cam->transform().SetPosition({0, 2, 0});
    // The sun straight down; ground in view, a block above the top of the view.
    GameObject* sun = engine_->CreateGameObject("Sun");
    sun->transform().SetEulerAngles({90, 0, 0});
    auto* light = sun->AddComponent<Light>();
    light->lightType = LightType::Directional;
    light->shadows = true;
    MeshRenderer* ground = Box("Ground", {0, -0.5f, 15}, {0.8f, 0.8f, 0.8f}, {30, 1, 30});
    // Keeps the ground from casting, so that the shadow counts below concern the other boxes
    // alone.
    ground->castShadows = false;
    Box("Behind the camera", {0, 2, -10}, Color::White());
    // The probe is a point on the ground's top face; the overhang added later stands straight
    // above it.
    Vector3 p = cam->WorldToScreenPoint({0, 0, 10});
    ASSERT_GT(p.y, 0);
    Draw();
    const Rgb lit = At(static_cast<int>(p.x), static_cast<int>(p.y));
    // This is the box behind the camera; the ground is in view.
    EXPECT_EQ(drawer_->worldStats().culled, 1);
    // Outside the shadow map's square too: it neither shows nor casts.
    EXPECT_EQ(drawer_->worldStats().shadowCulled, 1);
    // Its underside is at y = 12 - 1.5 = 10.5. With the sun straight down, its shadow falls on the
    // probe point.
    Box("Overhang", {0, 12, 10}, Color::White(), {3, 3, 3});
    // Makes sure the underside projects above the top of the window, or the block wouldn't be off
    // screen.
    ASSERT_GT(cam->WorldToScreenPoint({0, 10.5f, 10}).y, static_cast<float>(H()));
    Draw();
    const Rgb shaded = At(static_cast<int>(p.x), static_cast<int>(p.y));
    // The overhang joins the box behind the camera among the culled, but the shadow count stays at
    // one because it still casts.
    EXPECT_EQ(drawer_->worldStats().culled, 2);
    EXPECT_EQ(drawer_->worldStats().shadowCulled, 1);
    EXPECT_LT(shaded.r + 30, lit.r) << "the block off screen casts no shadow";
}

TEST_F(SceneDrawerTest, SmallOrFarRoundShapesTakeFewerTriangles) {
    MainCamera();
    // Returns the triangles drawn for one ball at the given place. The ball is switched off
    // afterwards so that the next measurement doesn't include it.
    auto triangles = [&](Vector3 at) {
        MeshRenderer* ball = Box("Ball", at, Color::White(), {2, 2, 2});
        ball->mesh = PrimitiveMesh::Sphere;
        // A shadow pass would add its own triangles to the count.
        ball->castShadows = false;
        // Starts the frame's counters afresh, so the figure read below covers this one Draw().
        gl::GpuStats::BeginFrame();
        Draw();
        ball->gameObject().SetActive(false);
        return gl::GpuStats::frame().triangles;
    };
    const auto near = triangles({0, 0, 4}), far = triangles({0, 0, 300});
    EXPECT_GT(near, 400);
    // A far ball must still be drawn; zero triangles would meet the next check for the wrong
    // reason.
    EXPECT_GT(far, 0);
    EXPECT_LT(far * 4, near);
}

TEST_F(SceneDrawerTest, ClippingPanelsCutTheirWidgets) {
    UIRoot* root = UiRoot();
    GameObject* p = engine_->CreateGameObject("Scroll", &root->transform());
    auto* panel = p->AddComponent<UIPanel>();
    panel->clipping = UIClipping::Clip;
    // The region runs from -100 to 100 and the picture from 0 to 200, so x = 50 should show and x
    // = 150 should be cut.
    panel->clipSize = {200, 200};
    // Half inside the clip region, half outside it to the right.
    Picture("Row", p->transform(), {100, 0}, {1, 1, 0}, 200);
    Draw();
    Rgb inside = AtUi(*root, {50, 0});
    Rgb outside = AtUi(*root, {150, 0});
    EXPECT_GT(inside.r, 200);
    EXPECT_GT(inside.g, 200);
    EXPECT_LT(outside.r + outside.g, 60);
}

TEST_F(SceneDrawerTest, TurnedPicturesShowTurned) {
    UIRoot* root = UiRoot();
    UITexture* bar = Picture("Arrow", root->transform(), {0, 0}, {1, 0, 1});
    // At 40 x 300 the bar reaches 150 units up but only 20 sideways, so of the two probes 120
    // units out just the upper one hits it. A quarter turn swaps them.
    bar->width = 40;
    bar->height = 300;
    Draw();
    EXPECT_GT(AtUi(*root, {0, 120}).r, 200);
    EXPECT_LT(AtUi(*root, {120, 0}).r, 40);
    bar->transform().SetLocalEulerAngles({0, 0, 90});
    Draw();
    EXPECT_LT(AtUi(*root, {0, 120}).r, 40);
    EXPECT_GT(AtUi(*root, {120, 0}).r, 200);
    EXPECT_GT(AtUi(*root, {-120, 0}).r, 200);
}

TEST_F(SceneDrawerTest, RadialFillsShowOnlyTheSweptSlice) {
    // A content folder of one plain green sprite picture.
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("holdout-radial-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Sprites");
    gl::Image green{8, 8, {}};
    // Fills 8 x 8 = 64 opaque pixels, four bytes each.
    for (int i = 0; i < 64; ++i) green.rgba.insert(green.rgba.end(), {0, 255, 0, 255});
    ASSERT_TRUE(gl::SavePng((dir / "Sprites" / "Solid.png").string(), green));
    // The engine from SetUp goes before its replacement is made, so the two never exist together.
    // The new one reads sprites from the folder above.
    engine_.reset();
    EngineConfig config;
    config.contentRoots = {dir};
    engine_ = std::make_unique<Engine>(std::move(config));

    UIRoot* root = UiRoot();
    GameObject* o = engine_->CreateGameObject("Cooldown", &root->transform());
    auto* sprite = o->AddComponent<UISprite>();
    sprite->width = sprite->height = 200;
    // A name without a folder is looked up under Sprites, where the picture was saved.
    sprite->SetSpriteName("Solid");
    sprite->fillDirection = UIFillDirection::Radial360;
    // Points of the sprite by where they sit round its centre, clockwise
    // from the top: near the top just right of it, the right, the bottom,
    // the left, near the top just left of it (UI units, y up).
    const Vector2 at[5] = {{20, 80}, {80, 0}, {0, -80}, {-80, 0}, {-20, 80}};
    // shown[i] belongs to at[i]. Clockwise from the top the points sit at about 0.04, 0.25, 0.5,
    // 0.75 and 0.96 of a full turn, so a fill of 0.3 reaches the first two. Inverted, the sweep
    // runs the other way and 0.3 reaches the last two.
    struct Case {
        float fill;
        bool inverted;
        bool shown[5];
    } cases[] = {
        {1, false, {true, true, true, true, true}},
        {0.1f, false, {true, false, false, false, false}},
        {0.3f, false, {true, true, false, false, false}},
        {0.6f, false, {true, true, true, false, false}},
        {0.9f, false, {true, true, true, true, false}},
        {0.1f, true, {false, false, false, false, true}},
        {0.3f, true, {false, false, false, true, true}},
        {0.9f, true, {false, true, true, true, true}},
        {0, false, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fill " << c.fill << (c.inverted ? " inverted" : ""));
        sprite->SetFillAmount(c.fill);
        sprite->invertFill = c.inverted;
        Draw();
        for (int i = 0; i < 5; ++i) {
            Rgb p = AtUi(*root, at[i]);
            // Comparing the two truth values checks both that swept points are green and that the
            // rest are not.
            EXPECT_EQ(p.g > 200, c.shown[i]) << "point " << i << " green " << p.g;
        }
    }
    // Outside the slice's edges by a few pixels either way stays clear.
    sprite->SetFillAmount(0.25f);
    sprite->invertFill = false;
    Draw();
    // A quarter fill covers the upper right of the sprite, with edges along x = 0 and y = 0. Each
    // pair of points lies 6 units either side of one edge.
    EXPECT_GT(AtUi(*root, {60, 6}).g, 200);
    EXPECT_LT(AtUi(*root, {60, -6}).g, 40);
    EXPECT_GT(AtUi(*root, {6, 60}).g, 200);
    EXPECT_LT(AtUi(*root, {-6, 60}).g, 40);
    fs::remove_all(dir);
}

TEST_F(SceneDrawerTest, LabelsWriteTheirTextInTheirColour) {
    UIRoot* root = UiRoot();
    GameObject* o = engine_->CreateGameObject("Title", &root->transform());
    auto* label = o->AddComponent<UILabel>();
    label->width = 600;
    label->height = 120;
    label->fontSize = 96;
    label->SetColor({1, 1, 1, 1});
    label->SetText("HOLDOUT");
    Draw();
    int lit = 0;
    // The corners of the 600 x 120 label box, lower left and upper right, in pixels counted from
    // the bottom left as At() expects.
    Vector2 a = Pixel(*root, {-300, -60}), b = Pixel(*root, {300, 60});
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); y += 2)
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); x += 2)
            if (At(x, y).r > 200) ++lit;
    // Glyphs cover part of the box, never all of it.
    EXPECT_GT(lit, 500);
    // Stepping by two in x and y samples a quarter of the box's pixels, hence the 4. More than 80%
    // lit would mean a filled box instead of letters.
    EXPECT_LT(lit, (b.x - a.x) * (b.y - a.y) / 4 * 0.8f);
}

TEST_F(SceneDrawerTest, NavigationShowsOnlyWhenAskedFor) {
    MainCamera();
    GameObject* ground = engine_->CreateGameObject("Ground");
    ground->transform().SetPosition({0, -2, 10});
    auto* grid = ground->AddComponent<NavGrid>();
    grid->Initialize();
    Draw();
    // The count before switching navigation on is the baseline, so the check holds even if the
    // scene draws other lines.
    const int lines = drawer_->lastStats().lines;
    drawer_->SetNavigationShown(true);
    Draw();
    EXPECT_GT(drawer_->lastStats().lines, lines);
}

// The rule the drawer uses to turn a sprite name into a resource path: a name containing a folder
// is kept as it is, and a bare one gets the Sprites folder in front.
TEST(SpriteResourcePath, NamesWithoutAFolderAreGeneratedSprites) {
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {{"Icon_Pause", "Sprites/Icon_Pause"},
                 {"Loading/Load3", "Loading/Load3"},
                 {"Sprites/Coin", "Sprites/Coin"}};
    for (const Case& c : cases) EXPECT_EQ(view::SpriteResourcePath(c.name), c.path) << c.name;
}

TEST(OverlayText, SaysWhereTheFrameGoes) {
    // Times are in seconds: a frame of 0.02 gives 1 / 0.02 = 50 fps, 0.015 is 15 ms of logic, and
    // drawing's 0.005 is 25% of the frame.
    view::FrameTimes t{0.02, 0.015, 0.005};
    view::OverlayCounts c{12, 140, 9000, 130, 40, 25};
    std::string text = view::OverlayText(t, c, "llvmpipe", false);
    EXPECT_NE(text.find("50 fps"), std::string::npos) << text;
    EXPECT_NE(text.find("logic 15.00 ms"), std::string::npos) << text;
    EXPECT_NE(text.find("drawing 5.00 ms (25%)"), std::string::npos) << text;
    EXPECT_NE(text.find("12 draw calls"), std::string::npos) << text;
    EXPECT_NE(text.find("llvmpipe"), std::string::npos) << text;
}

}  // namespace

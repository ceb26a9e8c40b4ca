// The GL layer on a real context: needs a display (CI runs it under Xvfb)
// and reports itself skipped without one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/core/Log.h"
#include "platform/render/gl/DrawList.h"
#include "platform/render/gl/Font.h"
#include "platform/render/gl/FontLibrary.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GpuStats.h"
#include "platform/render/gl/Mesh.h"
#include "platform/render/gl/Primitives.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/render/gl/Shader.h"
#include "platform/render/gl/SpriteBatch.h"
#include "platform/render/gl/Texture.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/render/gl/ViewMath.h"
#include "platform/render/gl/Window.h"

using namespace engine;
using namespace engine::gl;

namespace {

// One window for the whole suite: opening a context is the slow part.
class GlWindow : public testing::Test {
  protected:
    // Runs once and leaves one of three outcomes in the statics: a window, a failure text, or
    // neither, which means no display. SetUp turns that outcome into a run, a failure or a skip
    // for each test.
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
        // A display that cannot be reached counts as none (a stale DISPLAY);
        // a reachable one without a GL context is a failure worth seeing.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        // Without vsync the buffer swaps in these tests do not wait for the display's refresh.
        auto w = Window::Create({.title = "Holdout render test", .vsync = false});
        SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the window holds its own share
        if (!w) {
            failure_ = new std::string(w.error());
            return;
        }
        // Ownership passes to a raw static pointer, to be deleted in TearDownTestSuite rather than
        // at program exit.
        window_ = std::move(*w).release();
        // The meshes need the context the window has just made current, so they come after it. The
        // type's numeric value is the index into meshes_, so the array must have room for the
        // largest one.
        for (PrimitiveType t :
             {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
              PrimitiveType::Cylinder, PrimitiveType::Cone, PrimitiveType::Plane}) {
            meshes_[static_cast<int>(t)] = new Mesh();
            (void)meshes_[static_cast<int>(t)]->Upload(MakePrimitive(t));
        }
    }
    // Meshes go before the window because freeing their GL objects needs its context. The pointers
    // are set to null so that a repeated run of the suite starts from a clean state.
    static void TearDownTestSuite() {
        for (Mesh*& m : meshes_) {
            delete m;
            m = nullptr;
        }
        delete window_;
        window_ = nullptr;
        delete failure_;
        failure_ = nullptr;
    }
    void SetUp() override {
        // The failure is tested first, because window_ is null in that case too and the test would
        // otherwise be reported as skipped.
        if (failure_) FAIL() << "display present but no GL window: " << *failure_;
        if (!window_) GTEST_SKIP() << "no display";
        // Empties the GL error queue, so that errors left by an earlier test are not counted
        // against this one.
        GpuStats::CheckErrors("before test");
    }
    static const Mesh& M(PrimitiveType t) { return *meshes_[static_cast<int>(t)]; }
    // The window system answers asynchronously: feed the window its events
    // until the back buffer has the wanted size (or a second has passed).
    static bool WaitForSize(int w, int h) {
        // At most 200 rounds with a 5 ms pause give the second mentioned above. Nothing is waited
        // for when the size is right from the start.
        for (int i = 0; i < 200 && (W() != w || H() != h); ++i) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) window_->HandleEvent(e);
            // Checked again after the events, so that the round which brings the wanted size does
            // not sleep as well.
            if (W() != w || H() != h) SDL_Delay(5);
        }
        return W() == w && H() == h;
    }
    // Both sizes are in back-buffer pixels, not window units, and are read anew at each call, so
    // they follow a resize.
    static int W() { return window_->drawableWidth(); }
    static int H() { return window_->drawableHeight(); }

    // A camera 12 units back and 6 up, looking at the origin.
    static SceneView View() {
        // The aspect ratio and viewport come from the current window size, so call this after any
        // resize. The view matrix is built from the eye here: a test that moves the eye must
        // rebuild the matrix too.
        SceneView v;
        v.eye = Vector3(0, 6, -12);
        Quaternion rot = math::LookRotation(-v.eye);
        v.view = ViewMatrix(v.eye, rot);
        v.projection =
            PerspectiveMatrix(60, static_cast<float>(W()) / static_cast<float>(H()), 0.3f, 200);
        v.viewportWidth = W();
        v.viewportHeight = H();
        return v;
    }
    // Row 0 is the top of the picture. At a width of 1280, pixel (2, 1) starts at byte (1 * 1280 +
    // 2) * 4 = 5128. The position must lie inside the image, as nothing checks it, and alpha is
    // left out.
    static Color Pixel(const Image& img, int x, int y) {
        const std::uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) +
                                           static_cast<size_t>(x)) *
                                          4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }

    // Static because gtest builds a new fixture object for each test, while the window and meshes
    // must last for the whole suite.
    static inline Window* window_ = nullptr;
    static inline std::string* failure_ = nullptr;
    static inline Mesh* meshes_[6] = {};
};

// The yaw is in degrees about +y.
Matrix4 Place(Vector3 at, Vector3 scale = math::kOne, float yaw = 0) {
    return math::TRS(at, math::Euler(0, yaw, 0), scale);
}

}  // namespace

TEST_F(GlWindow, SceneOfPrimitivesInstancesSpritesAndTextRendersWithoutErrors) {
    auto scene = SceneRenderer::Create();
    ASSERT_TRUE(scene.ok()) << scene.error();
    auto sprites = SpriteBatch::Create();
    ASSERT_TRUE(sprites.ok()) << sprites.error();
    auto font = Font::Load(kDefaultFontPath, 28);
    ASSERT_TRUE(font.ok()) << font.error();

    // The list refers to meshes by address, so they must outlive the render call. Those from M()
    // last as long as the suite.
    DrawList list;
    list.Submit(M(PrimitiveType::Plane), Place({0, 0, 0}, {4, 1, 4}), Color(0.36f, 0.42f, 0.3f));
    // The horde: a 10 x 10 block of identical boxes.
    for (int i = 0; i < 100; ++i) {
        // Columns run along x and rows along z. For i = 37 the box stands at x = -9 + 7 * 2 = 5
        // and z = 4 + 3 * 2 = 10. At y = 0.5 a box one unit high rests on the ground.
        Vector3 at(-9.0f + static_cast<float>(i % 10) * 2.0f, 0.5f,
                   4.0f + static_cast<float>(i / 10) * 2.0f);
        // Each box gets its own turn, so the batch has to carry a full transform per instance and
        // not just a position.
        list.Submit(M(PrimitiveType::Box),
                    Place(at, {0.8f, 1.0f, 0.8f}, static_cast<float>(i) * 17.0f),
                    Color(0.45f, 0.62f, 0.38f));
    }
    list.Submit(M(PrimitiveType::Capsule), Place({0, 1, -3}), Color(0.2f, 0.35f, 0.8f));
    list.Submit(M(PrimitiveType::Sphere), Place({0, 2.4f, -3}, {0.7f, 0.7f, 0.7f}),
                Color(0.9f, 0.75f, 0.6f));
    list.Submit(M(PrimitiveType::Cylinder), Place({-4, 1, -3}), Color(0.75f, 0.3f, 0.2f));
    list.Submit(M(PrimitiveType::Cone), Place({4, 1, -3}), Color(0.95f, 0.8f, 0.2f));
    // An alpha of 0.45 moves this sphere from the opaque pass to the see-through one.
    list.Submit(M(PrimitiveType::Sphere), Place({2, 1, -5}), Color(0.3f, 0.8f, 1.0f, 0.45f));
    for (int i = 0; i < 12; ++i) {
        // 0.52 radians is close to 30 degrees, so the twelve billboards go almost once around the
        // see-through sphere while they climb.
        float a = static_cast<float>(i) * 0.52f;
        list.SubmitBillboard(
            {.position = {2 + std::cos(a) * 0.8f, 2.5f + static_cast<float>(i) * 0.15f,
                          -5 + std::sin(a) * 0.8f},
             .size = {0.6f, 0.6f},
             .color = {1.0f, 0.55f, 0.15f, 0.8f},
             .blend = BlendMode::Additive});
    }
    // The route floats 0.05 above the ground plane, since at equal height the two would compete in
    // the depth test.
    const Vector3 route[] = {{0, 0.05f, -9}, {-3, 0.05f, -7}, {-3, 0.05f, -1}, {-7, 0.05f, 2}};
    list.SubmitLine(route, 4, 0.25f, 0.25f, Color(1, 1, 0.3f, 0.9f), Color(1, 0.3f, 0.2f, 0.9f));
    SceneLighting light;
    light.pointLights.push_back(
        {.position = {-2, 1.5f, -5}, .color = {1, 0.6f, 0.2f}, .range = 6, .intensity = 2});
    light.fogStart = 15;
    light.fogEnd = 60;
    light.shadowCentre = Vector3(0, 0, 3);
    light.shadowExtent = 36;

    // Starts the frame's counters afresh, so the error count read further down belongs to this
    // scene.
    GpuStats::BeginFrame();
    scene.value()->Render(list, View(), light);
    const SceneRenderStats& st = scene.value()->lastStats();
    // Plane, boxes, capsule, two spheres' meshes in one opaque batch, cylinder, cone.
    EXPECT_EQ(st.opaqueDrawCalls, 6);
    // One call per kind: the faded sphere is the only see-through mesh, the twelve billboards
    // share blend mode and texture and so merge, and the route is a single ribbon.
    EXPECT_EQ(st.transparentDrawCalls, 1);
    EXPECT_EQ(st.billboardDrawCalls, 1);
    EXPECT_EQ(st.lineDrawCalls, 1);
    EXPECT_GT(st.shadowDrawCalls, 0);

    SpriteBatch& ui = **sprites;
    VirtualScreen screen;
    // The interface is drawn after the scene so that it lies on top. Its coordinates are in the
    // 1280 x 720 virtual canvas, whatever the size of the back buffer.
    ui.Begin(screen, W(), H());
    ui.Draw({24, 24, 320, 96}, Color(0, 0, 0, 0.55f));
    // The bar at 70 percent: 288 * 0.7 = 201.6 units wide.
    ui.Draw({40, 84, 288 * 0.7f, 18}, Color(0.85f, 0.15f, 0.1f));  // a health bar
    ui.DrawRotated({1180, 40, 60, 60}, 45, Color(1, 0.85f, 0.2f));
    ui.DrawText(**font, "Wave 3 - 100 zombies", {40, 40}, Color::White());
    // A button from a 32 x 32 frame picture: light 4-pixel rim, dark inside.
    std::vector<std::uint8_t> frame(32 * 32 * 4, 255);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            bool rim = x < 4 || y < 4 || x >= 28 || y >= 28;
            // Four bytes per pixel, row by row from the top. Alpha is left at the 255 the vector
            // was filled with, so the frame is opaque.
            std::uint8_t* p = &frame[static_cast<size_t>((y * 32 + x) * 4)];
            p[0] = rim ? 230 : 40;
            p[1] = rim ? 200 : 60;
            p[2] = rim ? 120 : 90;
        }
    }
    auto button = Texture::FromPixels(32, 32, frame.data(), {.mipmaps = false});
    ASSERT_TRUE(button.ok()) << button.error();
    ui.DrawNineSlice({540, 600, 200, 64}, **button, Vector4(8));
    // The button's centre is (540 + 100, 600 + 32) = (640, 632). Taking off half the measured
    // label centres the text on it.
    Vector2 label = font.value()->Measure("PLAY");
    ui.DrawText(**font, "PLAY", {640 - label.x / 2, 632 - label.y / 2}, Color::White());
    // The text starts at the clip's left edge and is meant to run past its 120 units. The clip is
    // popped before End, so it covers this text alone.
    ui.PushClip({900, 600, 120, 40});
    ui.DrawText(**font, "Clipped long text", {900, 606}, Color(0.6f, 1, 0.6f));
    ui.PopClip();
    ui.End();

    EXPECT_EQ(GpuStats::CheckErrors("scene test"), 0);
    EXPECT_EQ(GpuStats::frame().glErrors, 0);

    // Read before the swap below, because the back buffer's content is undefined once it has been
    // swapped.
    Image img = ReadBackBuffer(W(), H());
    std::string path = (std::filesystem::current_path() / "gl_scene.png").string();
    ASSERT_TRUE(SavePng(path, img).ok());
    std::set<std::uint32_t> colours;
    // Takes every 97th pixel, about 9,500 of them at 1280 x 720. As 97 shares no factor with the
    // width, the samples wander over the columns instead of staying in a few.
    for (size_t i = 0; i < img.rgba.size(); i += 4 * 97) {
        // Packs red, green and blue into one number so that the set counts distinct colours. Alpha
        // is left out.
        colours.insert(img.rgba[i] | img.rgba[i + 1] << 8 | img.rgba[i + 2] << 16);
    }
    EXPECT_GT(colours.size(), 200u) << "screenshot " << path << " looks blank";
    window_->SwapBuffers();
}

TEST_F(GlWindow, HundredIdenticalBoxesAreOneDrawCall) {
    auto scene = SceneRenderer::Create();
    ASSERT_TRUE(scene.ok()) << scene.error();
    DrawList list;
    for (int i = 0; i < 100; ++i) {
        list.Submit(M(PrimitiveType::Box),
                    Place({static_cast<float>(i % 10) - 5, 0, static_cast<float>(i / 10)}));
    }
    SceneLighting light;
    // A shadow pass would draw the boxes a second time and spoil the exact count of one call.
    light.sun.shadows = false;
    GpuStats::BeginFrame();
    scene.value()->Render(list, View(), light);
    EXPECT_EQ(GpuStats::frame().drawCalls, 1);
    EXPECT_EQ(GpuStats::frame().instances, 100);
    // A box is 6 faces of 2 triangles, so 100 instances make 1200.
    EXPECT_EQ(GpuStats::frame().triangles, 100 * 12);
    EXPECT_EQ(GpuStats::frame().glErrors, 0);
}

TEST_F(GlWindow, PlusXIsScreenRightPlusYIsUpAndBackFacesAreCulled) {
    auto scene = SceneRenderer::Create();
    ASSERT_TRUE(scene.ok()) << scene.error();
    SceneView v = View();
    v.eye = math::kZero;
    // Rebuilt together with the eye, as the matrix from View() still belongs to the old position.
    // The camera now looks along +z from the origin.
    v.view = ViewMatrix(math::kZero, math::Identity());
    v.clearColor = Color(0, 0, 0);
    SceneLighting flat;
    flat.sun.shadows = false;
    // Fully emissive, so the colours read back do not depend on the light's direction.
    DrawOptions glow{.emissive = 1};
    DrawList list;
    list.Submit(M(PrimitiveType::Box), Place({3, 0, 10}), Color(1, 0, 0), nullptr, glow);  // right
    list.Submit(M(PrimitiveType::Box), Place({0, 3, 10}), Color(0, 1, 0), nullptr, glow);  // up
    // A ground plane seen from below shows its back: nothing may be drawn there.
    list.Submit(M(PrimitiveType::Plane), Place({0, 2, 10}, {0.1f, 1, 0.1f}), Color(0, 0, 1),
                nullptr, glow);
    // This plane lies below the eye and shows its upper, front side. Scaled to 1 x 1 it reaches
    // from z 9.5 to 10.5, so the sample at z 10.3 falls on it.
    list.Submit(M(PrimitiveType::Plane), Place({0, -2, 10}, {0.1f, 1, 0.1f}), Color(1, 1, 1),
                nullptr, glow);
    scene.value()->Render(list, v, flat);
    Image img = ReadBackBuffer(W(), H());
    // Projects a world point to the pixel it is drawn at: divide by w, then map -1..1 to the
    // buffer, with y turned over because row 0 is the top. At 1280 x 720, (0, 3, 10) has a clip y
    // of about 0.52 and lands in row 172.
    auto at = [&](Vector3 world) {
        Vector4 c = v.projection * v.view * Vector4(world, 1);
        float x = (c.x / c.w * 0.5f + 0.5f) * static_cast<float>(W());
        float y = (0.5f - c.y / c.w * 0.5f) * static_cast<float>(H());
        return Pixel(img, static_cast<int>(x), static_cast<int>(y));
    };
    EXPECT_GT(at({3, 0, 10}).r, 0.9f);
    EXPECT_GT(at({0, 3, 10}).g, 0.9f);
    EXPECT_LT(at({0, 2, 10.3f}).b, 0.1f) << "a back face was drawn";
    EXPECT_GT(at({0, -2, 10.3f}).r, 0.9f) << "a front face was culled";
    // And the picture agrees with itself: red right of centre, green above.
    EXPECT_LT(at({-3, 0, 10}).r, 0.1f);
    window_->SwapBuffers();
}

TEST_F(GlWindow, ABadShadowMapSizeIsRefused) {
    // Zero, a size that is too small and one that is too large: both ends of the range must be
    // refused, and the message must quote the size.
    for (int size : {0, 8, 100000}) {
        auto r = SceneRenderer::Create(GlApiKind::Desktop33, size);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().find(std::to_string(size)), std::string::npos) << r.error();
    }
    // A refused renderer must not leave GL errors behind either.
    EXPECT_EQ(GpuStats::CheckErrors("bad shadow size"), 0);
}

TEST_F(GlWindow, ShaderErrorsNameTheShaderStageAndLine) {
    // The source has no version line: Shader::Create has to supply it. That is why the line
    // numbers in error messages need care.
    const char* vs =
        "layout(location = 0) in vec3 a_position;\nvoid main() { gl_Position = vec4(a_position, "
        "1.0); }\n";
    auto bad = Shader::Create("broken", vs,
                              "out vec4 o;\nvoid main() {\n  o = vec4(undefinedThing);\n}\n");
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("broken"), std::string::npos) << bad.error();
    EXPECT_NE(bad.error().find("fragment"), std::string::npos) << bad.error();
    // The undefined name is on the third line of the fragment source as passed in, not counting
    // whatever was put before it.
    EXPECT_NE(bad.error().find("3"), std::string::npos)
        << "driver line numbers follow our source: " << bad.error();
    // The fragment stage has a helper but no main, so it cannot become a complete program. This
    // covers the linking side, where there is no bad line to point at.
    auto unlinked =
        Shader::Create("unlinked", vs, "out vec4 o;\nvoid helper() { o = vec4(1.0); }\n");
    ASSERT_FALSE(unlinked.ok());
    EXPECT_NE(unlinked.error().find("unlinked"), std::string::npos) << unlinked.error();
    GpuStats::CheckErrors("shader errors");  // a failed compile is not a GL error
}

TEST_F(GlWindow, ShadersAlsoCompileAsGlslEs300) {
    // Desktop drivers with the ES 3 compatibility extension accept ES shaders,
    // which proves the sources stay inside the common subset.
    GLint n = 0;
    // Extensions are counted and then asked for one by one, because a core profile no longer
    // offers them as a single string.
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    bool es3 = false;
    for (GLint i = 0; i < n; ++i) {
        es3 |= std::string(reinterpret_cast<const char*>(glGetStringi(
                   GL_EXTENSIONS, static_cast<GLuint>(i)))) == "GL_ARB_ES3_compatibility";
    }
    if (!es3) GTEST_SKIP() << "driver cannot compile GLSL ES here";
    // Still the desktop context: only the shader dialect changes. The small shadow map is enough,
    // as nothing is drawn.
    auto scene = SceneRenderer::Create(GlApiKind::Es30, 256);
    EXPECT_TRUE(scene.ok()) << scene.error();
    auto sprites = SpriteBatch::Create(GlApiKind::Es30);
    EXPECT_TRUE(sprites.ok()) << sprites.error();
}

TEST_F(GlWindow, TexturesLoadFromFilesAndRefuseBadOnes) {
    // Four RGBA pixels: red, green, then blue and a half-transparent white.
    Image img{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}};
    std::string path = (std::filesystem::current_path() / "gl_texture_test.png").string();
    ASSERT_TRUE(SavePng(path, img).ok());
    auto tex = Texture::FromFile(path);
    ASSERT_TRUE(tex.ok()) << tex.error();
    EXPECT_EQ(tex.value()->width(), 2);
    auto missing = Texture::FromFile("/nonexistent.png");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("/nonexistent.png"), std::string::npos);
    std::filesystem::remove(path);
    EXPECT_EQ(GpuStats::CheckErrors("textures"), 0);
}

TEST_F(GlWindow, FollowsResizesAndDrawsTheUiToTheNewSize) {
    SDL_SetWindowSize(window_->sdlWindow(), 960, 400);
    // Nothing may be drawn before the new size has arrived, or W() and H() would still describe
    // the old buffer.
    ASSERT_TRUE(WaitForSize(960, 400));
    auto sprites = SpriteBatch::Create();
    ASSERT_TRUE(sprites.ok()) << sprites.error();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The whole canvas in white: 400 / 720 of its size, centred between bars.
    VirtualScreen screen;
    sprites.value()->Begin(screen, W(), H());
    sprites.value()->Draw({0, 0, 1280, 720}, Color::White());
    sprites.value()->End();
    Image img = ReadBackBuffer(W(), H());
    // The height limits the scale: 400 / 720 is about 0.556, less than 960 / 1280 = 0.75. The
    // canvas is then 711 pixels wide, which leaves 249 for the two bars.
    float bar = (960.0f - 1280.0f * 400.0f / 720.0f) / 2;  // ~124 pixels each side
    // The samples lie 3 pixels to either side of each edge, so rounding of the edge itself cannot
    // decide the result.
    EXPECT_LT(Pixel(img, static_cast<int>(bar) - 3, 200).r, 0.1f);
    EXPECT_GT(Pixel(img, static_cast<int>(bar) + 3, 200).r, 0.9f);
    EXPECT_GT(Pixel(img, 960 - static_cast<int>(bar) - 3, 200).r, 0.9f);
    EXPECT_LT(Pixel(img, 960 - static_cast<int>(bar) + 3, 200).r, 0.1f);
    EXPECT_EQ(GpuStats::CheckErrors("resize"), 0);
    // The window is shared, so the usual size is put back for the tests that follow.
    SDL_SetWindowSize(window_->sdlWindow(), 1280, 720);
    EXPECT_TRUE(WaitForSize(1280, 720));
    // The driver resizes the back buffer at a frame boundary, as a game's
    // loop gives it every frame.
    window_->SwapBuffers();
}

TEST_F(GlWindow, RendersOnAnEs30ContextToo) {
    // A second window with its own context, which becomes the current one. Both the skip below and
    // the end of the test must make the suite's window current again.
    auto es = Window::Create({.title = "Holdout ES test",
                              .width = 320,
                              .height = 180,
                              .vsync = false,
                              .hidden = true,
                              .msaaSamples = 0,
                              .api = GlApiKind::Es30});
    if (!es) {
        window_->MakeCurrent();
        GTEST_SKIP() << "no ES 3.0 context here: " << es.error();
    }
    {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The block around it ends the life of the renderer and the mesh while their context
        // still exists.
        EXPECT_EQ(es.value()->glVersion().rfind("OpenGL ES 3", 0), 0u) << es.value()->glVersion();
        EXPECT_FALSE(es.value()->glRenderer().empty());
        auto scene = SceneRenderer::Create(GlApiKind::Es30, 512);
        ASSERT_TRUE(scene.ok()) << scene.error();
        // The suite's meshes were uploaded in the other context, so this one gets a box of its
        // own.
        Mesh box;
        ASSERT_TRUE(box.Upload(MakeBox()).ok());
        DrawList list;
        for (int i = 0; i < 10; ++i) {
            // Ten boxes side by side, from x = -5 to 4. The one at x = 0 covers the centre pixel
            // sampled below.
            list.Submit(box, Place({static_cast<float>(i) - 5, 0, 8}), Color(0.9f, 0.2f, 0.2f));
        }
        list.SubmitBillboard({.position = {0, 2, 8}});
        SceneView v = View();
        v.eye = math::kZero;
        v.view = ViewMatrix(math::kZero, math::Identity());
        // Only the viewport needs replacing: 320 x 180 has the same 16:9 shape as the suite's 1280
        // x 720, so the projection from View() still fits.
        v.viewportWidth = es.value()->drawableWidth();
        v.viewportHeight = es.value()->drawableHeight();
        GpuStats::BeginFrame();
        scene.value()->Render(list, v, SceneLighting{});
        EXPECT_EQ(GpuStats::frame().glErrors, 0);
        EXPECT_EQ(scene.value()->lastStats().opaqueDrawCalls, 1);
        Image img = ReadBackBuffer(v.viewportWidth, v.viewportHeight);
        Color centre = Pixel(img, v.viewportWidth / 2, v.viewportHeight / 2);
        EXPECT_GT(centre.r, centre.b + 0.2f) << "the boxes are not on screen";
    }
    // The second window goes first, then the suite's context is made current for the next test.
    es.value().reset();
    window_->MakeCurrent();
}

TEST_F(GlWindow, TextureCacheUploadsOncePerAssetAndForgetsFreedOnes) {
    struct Picture {
        std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(4 * 4 * 4, 200);
    };
    TextureCache cache;
    int decoded = 0;
    // Makes the callback that hands over the pixels and counts its calls, so the counter shows how
    // often the cache really asked. The callback owns a reference to its picture, so a cache that
    // kept it would keep the picture alive.
    auto pixelsOf = [&](const std::shared_ptr<Picture>& p) {
        return [&decoded, p] {
            ++decoded;
            // An empty picture is passed on as a null pointer, which stands for one that could not
            // be decoded.
            return PixelView{4, 4, p->rgba.empty() ? nullptr : p->rgba.data()};
        };
    };
    auto a = std::make_shared<Picture>();
    auto b = std::make_shared<Picture>();
    const Texture* ta = cache.Get(a, pixelsOf(a));
    ASSERT_NE(ta, nullptr);
    EXPECT_EQ(cache.Get(a, pixelsOf(a)), ta);
    // Both pictures hold the same bytes, so this shows that the cache goes by the asset's identity
    // and not by its content.
    EXPECT_NE(cache.Get(b, pixelsOf(b)), ta);
    EXPECT_EQ(decoded, 2);
    EXPECT_EQ(cache.uploads(), 2);

    auto broken = std::make_shared<Picture>();
    broken->rgba.clear();
    EXPECT_EQ(cache.Get(broken, pixelsOf(broken)), nullptr);
    // The failure is remembered: the second request answers null without asking for the pixels,
    // which would otherwise happen on every frame.
    EXPECT_EQ(cache.Get(broken, pixelsOf(broken)), nullptr);
    EXPECT_EQ(decoded, 3);  // not decoded again
    // No asset means no texture, and the empty callback must not be called on the way.
    EXPECT_EQ(cache.Get(nullptr, {}), nullptr);

    // Dropping these references must free both pictures, which works only if the cache holds no
    // owning reference. Of the three entries, the one for b is left after Collect.
    a.reset();
    broken.reset();
    cache.Collect();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(GpuStats::CheckErrors("texture cache"), 0);
}

TEST_F(GlWindow, SunShadowsDarkenOnlyWhatReceivesThem) {
    auto scene = SceneRenderer::Create();
    ASSERT_TRUE(scene.ok()) << scene.error();
    SceneView v = View();
    v.eye = Vector3(0, 6, 0);
    v.view = ViewMatrix(v.eye, math::LookRotation(Vector3(0, 0, 12) - v.eye));
    SceneLighting light;
    // The light moves half a unit along +z for each unit it falls, so the box at height 3 casts
    // its shadow 1.5 units further on, around z = 11.5.
    light.sun.direction = glm::normalize(Vector3(0, -1, 0.5f));
    light.shadowCentre = Vector3(0, 0, 10);
    light.shadowExtent = 20;
    // Renders the same scene with just the plane's flag changed and returns the plane's green at
    // the two points. Both have the same z, and the second is 3 units to the side, well past the
    // shadow of a box one unit wide.
    auto shade = [&](bool receives) {
        DrawList list;
        list.Submit(M(PrimitiveType::Plane), Place({0, 0, 10}), Color::White(), nullptr,
                    {.receivesShadow = receives});
        list.Submit(M(PrimitiveType::Box), Place({0, 3, 10}), Color(0.5f, 0.5f, 0.5f));
        scene.value()->Render(list, v, light);
        Image img = ReadBackBuffer(W(), H());
        auto at = [&](Vector3 world) {
            Vector4 c = v.projection * v.view * Vector4(world, 1);
            return Pixel(img, static_cast<int>((c.x / c.w * 0.5f + 0.5f) * static_cast<float>(W())),
                         static_cast<int>((0.5f - c.y / c.w * 0.5f) * static_cast<float>(H())));
        };
        // Under the box's shadow (cast 1.5 units along +z) and well clear of it.
        return std::pair(at({0, 0, 11.5f}).g, at({3, 0, 11.5f}).g);
    };
    auto [shadowed, lit] = shade(true);
    // The margin of 30 percent tells a real shadow from small differences in shading.
    EXPECT_LT(shadowed, lit * 0.7f);
    auto [unshadowed, lit2] = shade(false);
    EXPECT_NEAR(unshadowed, lit2, 0.02f);
    EXPECT_EQ(GpuStats::CheckErrors("shadows"), 0);
}

TEST_F(GlWindow, ACameraWithAViewportClearsAndDrawsOnlyItsPart) {
    auto scene = SceneRenderer::Create();
    ASSERT_TRUE(scene.ok()) << scene.error();
    glClearColor(0, 0, 0, 1);
    // Blackens the whole buffer first, so that red found in the left half can only come from a
    // clear that ignored the viewport.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SceneView v = View();
    v.viewportX = W() / 2;
    v.viewportWidth = W() / 2;
    v.clearColor = Color(1, 0, 0);
    // The half-width viewport is 640 x 720, so it needs its own aspect ratio. With the one from
    // View() the box would come out squeezed.
    v.projection = PerspectiveMatrix(
        60, static_cast<float>(v.viewportWidth) / static_cast<float>(H()), 0.3f, 200);
    DrawList list;
    list.Submit(M(PrimitiveType::Box), Place({0, 0, 0}, {3, 3, 3}), Color(0, 1, 0), nullptr,
                {.emissive = 1});
    scene.value()->Render(list, v, SceneLighting{});
    Image img = ReadBackBuffer(W(), H());
    EXPECT_LT(Pixel(img, W() / 4, 20).r, 0.1f) << "cleared outside the viewport";
    // At 1280 x 720 this is (760, 20): inside the right half but above the box, so it shows the
    // clear colour.
    EXPECT_GT(Pixel(img, W() * 3 / 4 - 200, 20).r, 0.9f);
    EXPECT_GT(Pixel(img, W() * 3 / 4, H() / 2).g, 0.9f) << "the box is centred in its viewport";
    EXPECT_LT(Pixel(img, W() / 2 - 2, H() / 2).g, 0.1f);
}

TEST_F(GlWindow, FontLibraryBakesEachSizeOnceAndRebakesForANewResolution) {
    FontLibrary fonts;
    const Font* f24 = fonts.Get(24);
    ASSERT_NE(f24, nullptr);
    // A size close to one already baked shares its font, so sizes that vary by fractions do not
    // each build an atlas.
    EXPECT_EQ(fonts.Get(24.3f), f24);
    EXPECT_NE(fonts.Get(40), f24);
    EXPECT_EQ(fonts.bakedSizes(), 2u);
    // Measured before the resolution changes, because that drops the baked fonts. f24 is not used
    // after this point.
    float width = f24->Measure("Game over").x;
    fonts.SetResolution(2);  // a high-DPI window: same layout, twice the pixels
    EXPECT_EQ(fonts.bakedSizes(), 0u);
    const Font* sharp = fonts.Get(24);
    ASSERT_NE(sharp, nullptr);
    // Text keeps its width in layout units, so a sharper font must not shift a layout. The 3
    // percent allows for metrics that differ a little between pixel sizes.
    EXPECT_NEAR(sharp->Measure("Game over").x, width, width * 0.03f);
    EXPECT_GT(sharp->atlas().width(), 0);

    // The missing font is expected, so its log message is muted. The switch is global and is
    // turned back below, and the checks in between are EXPECTs, which do not leave the test early.
    Log::SetQuiet(true);
    FontLibrary missing("/nonexistent/font.ttf");
    EXPECT_EQ(missing.Get(20), nullptr);
    EXPECT_EQ(missing.Get(30), nullptr);
    Log::SetQuiet(false);
    EXPECT_EQ(GpuStats::CheckErrors("font library"), 0);
}

TEST_F(GlWindow, AtlasCellsMapOverTheMeshAndTwoSidedQuadsShowTheirBacks) {
    auto scene = SceneRenderer::Create();
    ASSERT_TRUE(scene.ok()) << scene.error();
    // A 2 x 1 atlas: red cell, green cell.
    const std::uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255};
    // Smoothing and mipmaps are off because the cells are one texel wide: any filtering would mix
    // red into the green.
    auto atlas = Texture::FromPixels(2, 1, px, {.smooth = false, .mipmaps = false});
    ASSERT_TRUE(atlas.ok()) << atlas.error();
    Mesh quad;
    ASSERT_TRUE(quad.Upload(MakeQuad()).ok());
    SceneView v = View();
    v.eye = math::kZero;
    v.view = ViewMatrix(math::kZero, math::Identity());
    SceneLighting flat;
    flat.sun.shadows = false;
    DrawList list;
    DrawItem front{
        &quad, atlas->get(), Place({-2, 0, 10}, {2, 2, 1}), Color::White(), {.emissive = 1}};
    // Start and size as shares of the texture: from u = 0.5, half the width and the full height.
    front.uvRect = Vector4(0.5f, 0, 0.5f, 1);  // the green cell
    list.Submit(front);
    // Turned away from the camera: culled unless two-sided.
    DrawItem back = front;
    // Turned 180 degrees about y, so the camera sees its back. The two-sided flag alone makes it
    // visible.
    back.model = Place({2, 0, 10}, {2, 2, 1}, 180);
    back.options.twoSided = true;
    list.Submit(back);
    // The control for the quad before it: also turned away, but one-sided, so the clear colour
    // must show through where it stands.
    DrawItem hidden = back;
    hidden.model = Place({0, 3, 10}, {2, 2, 1}, 180);
    hidden.options.twoSided = false;
    list.Submit(hidden);
    scene.value()->Render(list, v, flat);
    Image img = ReadBackBuffer(W(), H());
    auto at = [&](Vector3 world) {
        Vector4 c = v.projection * v.view * Vector4(world, 1);
        return Pixel(img, static_cast<int>((c.x / c.w * 0.5f + 0.5f) * static_cast<float>(W())),
                     static_cast<int>((0.5f - c.y / c.w * 0.5f) * static_cast<float>(H())));
    };
    // Left of the quad's middle: the red cell's side of the whole texture.
    Color f = at({-2.5f, 0, 10}), b = at({2, 0, 10}), h = at({0, 3, 10});
    // The sample is left of the quad's middle. If the cell were ignored and the whole texture
    // stretched over the quad, it would be red.
    EXPECT_GT(f.g, 0.9f);
    EXPECT_LT(f.r, 0.1f);
    EXPECT_GT(b.g, 0.9f);
    EXPECT_NEAR(h.r, v.clearColor.r, 0.02f) << "a one-sided back face was drawn";
    EXPECT_EQ(GpuStats::CheckErrors("atlas"), 0);
}

TEST_F(GlWindow, SpritesAndTextStayUprightInYUpUnits) {
    auto sprites = SpriteBatch::Create();
    ASSERT_TRUE(sprites.ok()) << sprites.error();
    auto font = Font::Load(kDefaultFontPath, 64);
    ASSERT_TRUE(font.ok()) << font.error();
    // A 1 x 2 picture: red row on top, green below.
    const std::uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255};
    auto tex = Texture::FromPixels(1, 2, px, {.smooth = false, .mipmaps = false});
    ASSERT_TRUE(tex.ok()) << tex.error();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // A 4 x 4 frame whose top row alone is blue, for a nine-slice with a
    // top border only.
    std::vector<std::uint8_t> frame(4 * 4 * 4, 255);
    // The first four pixels are the top row and become blue. The other twelve become a darker
    // green, and alpha stays 255.
    for (int i = 0; i < 16; ++i) {
        bool top = i < 4;
        frame[static_cast<size_t>(i * 4)] = 0;
        frame[static_cast<size_t>(i * 4 + 1)] = top ? 0 : 160;
        frame[static_cast<size_t>(i * 4 + 2)] = top ? 255 : 0;
    }
    auto frameTex = Texture::FromPixels(4, 4, frame.data(), {.smooth = false, .mipmaps = false});
    ASSERT_TRUE(frameTex.ok()) << frameTex.error();
    VirtualScreen screen;
    SpriteBatch& ui = **sprites;
    std::vector<Image> shots;
    // The y-down picture is taken first and serves as the reference for the y-up one at the end.
    for (bool up : {false, true}) {
        SCOPED_TRACE(up ? "y up" : "y down");
        glClear(GL_COLOR_BUFFER_BIT);
        // The same places on screen in both units, given from the top-left.
        auto place = [&](float x, float y, float w, float h) {
            // With y up, a rectangle is given by its lower edge, so its height comes off as well.
            // The 200 x 200 square at (100, 100) becomes (-540, 60), and its top at 260 is again
            // 100 below the canvas's upper edge at 360.
            return up ? Rect{x - 640, 360 - y - h, w, h} : Rect{x, y, w, h};
        };
        // Text is placed by its top in both units, so no height is taken off here: 360 - 100 =
        // 260.
        Vector2 textAt = up ? Vector2(500 - 640, 360 - 100) : Vector2(500, 100);
        if (up)
            ui.Begin(screen.CenteredProjection(W(), H()), W(), H());
        else
            ui.Begin(screen, W(), H());
        ui.Draw(place(100, 100, 200, 200), Color::White(), tex->get());
        ui.DrawText(**font, "T", textAt, Color::White());
        // The border is one pixel at the top only, drawn at scale 20, so the blue strip covers y
        // 100 to 120. The samples at 110 and 210 lie inside and below it.
        ui.DrawNineSlice(place(700, 100, 300, 120), **frameTex, Vector4(0, 1, 0, 0), Color::White(),
                         20);
        ui.DrawRotated(place(100, 400, 200, 40), 30, Color(1, 1, 0));
        // The cyan square is larger than the clip on all sides, so the visible patch has the
        // clip's shape and a misplaced clip shows up in the comparison.
        ui.PushClip(place(700, 400, 100, 100));
        ui.Draw(place(650, 350, 300, 300), Color(0, 1, 1));
        ui.PopClip();
        ui.End();
        Image img = ReadBackBuffer(W(), H());
        EXPECT_GT(Pixel(img, 200, 150).r, 0.9f) << "top row on top";
        EXPECT_GT(Pixel(img, 200, 250).g, 0.9f);
        EXPECT_GT(Pixel(img, 850, 110).b, 0.9f) << "the frame's top border at the top";
        EXPECT_LT(Pixel(img, 850, 210).b, 0.9f);
        // A "T": its bar is wider than its stem, and the bar is at the top.
        Vector2 box = font.value()->Measure("T");
        // Counts the bright pixels of one row across the measured width. Canvas units are used as
        // pixel positions, which holds at 1280 x 720.
        auto inkWidth = [&](int y) {
            int n = 0;
            for (int x = 500; x < 500 + static_cast<int>(box.x); ++x)
                n += Pixel(img, x, y).r > 0.5f;
            return n;
        };
        // The widest row of each half stands for that half. In an upright T the bar is in the
        // upper half and only the stem in the lower, while upside down the two would swap.
        int topInk = 0, bottomInk = 0;
        for (int y = 100; y < 100 + static_cast<int>(box.y * 0.5f); ++y)
            topInk = std::max(topInk, inkWidth(y));
        for (int y = 100 + static_cast<int>(box.y * 0.5f); y < 100 + static_cast<int>(box.y); ++y)
            bottomInk = std::max(bottomInk, inkWidth(y));
        EXPECT_GT(topInk, bottomInk * 2) << "the T's bar is at the top";
        shots.push_back(std::move(img));
    }
    // Everything else (the turned bar's sense, the clip) matches too.
    int differing = 0;
    // Compares channel bytes, not pixels. Differences up to 40 are ignored, and fewer than 200
    // larger ones are accepted, which leaves room for edges that are rasterised slightly
    // differently.
    for (size_t i = 0; i < shots[0].rgba.size(); ++i) {
        differing += std::abs(int{shots[0].rgba[i]} - int{shots[1].rgba[i]}) > 40;
    }
    EXPECT_LT(differing, 200) << "y-up drawing differs from y-down drawing";
    EXPECT_EQ(GpuStats::CheckErrors("y-up sprites"), 0);
}

TEST_F(GlWindow, FullscreenFillsTheDisplayAndReturnsToTheWindowedSize) {
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_->sdlWindow()), &display), 0);
    // A size other than the usual 1280 x 720, so that coming back to it proves the windowed size
    // was remembered and not just reset.
    SDL_SetWindowSize(window_->sdlWindow(), 800, 600);
    ASSERT_TRUE(WaitForSize(800, 600));
    window_->ToggleFullscreen();
    EXPECT_TRUE(window_->fullscreen());
    // The size change arrives through window events, so it is waited for, while the fullscreen
    // flag is expected to change at once.
    EXPECT_TRUE(WaitForSize(display.w, display.h)) << W() << "x" << H();
    window_->ToggleFullscreen();
    EXPECT_FALSE(window_->fullscreen());
    EXPECT_TRUE(WaitForSize(800, 600)) << W() << "x" << H();
    // Puts the usual size back for the tests that share this window.
    SDL_SetWindowSize(window_->sdlWindow(), 1280, 720);
    EXPECT_TRUE(WaitForSize(1280, 720));
    window_->SwapBuffers();  // the driver takes the new size at a frame boundary
}

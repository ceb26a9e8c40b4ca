// The parts of the GL layer that need no display: shapes, batching, view
// maths, the virtual screen and text layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/render/gl/DrawList.h"
#include "platform/render/gl/Font.h"
#include "platform/render/gl/Mesh.h"
#include "platform/render/gl/Primitives.h"
#include "platform/render/gl/RibbonBuilder.h"
#include "platform/render/gl/SpriteBatch.h"
#include "platform/render/gl/TextLayout.h"
#include "platform/render/gl/Texture.h"
#include "platform/render/gl/ViewMath.h"

using namespace engine;
using namespace engine::gl;

namespace {

// Volume enclosed by a closed mesh, positive when its faces wind outward.
float SignedVolume(const MeshData& m) {
    double v = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vector3& a = m.vertices[m.indices[i]].position;
        const Vector3& b = m.vertices[m.indices[i + 1]].position;
        const Vector3& c = m.vertices[m.indices[i + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

struct ShapeCase {
    const char* name;
    Vector3 min, max;
    float volume;  // of the ideal shape; zero for the open plane
};

constexpr float kPi = math::kPi;

const ShapeCase kShapes[] = {
    {"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.0f},
    {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, kPi / 6},
    {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, kPi * 0.25f * 1 + kPi / 6},
    {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, kPi * 0.25f * 2},
    {"cone", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, kPi * 0.25f * 2 / 3},
    {"plane", {-5, 0, -5}, {5, 0, 5}, 0},
};

}  // namespace

TEST(Primitives, HaveTheirSizesOutwardWindingAndUnitNormals) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        PrimitiveType type{};
        ASSERT_TRUE(ParsePrimitiveType(c.name, type));
        MeshData m = MakePrimitive(type, 32);
        ASSERT_GT(m.triangleCount(), 0u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m.boundsMin()[k], c.min[k], 1e-4f);
            EXPECT_NEAR(m.boundsMax()[k], c.max[k], 1e-4f);
        }
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (const Vertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // Each face turns the way its vertices' normals say it does.
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const Vertex& a = m.vertices[m.indices[i]];
            const Vertex& b = m.vertices[m.indices[i + 1]];
            const Vertex& d = m.vertices[m.indices[i + 2]];
            Vector3 face = glm::cross(b.position - a.position, d.position - a.position);
            ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << "triangle " << i / 3;
        }
        // A closed shape encloses its volume (a missing cap or an inside-out
        // part shows here); tessellation loses a little on round ones.
        if (c.volume > 0) {
            EXPECT_GT(SignedVolume(m), c.volume * 0.97f);
            EXPECT_LE(SignedVolume(m), c.volume * 1.0001f);
        }
    }
}

TEST(Primitives, UnknownNamesAreRefused) {
    PrimitiveType type = PrimitiveType::Box;
    EXPECT_FALSE(ParsePrimitiveType("Box", type));
    EXPECT_FALSE(ParsePrimitiveType("torus", type));
    EXPECT_FALSE(ParsePrimitiveType("", type));
}

TEST(ViewMath, CameraAtRestSeesPlusXRightPlusYUpAndPlusZAhead) {
    Matrix4 vp =
        PerspectiveMatrix(60, 16.0f / 9.0f, 0.1f, 100) * ViewMatrix(math::kZero, math::Identity());
    auto ndc = [&](Vector3 p) {
        Vector4 c = vp * Vector4(p, 1);
        return Vector3(c) / c.w;
    };
    EXPECT_GT(ndc({1, 0, 5}).x, 0.1f);
    EXPECT_GT(ndc({0, 1, 5}).y, 0.1f);
    EXPECT_LT(ndc({0, 0, 5}).z, ndc({0, 0, 50}).z);  // farther is deeper
    EXPECT_NEAR(ndc({0, 0, 0.1f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(ndc({0, 0, 100}).z, 1.0f, 1e-4f);
    Vector4 behind = vp * Vector4(0, 0, -5, 1);
    EXPECT_LT(behind.w, 0.0f);  // clipped
}

TEST(ViewMath, TurnedCameraFollowsItsRotation) {
    // A quarter turn about +y points the camera along +x; its right is then -z.
    Quaternion rot = math::Euler(0, 90, 0);
    Vector3 eye(2, 1, 3);
    Matrix4 vp = PerspectiveMatrix(60, 1, 0.1f, 100) * ViewMatrix(eye, rot);
    auto ndc = [&](Vector3 p) {
        Vector4 c = vp * Vector4(eye + p, 1);
        return Vector3(c) / c.w;
    };
    EXPECT_NEAR(ndc({5, 0, 0}).x, 0.0f, 1e-4f);
    EXPECT_GT(ndc({5, 0, -1}).x, 0.1f);
    // Looking down 30 degrees: what lies ahead and below is on screen centre.
    Quaternion down = math::Euler(30, 0, 0);
    Matrix4 vp2 = PerspectiveMatrix(60, 1, 0.1f, 100) * ViewMatrix(math::kZero, down);
    Vector4 c = vp2 * Vector4(math::Rotate(down, math::kForward) * 10.0f, 1);
    EXPECT_NEAR(c.x / c.w, 0.0f, 1e-4f);
    EXPECT_NEAR(c.y / c.w, 0.0f, 1e-4f);
}

TEST(VirtualScreen, FitsTheCanvasAndMapsBothWays) {
    VirtualScreen vs;
    struct Case {
        int w, h;
        float scale;
        Vector2 offset;
    } cases[] = {
        {1280, 720, 1.0f, {0, 0}},
        {2560, 1440, 2.0f, {0, 0}},    // high-DPI back buffer
        {1920, 720, 1.0f, {320, 0}},   // wider: bars left and right
        {1280, 1024, 1.0f, {0, 152}},  // taller: bars above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_FLOAT_EQ(vs.Scale(c.w, c.h), c.scale);
        EXPECT_NEAR(vs.Offset(c.w, c.h).x, c.offset.x, 1e-3f);
        EXPECT_NEAR(vs.Offset(c.w, c.h).y, c.offset.y, 1e-3f);
        Vector2 p = vs.ToPixels({640, 360}, c.w, c.h);
        EXPECT_NEAR(p.x, c.w / 2.0f, 1e-3f);
        EXPECT_NEAR(p.y, c.h / 2.0f, 1e-3f);
        Vector2 back = vs.ToVirtual(vs.ToPixels({100, 50}, c.w, c.h), c.w, c.h);
        EXPECT_NEAR(back.x, 100, 1e-3f);
        EXPECT_NEAR(back.y, 50, 1e-3f);
        // The canvas's top-left corner lands at clip (-1, 1) only without bars.
        Vector4 clip = vs.Projection(c.w, c.h) * Vector4(0, 0, 0, 1);
        EXPECT_NEAR(clip.x, -1 + 2 * c.offset.x / c.w, 1e-4f);
        EXPECT_NEAR(clip.y, 1 - 2 * c.offset.y / c.h, 1e-4f);
    }
}

TEST(VirtualScreen, CentredUnitsPutTheOriginMidScreenWithYUp) {
    VirtualScreen vs;
    for (auto [w, h] : {std::pair(1280, 720), std::pair(1280, 960), std::pair(2560, 1080)}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Matrix4 p = vs.CenteredProjection(w, h);
        Vector4 centre = p * Vector4(0, 0, 0, 1);
        EXPECT_NEAR(centre.x, 0, 1e-5f);
        EXPECT_NEAR(centre.y, 0, 1e-5f);
        // The canvas's top-right corner lies up and right, inside the edges.
        Vector4 corner = p * Vector4(640, 360, 0, 1);
        EXPECT_GT(corner.y, 0.0f);
        EXPECT_LE(corner.x, 1.0f + 1e-5f);
        EXPECT_LE(corner.y, 1.0f + 1e-5f);
        EXPECT_NEAR(std::max(corner.x, corner.y), 1.0f, 1e-5f);  // touches one pair of edges
    }
    // The same rectangle clips the same pixels in either set of units.
    ScissorBox down = ToScissor({100, 50, 200, 100}, vs, 1280, 960);
    ScissorBox up =
        ToScissor({100 - 640, 360 - 150, 200, 100}, vs.CenteredProjection(1280, 960), 1280, 960);
    EXPECT_EQ(down.x, up.x);
    EXPECT_EQ(down.y, up.y);
    EXPECT_EQ(down.w, up.w);
    EXPECT_EQ(down.h, up.h);
}

TEST(SpriteClip, ScissorIsInBackBufferPixelsFromTheBottom) {
    VirtualScreen vs;
    ScissorBox b = ToScissor({100, 50, 200, 100}, vs, 2560, 1440);
    EXPECT_EQ(b.x, 200);
    EXPECT_EQ(b.w, 400);
    EXPECT_EQ(b.h, 200);
    EXPECT_EQ(b.y, 1440 - (100 + 200));
    ScissorBox empty = ToScissor({10, 10, 0, 50}, vs, 1280, 720);
    EXPECT_EQ(empty.w * empty.h, 0);
    Rect r = Intersect({0, 0, 100, 100}, {50, 80, 100, 100});
    EXPECT_FLOAT_EQ(r.x, 50);
    EXPECT_FLOAT_EQ(r.w, 50);
    EXPECT_FLOAT_EQ(r.h, 20);
    EXPECT_FLOAT_EQ(Intersect({0, 0, 10, 10}, {20, 20, 5, 5}).w, 0);
}

TEST(NineSlice, CornersKeepTheirSizeAndTheMiddleStretches) {
    // A 32 x 32 picture with 8-pixel corners over a 200 x 100 button.
    auto pieces = NineSlice({10, 20, 200, 100}, 32, 32, Vector4(8), 1.0f);
    ASSERT_EQ(pieces.size(), 9u);
    float area = 0;
    for (const auto& p : pieces) area += p.rect.w * p.rect.h;
    EXPECT_FLOAT_EQ(area, 200.0f * 100.0f);  // covered once, no gaps
    EXPECT_FLOAT_EQ(pieces[0].rect.w, 8);    // top-left corner
    EXPECT_FLOAT_EQ(pieces[0].uv.w, 0.25f);
    EXPECT_FLOAT_EQ(pieces[4].rect.w, 184);  // middle
    EXPECT_FLOAT_EQ(pieces[4].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(pieces[4].uv.w, 0.5f);
    EXPECT_FLOAT_EQ(pieces[8].rect.x + pieces[8].rect.w, 210);
    // Narrower than two corners: they shrink together and the middle column goes.
    auto thin = NineSlice({0, 0, 10, 100}, 32, 32, Vector4(8), 1.0f);
    ASSERT_EQ(thin.size(), 6u);
    EXPECT_FLOAT_EQ(thin[0].rect.w, 5);
    // No border: one stretched piece.
    EXPECT_EQ(NineSlice({0, 0, 50, 50}, 16, 16, Vector4(0)).size(), 1u);
    EXPECT_TRUE(NineSlice({0, 0, 50, 50}, 0, 16, Vector4(4)).empty());
}

TEST(RadialFill, SweepsFromTheTopOnScreenAndCoversItsShareOfTheRectangle) {
    const Rect r{10, 20, 200, 100};
    auto area = [](const RadialOutline& o) {
        float twice = 0;
        for (int i = 1; i + 1 < o.count; ++i) {
            const Vector2 a = o.points[i] - o.points[0], b = o.points[i + 1] - o.points[0];
            twice += std::abs(a.x * b.y - a.y * b.x);
        }
        return twice * 0.5f;
    };
    for (bool yUp : {true, false})
        for (bool clockwise : {true, false}) {
            SCOPED_TRACE(testing::Message() << (yUp ? "y up" : "y down")
                                            << (clockwise ? ", clockwise" : ", anticlockwise"));
            EXPECT_LT(RadialFill(r, 0, clockwise, yUp).count, 3);
            // Quarters of a turn are quarters of any rectangle, by symmetry.
            for (float fill : {0.25f, 0.5f, 0.75f, 1.0f})
                EXPECT_NEAR(area(RadialFill(r, fill, clockwise, yUp)), fill * r.w * r.h, 1.0f)
                    << fill;
            const RadialOutline q = RadialFill(r, 0.25f, clockwise, yUp);
            // The centre, the top middle, the corner passed and the side's middle.
            ASSERT_EQ(q.count, 4);
            EXPECT_EQ(q.points[0], Vector2(110, 70));
            const float top = yUp ? 120 : 20, side = clockwise ? 210 : 10;
            EXPECT_NEAR(q.points[1].x, 110, 1e-3f);
            EXPECT_NEAR(q.points[1].y, top, 1e-3f);
            EXPECT_NEAR(q.points[2].x, side, 1e-3f);
            EXPECT_NEAR(q.points[2].y, top, 1e-3f);
            EXPECT_NEAR(q.points[3].x, side, 1e-3f);
            EXPECT_NEAR(q.points[3].y, 70, 1e-3f);
        }
    // Every point of a sweep ends on the rectangle's edge.
    const RadialOutline o = RadialFill(r, 0.7f, true, true);
    ASSERT_EQ(o.count, 6);  // centre, start, three corners, end
    for (int i = 1; i < o.count; ++i) {
        const Vector2 p = o.points[i];
        const bool onX = std::abs(p.x - 10) < 1e-3f || std::abs(p.x - 210) < 1e-3f;
        const bool onY = std::abs(p.y - 20) < 1e-3f || std::abs(p.y - 120) < 1e-3f;
        EXPECT_TRUE(onX || onY) << i << ": " << p.x << ", " << p.y;
    }
}

class DrawListBatching : public testing::Test {
  protected:
    static Matrix4 At(float x, float y, float z) {
        return glm::translate(Matrix4(1), Vector3(x, y, z));
    }
    Mesh box, sphere;  // never uploaded: only their identities matter here
    Texture brick;
    DrawList list;
    std::vector<size_t> order;
    std::vector<DrawBatch> batches;
};

TEST_F(DrawListBatching, IdenticalMeshesBecomeOneBatchWhateverTheirOrder) {
    for (int i = 0; i < 100; ++i) {
        list.Submit(box, At(static_cast<float>(i), 0, 0), Color(1, 0, 0));
        if (i % 10 == 0) list.Submit(sphere, At(0, static_cast<float>(i), 0));
    }
    list.Submit(box, At(0, 0, 1), Color::White(), &brick);
    list.BuildBatches(math::kZero, order, batches);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].mesh, &box);
    EXPECT_EQ(batches[0].count, 100u);
    EXPECT_EQ(batches[1].mesh, &sphere);
    EXPECT_EQ(batches[1].count, 10u);
    EXPECT_EQ(batches[2].texture, &brick);  // a texture is its own batch
    // The order holds every item once, each batch a contiguous run of its own.
    std::set<size_t> seen(order.begin(), order.end());
    EXPECT_EQ(seen.size(), list.items().size());
    for (const DrawBatch& b : batches) {
        for (size_t k = b.first; k < b.first + b.count; ++k) {
            EXPECT_EQ(list.items()[order[k]].mesh, b.mesh);
            EXPECT_EQ(list.items()[order[k]].texture, b.texture);
        }
    }
}

TEST_F(DrawListBatching, SeeThroughItemsComeAfterOpaqueFarToNear) {
    list.Submit(box, At(0, 0, 2), Color(1, 1, 1, 0.5f));  // near, faded
    list.Submit(box, At(0, 0, 5));                        // opaque
    list.Submit(box, At(0, 0, 9), Color(1, 1, 1, 0.5f));  // far, faded
    list.Submit(sphere, At(0, 0, 7), Color::White(), nullptr, {.blend = BlendMode::Additive});
    list.Submit(box, At(0, 0, 1), Color::White(), nullptr, {.castsShadow = false});
    list.BuildBatches(math::kZero, order, batches);
    ASSERT_EQ(batches.size(), 5u);
    EXPECT_EQ(batches[0].blend, BlendMode::Opaque);
    EXPECT_TRUE(batches[0].castsShadow);
    EXPECT_EQ(batches[1].blend, BlendMode::Opaque);
    EXPECT_FALSE(batches[1].castsShadow);  // shadow switch splits the batch
    // Far (z 9) box, additive sphere (7), near box (2): depth order wins over merging.
    EXPECT_EQ(batches[2].blend, BlendMode::Transparent);
    EXPECT_EQ(order[batches[2].first], 2u);
    EXPECT_EQ(batches[3].blend, BlendMode::Additive);
    EXPECT_EQ(order[batches[4].first], 0u);
}

TEST_F(DrawListBatching, SortOrderComesBeforeDistanceAndSidednessSplitsBatches) {
    list.Submit(box, At(0, 0, 1), Color(1, 1, 1, 0.5f), nullptr, {.sortOrder = 2});  // near, on top
    list.Submit(box, At(0, 0, 3), Color(1, 1, 1, 0.5f), nullptr, {.sortOrder = 1});
    list.Submit(box, At(0, 0, 9), Color(1, 1, 1, 0.5f), nullptr, {.sortOrder = 1});
    list.Submit(box, At(0, 0, 20), Color(1, 1, 1, 0.5f), nullptr, {.sortOrder = 2});  // far, on top
    list.Submit(sphere, At(0, 0, 5));
    list.Submit(sphere, At(0, 0, 6), Color::White(), nullptr, {.twoSided = true});
    list.BuildBatches(math::kZero, order, batches);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_FALSE(batches[0].twoSided);
    EXPECT_TRUE(batches[1].twoSided);
    // Order 1 far to near (z 9, 3), then order 2 far to near (z 20, 1): all one mesh, so
    // the four merge into one run that keeps that order.
    EXPECT_EQ(std::vector<size_t>(order.begin() + 2, order.end()),
              (std::vector<size_t>{2, 1, 3, 0}));
    EXPECT_EQ(batches[2].count, 4u);
}

TEST_F(DrawListBatching, NeighbouringSeeThroughItemsMergeAndBillboardsSortByDepth) {
    for (int i = 0; i < 5; ++i)
        list.Submit(box, At(0, 0, static_cast<float>(i)), Color(1, 1, 1, 0.3f));
    list.BuildBatches(math::kZero, order, batches);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].count, 5u);
    EXPECT_EQ(order.front(), 4u);

    list.Clear();
    list.SubmitBillboard({.position = {0, 0, 1}});
    list.SubmitBillboard({.position = {0, 0, 8}});
    list.SubmitBillboard({.position = {0, 0, 4}, .blend = BlendMode::Additive});
    list.BuildBillboardBatches(math::kZero, order, batches);
    EXPECT_EQ(order, (std::vector<size_t>{1, 2, 0}));
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[1].blend, BlendMode::Additive);
}

TEST(Ribbon, FacesTheEyeWithWidthAndColourGoingFromStartToEnd) {
    DrawList list;
    const Vector3 path[] = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {4, 0, 4}};  // last point repeated
    list.SubmitLine(path, 4, 0.2f, 1.0f, Color(1, 0, 0), Color(0, 0, 1));
    list.SubmitLine(path, 1, 1, 1, Color::White(), Color::White());  // a lone point: nothing
    ASSERT_EQ(list.lines().size(), 1u);
    Vector3 eye(2, 10, 2);
    std::vector<RibbonVertex> tri;
    BuildRibbon(list.lines()[0], list.linePoints(), eye, tri);
    ASSERT_EQ(tri.size(), 3u * 6u);
    for (const RibbonVertex& v : tri) ASSERT_FALSE(glm::any(glm::isnan(v.position)));
    // The first point's edges: across the path and the view, start width apart.
    Vector3 across = tri[1].position - tri[0].position;
    EXPECT_NEAR(glm::length(across), 0.2f, 1e-4f);
    EXPECT_NEAR(glm::dot(across, path[1] - path[0]), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(across, eye - path[0]), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(tri[0].color.r, 1.0f);
    // The last point: end width and colour, despite its zero-length segment.
    const RibbonVertex& end = tri.back();
    EXPECT_FLOAT_EQ(end.color.b, 1.0f);
    EXPECT_NEAR(glm::length(tri[tri.size() - 2].position - end.position), 1.0f, 1e-4f);
}

TEST(Utf8, DecodesCodePointsAndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {"Ab", {'A', 'b'}},         {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
        {"\xE2\x82\xAC", {0x20AC}}, {"\xF0\x9F\x98\x80", {0x1F600}},
        {"a\xC3", {'a', 0xFFFD}},  // cut short at the end
        {"\x80x", {0xFFFD, 'x'}},  // stray continuation byte
        {"\xC3(", {0xFFFD, '('}},  // lead byte without its continuation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::uint32_t> got;
        for (size_t at = 0; at < c.text.size();) got.push_back(NextCodepoint(c.text, at));
        EXPECT_EQ(got, c.expected);
    }
}

class TextLayoutTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kDefaultFontPath)) GTEST_SKIP() << "no DejaVu Sans installed";
        auto t = TextLayout::FromFile(kDefaultFontPath, 32);
        ASSERT_TRUE(t.ok()) << t.error();
        layout = std::move(*t);
    }
    TextLayout layout;
};

TEST_F(TextLayoutTest, MeasuresLinesAndScalesWithSize) {
    Vector2 one = layout.Measure("Hello", 32);
    EXPECT_GT(one.x, 50.0f);
    EXPECT_NEAR(one.y, 32.0f, 4.0f);
    Vector2 two = layout.Measure("Hello\nHi", 32);
    EXPECT_FLOAT_EQ(two.x, one.x);  // the widest line
    EXPECT_NEAR(two.y - one.y, layout.lineHeight(32), 1e-3f);
    EXPECT_NEAR(layout.Measure("Hello", 16).x, one.x / 2, 1e-3f);
    EXPECT_FLOAT_EQ(layout.Measure("", 32).x, 0.0f);
}

TEST_F(TextLayoutTest, GlyphQuadsSitInsideTheMeasuredBox) {
    Vector2 origin(100, 40);
    const char* text = "Wave 3: 12 zombies\nScore 4500";
    Vector2 box = layout.Measure(text, 24);
    int quads = 0;
    layout.Layout(text, origin, 24, [&](const GlyphQuad& q) {
        ++quads;
        EXPECT_GE(q.x0, origin.x - 2);
        EXPECT_LE(q.x1, origin.x + box.x + 2);
        EXPECT_GE(q.y0, origin.y - 2);
        EXPECT_LE(q.y1, origin.y + box.y + 2);
        EXPECT_LT(q.u0, q.u1);
        EXPECT_LT(q.v0, q.v1);
    });
    EXPECT_EQ(quads, 24);  // spaces and the line break draw nothing
}

TEST_F(TextLayoutTest, KerningAccentsAndMissingGlyphs) {
    // A kerned pair sets tighter than its letters apart.
    EXPECT_LT(layout.Measure("AV", 32).x, layout.Measure("A", 32).x + layout.Measure("V", 32).x);
    // A two-byte letter is one glyph, as wide as its own advance.
    EXPECT_NEAR(layout.Measure("\xC3\xA9", 32).x, layout.Measure("e", 32).x, 1.0f);
    // Outside the baked ranges: drawn as '?'.
    EXPECT_FLOAT_EQ(layout.Measure("\xE2\x82\xAC", 32).x, layout.Measure("?", 32).x);
}

TEST(TextLayoutErrors, MissingFileAndBadDataAreReported) {
    auto missing = TextLayout::FromFile("/nonexistent/font.ttf", 20);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_FALSE(TextLayout::FromMemory({1, 2, 3, 4, 5, 6, 7, 8}, 20).ok());
    EXPECT_FALSE(TextLayout::FromMemory({}, 20).ok());
    // A real font's header with its tables cut off must not be read past the end.
    std::ifstream in(kDefaultFontPath, std::ios::binary);
    std::vector<std::uint8_t> head(512);
    if (in.read(reinterpret_cast<char*>(head.data()), 512)) {
        EXPECT_FALSE(TextLayout::FromMemory(head, 20).ok());
    }
}

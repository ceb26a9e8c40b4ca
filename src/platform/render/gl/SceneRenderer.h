#pragma once
// Draws a DrawList: a shadow pass from the sun, the lit opaque batches, the
// see-through ones, the line ribbons and the billboards, with a hemisphere ambient, up to four
// point lights and distance fog. Meshes wholly outside the camera's view are
// left out of its passes, and those outside the shadow map's square out of
// the shadow pass (a caster off screen still shades what is on it). Owns its shaders and buffers;
// needs the context it was created in to be current for every call and at destruction.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Result.h"
#include "platform/render/gl/DrawList.h"
#include "platform/render/gl/RibbonBuilder.h"
#include "platform/render/gl/Window.h"

namespace engine::gl {

class Mesh;
class Shader;
class Texture;

struct DirectionalLight {
    Vector3 direction = glm::normalize(Vector3(0.4f, -1.0f, 0.6f));  // the way light travels
    Color color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    bool shadows = true;
};

struct PointLight {
    Vector3 position;
    Color color = Color::White();
    float range = 10;  // world units; no light past it
    float intensity = 1;
};

struct SceneLighting {
    Color skyAmbient{0.42f, 0.46f, 0.55f};
    Color groundAmbient{0.22f, 0.2f, 0.18f};
    DirectionalLight sun;
    // The four nearest to the camera (less their range) light the frame.
    std::vector<PointLight> pointLights;
    Color fogColor{0.55f, 0.6f, 0.66f};
    float fogStart = 30, fogEnd = 0;  // fogEnd <= fogStart: no fog
    // The square the shadow map covers: centred here, `shadowExtent` world
    // units across, looking along the sun.
    Vector3 shadowCentre;
    float shadowExtent = 40;
};

enum class ClearMode { ColorAndDepth, DepthOnly, None };

// The camera. Any view and projection pair that maps the engine's axes to GL
// clip space will do: ViewMath's, or the camera component's mirrored view
// with a right-handed projection (the two products are the same matrix).
struct SceneView {
    Matrix4 view{1}, projection{1};
    Vector3 eye;
    // The part of the back buffer drawn to, in pixels from its bottom-left.
    int viewportX = 0, viewportY = 0;
    int viewportWidth = 0, viewportHeight = 0;
    ClearMode clear = ClearMode::ColorAndDepth;
    Color clearColor{0.55f, 0.6f, 0.66f};
};

// What the last Render() issued, per pass.
struct SceneRenderStats {
    int shadowDrawCalls = 0;
    int opaqueDrawCalls = 0;
    int transparentDrawCalls = 0;
    int billboardDrawCalls = 0;
    int lineDrawCalls = 0;
    int instances = 0;
    // Meshes left out of the camera's passes, and of the shadow pass, for
    // lying wholly outside what each sees.
    int culled = 0, shadowCulled = 0;
};

class SceneRenderer {
  public:
    // Compiles the shaders; fails with the driver's message, or when the
    // shadow map's side (texels) is outside 16..8192.
    static Result<std::unique_ptr<SceneRenderer>> Create(GlApiKind api = GlApiKind::Desktop33,
                                                         int shadowMapSize = 2048);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws into the default framebuffer's viewport. Leaves depth testing
    // on, blending off and the depth mask set; a SpriteBatch afterwards sets
    // what it needs.
    void Render(const DrawList& list, const SceneView& view, const SceneLighting& lighting);
    const SceneRenderStats& lastStats() const { return stats_; }
    // The light's view-projection of the last shadow pass.
    const Matrix4& lightViewProjection() const { return lightViewProj_; }

  private:
    SceneRenderer() = default;
    bool CreateShadowTarget(int size);
    void CreateRibbonBuffers();
    void Clear(const SceneView& view);
    // The sun's view-projection for this frame; false when nothing casts.
    bool ShadowMatrix(const SceneLighting& lighting);
    void Cull(const DrawList& list, const Matrix4& viewProj, bool shadows);
    void ShadowPass();
    void MeshPass(const SceneView& view, const SceneLighting& lighting);
    void BillboardPass(const DrawList& list, const SceneView& view, const SceneLighting& lighting);
    void LinePass(const DrawList& list, const SceneView& view, const SceneLighting& lighting);
    void UploadInstances(const DrawList& list);
    void DrawMeshBatch(const DrawBatch& batch);
    void SetLightingUniforms(Shader& s, const SceneView& view, const SceneLighting& lighting);

    std::unique_ptr<Shader> lit_, depth_, billboard_, ribbon_;
    std::unique_ptr<Texture> white_, dot_;
    std::unique_ptr<Mesh> quad_;
    unsigned instanceVbo_ = 0, billboardVbo_ = 0;
    unsigned ribbonVao_ = 0, ribbonVbo_ = 0;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    bool shadowsRendered_ = false;
    Matrix4 lightViewProj_{1};
    std::vector<size_t> order_, shadowOrder_;
    std::vector<DrawBatch> batches_, shadowBatches_;
    std::vector<std::uint8_t> inView_, inShadow_;
    struct RankedLight {
        float reach;        // from the eye to the edge of its range
        std::size_t index;  // in the frame's list
        const PointLight* light;
    };
    std::vector<RankedLight> lights_;
    std::vector<float> staging_;
    std::vector<RibbonVertex> ribbonVerts_;
    SceneRenderStats stats_;
};

}  // namespace engine::gl

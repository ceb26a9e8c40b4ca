/*
 * Draws one view of a draw list with OpenGL. Render works out the sun's matrix, culls the items
 * into a camera mask and a shadow mask, has the list sort and batch each set, and uploads all mesh
 * instances into one buffer. The shadow pass then fills a depth map that the mesh pass samples,
 * and lines and billboards follow on top. The order is fixed: batches hold positions in the
 * uploaded buffer, and the billboard pass overwrites the order, batch and staging arrays the mesh
 * passes depend on.
 */
#include "platform/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GpuStats.h"
#include "platform/render/gl/Mesh.h"
#include "platform/render/gl/Primitives.h"
#include "platform/render/gl/RibbonBuilder.h"
#include "platform/render/gl/Shader.h"
#include "platform/render/gl/ShaderSources.h"
#include "platform/render/gl/Texture.h"
#include "platform/render/gl/ViewMath.h"

namespace engine::gl {

namespace {

// model 16, colour 4, parameters 4, normal matrix 12, uv rectangle 4
constexpr int kMeshInstanceFloats = 40;
constexpr int kBillboardInstanceFloats = 12;  // position+rotation 4, size 4, colour 4
// Sizes the uniform arrays in MeshPass; further lights are left out there, the farthest first.
constexpr int kMaxPointLights = 4;

Vector3 Rgb(const Color& c, float k = 1) {
    return Vector3(c.r, c.g, c.b) * k;
}

// Describes one per-instance attribute; the divisor of 1 advances it once per instance instead of
// once per vertex. GL records the buffer bound to GL_ARRAY_BUFFER at the time of the call, so the
// instance buffer must be bound first. Offsets are counted in floats: 16 becomes byte 64.
void PointAttribute(GLuint loc, int floats, size_t strideFloats, size_t offsetFloats) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
    glVertexAttribPointer(loc, floats, GL_FLOAT, GL_FALSE,
                          static_cast<GLsizei>(strideFloats * sizeof(float)),
                          reinterpret_cast<const void*>(offsetFloats * sizeof(float)));
}

// The default particle: a round spot with a soft edge, so untextured
// particles read as puffs rather than squares.
std::unique_ptr<Texture> MakeDot() {
    constexpr int n = 64;
    // Starts as opaque white; only the alpha byte of each pixel is rewritten below, so the dot
    // takes its shape from alpha alone.
    std::vector<std::uint8_t> px(n * n * 4, 255);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Samples at pixel centres, mapped to -1..1: x = 0 gives -63/64 and x = 63 gives
            // 63/64, which keeps the spot symmetric.
            float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1;
            float dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
            // The clamp handles the corners, which lie more than 1 from the centre. Squaring then
            // softens the edge: halfway out a is 0.5 and the stored alpha is 63.
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            px[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<std::uint8_t>(a * a * 255);
        }
    }
    return std::move(Texture::FromPixels(n, n, px.data()).value());
}

// Replaces the whole buffer and leaves it bound to GL_ARRAY_BUFFER.
void Orphan(GLuint vbo, const std::vector<float>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    GpuStats::DriverTime driver;
    // A fresh store each frame lets the driver keep drawing from last
    // frame's while we fill this one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
}

// Blended surfaces are still depth tested but do not write depth, so one does not hide another
// drawn after it. The state stays set after the call, so code that needs depth writes has to turn
// them back on.
void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (mode == BlendMode::Additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// Builds everything the passes need, or returns the first error. On an early return r is
// destroyed, and its destructor deletes the GL names made so far. A GL context must be current.
Result<std::unique_ptr<SceneRenderer>> SceneRenderer::Create(GlApiKind api, int shadowMapSize) {
    if (shadowMapSize < 16 || shadowMapSize > 8192) {
        return MakeError("shadow map size " + std::to_string(shadowMapSize) + " outside 16..8192");
    }
    std::unique_ptr<SceneRenderer> r(new SceneRenderer());
    // GLSL wants a function declared before it is used, so the fog source goes in front of each
    // fragment shader that is joined to it.
    std::string litFs =
        std::string(shaders::kFogFunction) + shaders::kLitFragment + shaders::kLitFragmentMain;
    std::string bbFs = std::string(shaders::kFogFunction) + shaders::kBillboardFragment;
    auto lit = Shader::Create("lit", shaders::kLitVertex, litFs, api);
    if (!lit) return MakeError(lit.error());
    auto depth = Shader::Create("depth", shaders::kDepthVertex, shaders::kDepthFragment, api);
    if (!depth) return MakeError(depth.error());
    auto bb = Shader::Create("billboard", shaders::kBillboardVertex, bbFs, api);
    if (!bb) return MakeError(bb.error());
    std::string ribbonFs = std::string(shaders::kFogFunction) + shaders::kRibbonFragment;
    auto ribbon = Shader::Create("ribbon", shaders::kRibbonVertex, ribbonFs, api);
    if (!ribbon) return MakeError(ribbon.error());
    r->ribbon_ = std::move(*ribbon);
    r->lit_ = std::move(*lit);
    r->depth_ = std::move(*depth);
    r->billboard_ = std::move(*bb);
    r->white_ = Texture::White();
    r->dot_ = MakeDot();
    r->quad_ = std::make_unique<Mesh>();
    if (auto up = r->quad_->Upload(MakeQuad()); !up) return MakeError(up.error());
    glGenBuffers(1, &r->instanceVbo_);
    glGenBuffers(1, &r->billboardVbo_);
    r->CreateRibbonBuffers();
    if (!r->CreateShadowTarget(shadowMapSize)) return MakeError("shadow map target incomplete");
    // GL keeps errors in a flag instead of returning them from each call, so a failed buffer or
    // texture allocation above shows up only when the flag is read here.
    if (GpuStats::CheckErrors("scene renderer creation") > 0) {
        return MakeError("GL errors while creating the scene renderer");
    }
    return r;
}

// The GL names are deleted by hand, which needs the context they were made in to be current still.
SceneRenderer::~SceneRenderer() {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (billboardVbo_) glDeleteBuffers(1, &billboardVbo_);
    if (ribbonVbo_) glDeleteBuffers(1, &ribbonVbo_);
    if (ribbonVao_) glDeleteVertexArrays(1, &ribbonVao_);
}

// The vertex array remembers both the layout and the buffer it reads from. LinePass refills that
// same buffer, so this setup is needed only once.
void SceneRenderer::CreateRibbonBuffers() {
    glGenVertexArrays(1, &ribbonVao_);
    glGenBuffers(1, &ribbonVbo_);
    glBindVertexArray(ribbonVao_);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(RibbonVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(RibbonVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(RibbonVertex, color)));
    // Unbinding keeps later attribute calls from changing the ribbon layout.
    glBindVertexArray(0);
}

// Makes a square depth texture and a framebuffer that draws into it. Returns false if GL finds the
// framebuffer incomplete; the default framebuffer is bound again in either case.
bool SceneRenderer::CreateShadowTarget(int size) {
    shadowSize_ = size;
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Hardware comparison with linear filtering gives a cheap soft edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of a comparison instead of the stored depth. With GL_LEQUAL
    // a point passes when it is no farther from the light than the nearest caster.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // Depth only: ES 3.0 has no glDrawBuffer, the array form is common to both.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void SceneRenderer::Render(const DrawList& list, const SceneView& view,
                           const SceneLighting& lighting) {
    stats_ = {};
    // Comes before Cull, which takes the sun's planes from the matrix set here.
    const bool shadows = ShadowMatrix(lighting);
    Cull(list, view.projection * view.view, shadows);
    // order_ receives item indices, and each batch covers a run of it from first on.
    list.BuildBatches(view.eye, order_, batches_, &inView_);
    shadowOrder_.clear();
    shadowBatches_.clear();
    if (shadows) {
        // The shadow pass's instances follow the camera's in the same buffer.
        list.BuildBatches(view.eye, shadowOrder_, shadowBatches_, &inShadow_);
        // With 10 camera instances, a shadow batch that starts at 0 in its own order starts at 10
        // in the buffer.
        for (DrawBatch& b : shadowBatches_) b.first += order_.size();
    }
    // Both orders must be final by now, since their sizes and sequence decide where each instance
    // lands.
    UploadInstances(list);
    if (shadows) ShadowPass();

    // The shadow pass leaves its own framebuffer and viewport set, so both are set again before
    // anything is drawn to the screen.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(view.viewportX, view.viewportY, view.viewportWidth, view.viewportHeight);
    Clear(view);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Meshes go first so that the depth written by the opaque ones hides the lines and billboards
    // behind them.
    MeshPass(view, lighting);
    LinePass(list, view, lighting);
    BillboardPass(list, view, lighting);
    // The last pass may have left blending on and depth writes off.
    SetBlend(BlendMode::Opaque);
    GpuStats::CheckErrors("scene render");
}

void SceneRenderer::Clear(const SceneView& view) {
    if (view.clear == ClearMode::None) return;
    // glClear ignores the viewport: a camera drawing part of the screen
    // must not wipe the rest.
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.viewportX, view.viewportY, view.viewportWidth, view.viewportHeight);
    // glClear obeys the depth mask, so with writes off the depth buffer would keep its old
    // contents.
    glDepthMask(GL_TRUE);
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (view.clear == ClearMode::ColorAndDepth) {
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    {
        GpuStats::DriverTime driver;
        glClear(bits);
    }
    // Left on, the scissor would also clip whatever is drawn later.
    glDisable(GL_SCISSOR_TEST);
}

// Packs 40 floats per instance: model at 0, colour at 16, parameters at 20, normal matrix at 24,
// uv rectangle at 36. DrawMeshBatch reads the same offsets, so a change to the layout has to be
// made in both places.
void SceneRenderer::UploadInstances(const DrawList& list) {
    static_assert(kMeshInstanceFloats == 40, "the writes below fill exactly one instance");
    staging_.resize((order_.size() + shadowOrder_.size()) * kMeshInstanceFloats);
    float* out = staging_.data();
    auto pack = [&](size_t i) {
        const DrawItem& it = list.items()[i];
        // glm stores matrices by column in one block, so the 16 floats can be copied straight
        // through.
        const float* m = &it.model[0][0];
        std::copy(m, m + 16, out);
        out[16] = it.color.r;
        out[17] = it.color.g;
        out[18] = it.color.b;
        out[19] = it.color.a;
        out[20] = it.options.emissive;
        out[21] = it.options.receivesShadow ? 1.0f : 0.0f;
        out[22] = out[23] = 0;
        // Scaled boxes and capsules need the inverse transpose to keep their
        // normals square; a matrix inverse per vertex is costly on software
        // drivers, one per object here is not.
        glm::mat3 n = glm::inverseTranspose(glm::mat3(it.model));
        // Each column is padded to four floats; DrawMeshBatch steps by four and reads three.
        for (int c = 0; c < 3; ++c) {
            out[24 + c * 4] = n[c].x;
            out[25 + c * 4] = n[c].y;
            out[26 + c * 4] = n[c].z;
            out[27 + c * 4] = 0;
        }
        for (int k = 0; k < 4; ++k) out[36 + k] = it.uvRect[k];
        out += kMeshInstanceFloats;
    };
    // An item that is both seen and casting is packed twice, once per order, so that every batch
    // stays one unbroken run.
    for (size_t i : order_) pack(i);
    for (size_t i : shadowOrder_) pack(i);
    Orphan(instanceVbo_, staging_);
}

// Draws one batch for either the shadow or the mesh pass, using whichever shader is in use. The
// mesh is bound before the attributes are set, because GL keeps attribute pointers in the vertex
// array that is bound.
void SceneRenderer::DrawMeshBatch(const DrawBatch& batch) {
    batch.mesh->Bind();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // GL 3.3 and ES 3.0 have no base instance, so each batch points the
    // instance attributes at its own slice of the shared buffer.
    size_t base = batch.first * kMeshInstanceFloats;
    // A matrix attribute takes one location per column: the model fills 3 to 6 and the normal
    // matrix 9 to 11. A batch with first = 3 starts at float 120.
    for (GLuint col = 0; col < 4; ++col) {
        PointAttribute(3 + col, 4, kMeshInstanceFloats, base + col * 4);
    }
    PointAttribute(7, 4, kMeshInstanceFloats, base + 16);
    PointAttribute(8, 4, kMeshInstanceFloats, base + 20);
    for (GLuint col = 0; col < 3; ++col) {
        PointAttribute(9 + col, 3, kMeshInstanceFloats, base + 24 + col * 4);
    }
    PointAttribute(12, 4, kMeshInstanceFloats, base + 36);
    auto count = static_cast<GLsizei>(batch.count);
    {
        GpuStats::DriverTime driver;
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount(), GL_UNSIGNED_INT, nullptr,
                                count);
    }
    // Widened before multiplying, so a large mesh drawn many times does not overflow an int.
    GpuStats::CountDraw(count, static_cast<std::int64_t>(batch.mesh->triangleCount()) * count);
    // Counts both passes, so an item that is seen and also casts adds two.
    stats_.instances += count;
}

// Sets lightViewProj_ and returns whether the sun casts shadows this frame. The flag is cleared
// first, so that on an early return MeshPass does not use an old shadow map.
bool SceneRenderer::ShadowMatrix(const SceneLighting& lighting) {
    shadowsRendered_ = false;
    if (!lighting.sun.shadows || lighting.sun.intensity <= 0) return false;
    // An orthographic box around the shadow centre, seen along the sun.
    float extent = std::max(lighting.shadowExtent, 1.0f);
    Vector3 dir = math::Normalized(lighting.sun.direction);
    // A sun without a direction has no view to render from.
    if (dir == math::kZero) return false;
    // A look rotation needs an up vector that is not parallel to the direction, so within about 8
    // degrees of vertical the forward axis takes over.
    Quaternion rot = math::LookRotation(dir, std::abs(dir.y) > 0.99f ? math::kForward : math::kUp);
    Matrix4 proj = OrthographicMatrix(extent * 0.5f, 1.0f, 0.1f, extent * 3.0f);
    // The light's eye stands 1.5 extents back and the depth range reaches 3 extents, so the centre
    // lies about midway: for an extent of 40, 60 back out of 120.
    Matrix4 view = ViewMatrix(lighting.shadowCentre - dir * (extent * 1.5f), rot);
    // Snapping the centre to whole texels keeps shadow edges still while
    // the camera moves.
    Matrix4 vp = proj * view;
    Vector4 origin = vp * Vector4(lighting.shadowCentre, 1.0f);
    float texels = static_cast<float>(shadowSize_) * 0.5f;
    Vector2 snap = glm::round(Vector2(origin) * texels) / texels - Vector2(origin);
    lightViewProj_ = glm::translate(Matrix4(1), Vector3(snap, 0)) * vp;
    return true;
}

namespace {

// A clip-space plane of a view-projection (x, y or z against w): points on
// its inner side give a positive distance, in world units once normalised.
Vector4 ClipPlane(const Matrix4& m, int axis, float sign) {
    // A point is inside when w + sign * axis is at least 0, so the plane is the matrix's w row
    // plus or minus the axis row; glm indexes column first, hence m[column][row]. For an identity
    // matrix, axis 0 and sign +1 give (1, 0, 0, 1), which is zero at x = -1.
    Vector4 p(m[0][3] + sign * m[0][axis], m[1][3] + sign * m[1][axis], m[2][3] + sign * m[2][axis],
              m[3][3] + sign * m[3][axis]);
    const float len = glm::length(Vector3(p));
    // Dividing by the normal's length makes the distance comparable with a radius; a plane without
    // a normal is returned as it is.
    return len > 0 ? p / len : p;
}

}  // namespace

// Fills the two masks that BuildBatches is given, with one entry per item. A sphere is rejected
// only when it lies wholly behind a single plane, so some items just off a corner are kept: the
// test may draw too much, but it does not drop an item whose sphere reaches into view.
void SceneRenderer::Cull(const DrawList& list, const Matrix4& viewProj, bool shadows) {
    // The camera's six planes; for the sun only the four sides of its
    // square, so casters between it and the box still cast.
    Vector4 view[6], sun[4];
    for (int axis = 0; axis < 3; ++axis)
        for (int s = 0; s < 2; ++s) {
            view[axis * 2 + s] = ClipPlane(viewProj, axis, s ? 1.0f : -1.0f);
            if (axis < 2) sun[axis * 2 + s] = ClipPlane(lightViewProj_, axis, s ? 1.0f : -1.0f);
        }
    auto outside = [](const Vector4* planes, int n, const Vector3& c, float r) {
        // With r = 2, a centre 1.5 behind a plane is kept and one 2.5 behind is rejected.
        for (int i = 0; i < n; ++i)
            if (glm::dot(Vector3(planes[i]), c) + planes[i].w < -r) return true;
        return false;
    };
    const auto& items = list.items();
    inView_.assign(items.size(), 1);
    inShadow_.assign(items.size(), 0);
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        // A bounding sphere from the mesh's box, grown by the largest scale.
        const Vector3 lo = it.mesh->boundsMin(), hi = it.mesh->boundsMax();
        const Vector3 centre(it.model * Vector4((lo + hi) * 0.5f, 1));
        // The columns' lengths are the scales along each axis. Using the largest keeps the sphere
        // big enough under uneven scaling: a unit box stretched to 2 x 1 x 1 gets 0.87 * 2 = 1.73,
        // though 1.22 would just hold it.
        const float scale =
            std::max({glm::length(Vector3(it.model[0])), glm::length(Vector3(it.model[1])),
                      glm::length(Vector3(it.model[2]))});
        const float radius = glm::length(hi - lo) * 0.5f * scale;
        // No skip to the next item here, since something out of view can still throw a shadow into
        // it.
        if (outside(view, 6, centre, radius)) {
            inView_[i] = 0;
            ++stats_.culled;
        }
        // Items that cannot cast keep their 0 and are not counted as shadow culled.
        if (!shadows || !it.options.castsShadow || it.options.blend != BlendMode::Opaque) continue;
        if (outside(sun, 4, centre, radius))
            ++stats_.shadowCulled;
        else
            inShadow_[i] = 1;
    }
}

// Draws the casters' depth as seen from the sun. It relies on UploadInstances having run, and
// leaves its framebuffer, its viewport and disabled face culling for the later steps to reset.
void SceneRenderer::ShadowPass() {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // Both the clear and the depth writes below depend on this mask.
    glDepthMask(GL_TRUE);
    {
        GpuStats::DriverTime driver;
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both faces cast, so one-sided planes and open shapes still shade.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep slopes, so that a lit surface
    // does not shade itself through rounding.
    glPolygonOffset(1.5f, 3.0f);
    depth_->Use();
    depth_->Set("u_viewProj", lightViewProj_);
    for (const DrawBatch& b : shadowBatches_) {
        if (b.blend != BlendMode::Opaque || !b.castsShadow || !b.mesh->uploaded()) continue;
        DrawMeshBatch(b);
        ++stats_.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Set even when no batch was drawn: the cleared map holds the farthest depth and shades
    // nothing.
    shadowsRendered_ = true;
}

// Sets the values the lit, billboard and ribbon shaders share. Callers put the shader in use
// first, because GL writes uniforms to the current program.
void SceneRenderer::SetLightingUniforms(Shader& s, const SceneView& view,
                                        const SceneLighting& lighting) {
    s.Set("u_viewProj", view.projection * view.view);
    s.Set("u_eye", view.eye);
    s.Set("u_fogColor", Rgb(lighting.fogColor));
    s.Set("u_fogRange", Vector2(lighting.fogStart, lighting.fogEnd));
    s.Set("u_texture", 0);
}

void SceneRenderer::MeshPass(const SceneView& view, const SceneLighting& lighting) {
    lit_->Use();
    SetLightingUniforms(*lit_, view, lighting);
    lit_->Set("u_lightViewProj", lightViewProj_);
    lit_->Set("u_shadowMap", 1);
    // Without shadows this frame, lightViewProj_ and the map may hold an earlier frame's data, and
    // this flag is what tells the shader so.
    lit_->Set("u_shadowsOn", shadowsRendered_ ? 1 : 0);
    lit_->Set("u_shadowTexel", Vector2(1.0f / static_cast<float>(shadowSize_)));
    lit_->Set("u_sunDir", math::Normalized(lighting.sun.direction));
    lit_->Set("u_sunColor", Rgb(lighting.sun.color, lighting.sun.intensity));
    lit_->Set("u_skyAmbient", Rgb(lighting.skyAmbient));
    lit_->Set("u_groundAmbient", Rgb(lighting.groundAmbient));

    // The lights that matter most to what the camera sees: nearest first,
    // as listed where two are as near. Ties go by the list's order here
    // rather than by a stable sort, which takes a buffer from the heap at
    // every call; a light at no sensible distance goes last.
    std::vector<RankedLight>& lights = lights_;
    // Empties the list but keeps its memory. The entries point into lighting.pointLights, so they
    // are good only during this call.
    lights.clear();
    for (std::size_t i = 0; i < lighting.pointLights.size(); ++i) {
        const PointLight& p = lighting.pointLights[i];
        // Distance to the edge of the light's range, negative when the eye is inside it. A light
        // 10 away with range 8 scores 2 and goes ahead of one 5 away with range 1, which scores 4.
        const float reach = math::Distance(p.position, view.eye) - p.range;
        // A NaN would break the strict ordering std::sort requires, so it becomes infinity.
        lights.push_back(
            {std::isnan(reach) ? std::numeric_limits<float>::infinity() : reach, i, &p});
    }
    std::sort(lights.begin(), lights.end(), [](const RankedLight& a, const RankedLight& b) {
        return a.reach < b.reach || (a.reach == b.reach && a.index < b.index);
    });
    // Zeroed because the full arrays are sent even when fewer lights are in use.
    Vector4 posRange[kMaxPointLights]{}, colour[kMaxPointLights]{};
    int n = std::min<int>(kMaxPointLights, static_cast<int>(lights.size()));
    for (int i = 0; i < n; ++i) {
        const PointLight& p = *lights[static_cast<std::size_t>(i)].light;
        posRange[i] = Vector4(p.position, std::max(p.range, 1e-3f));
        colour[i] = Vector4(Rgb(p.color, p.intensity), 1);
    }
    lit_->Set("u_pointCount", n);
    lit_->SetArray("u_pointPosRange", posRange, kMaxPointLights);
    lit_->SetArray("u_pointColor", colour, kMaxPointLights);

    // Texture unit 1 is the one u_shadowMap was pointed at above; unit 0 carries each batch's own
    // texture.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Outward faces run clockwise on screen under our axes (see MeshData.h).
    glFrontFace(GL_CW);
    for (const DrawBatch& b : batches_) {
        // A mesh without GPU data has nothing to draw.
        if (!b.mesh->uploaded()) continue;
        SetBlend(b.blend);
        if (b.twoSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        lit_->Set("u_additive", b.blend == BlendMode::Additive ? 1 : 0);
        (b.texture ? b.texture : white_.get())->Bind(0);
        DrawMeshBatch(b);
        ++(b.blend == BlendMode::Opaque ? stats_.opaqueDrawCalls : stats_.transparentDrawCalls);
    }
}

// Draws the camera-facing cards as instances of one quad. It refills order_, batches_ and staging_
// with billboard data, so it has to come after the mesh passes.
void SceneRenderer::BillboardPass(const DrawList& list, const SceneView& view,
                                  const SceneLighting& lighting) {
    if (list.billboards().empty()) return;
    // From here order_ holds indices into billboards(), no longer into items().
    list.BuildBillboardBatches(view.eye, order_, batches_);
    staging_.resize(order_.size() * kBillboardInstanceFloats);
    float* out = staging_.data();
    for (size_t i : order_) {
        const Billboard& b = list.billboards()[i];
        // The two zeros pad the size to four floats, so that the colour starts at offset 8 as the
        // attributes below expect.
        const float v[kBillboardInstanceFloats] = {b.position.x,
                                                   b.position.y,
                                                   b.position.z,
                                                   b.rotationDegrees * math::kDeg2Rad,
                                                   b.size.x,
                                                   b.size.y,
                                                   0,
                                                   0,
                                                   b.color.r,
                                                   b.color.g,
                                                   b.color.b,
                                                   b.color.a};
        out = std::copy(v, v + kBillboardInstanceFloats, out);
    }
    Orphan(billboardVbo_, staging_);

    billboard_->Use();
    SetLightingUniforms(*billboard_, view, lighting);
    // The camera's right and up in world space are the view matrix's rows.
    billboard_->Set("u_camRight", Vector3(view.view[0][0], view.view[1][0], view.view[2][0]));
    // glm indexes column first, so fixing the second index at 1 and stepping the first reads row
    // 1.
    billboard_->Set("u_camUp", Vector3(view.view[0][1], view.view[1][1], view.view[2][1]));
    glDisable(GL_CULL_FACE);
    quad_->Bind();
    for (const DrawBatch& b : batches_) {
        glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
        // As with meshes, each batch points the attributes at its own run: first = 5 starts at
        // float 60.
        size_t base = b.first * kBillboardInstanceFloats;
        PointAttribute(3, 4, kBillboardInstanceFloats, base);
        PointAttribute(4, 4, kBillboardInstanceFloats, base + 4);
        PointAttribute(5, 4, kBillboardInstanceFloats, base + 8);
        SetBlend(b.blend);
        billboard_->Set("u_additive", b.blend == BlendMode::Additive ? 1 : 0);
        (b.texture ? b.texture : dot_.get())->Bind(0);
        auto count = static_cast<GLsizei>(b.count);
        {
            GpuStats::DriverTime driver;
            glDrawElementsInstanced(GL_TRIANGLES, quad_->indexCount(), GL_UNSIGNED_INT, nullptr,
                                    count);
        }
        // Each card is a quad of two triangles.
        GpuStats::CountDraw(count, 2 * static_cast<std::int64_t>(count));
        ++stats_.billboardDrawCalls;
        stats_.instances += count;
    }
}

}  // namespace engine::gl

namespace engine::gl {

// Builds the ribbons on the CPU and draws them, testing against the depth the opaque meshes left.
void SceneRenderer::LinePass(const DrawList& list, const SceneView& view,
                             const SceneLighting& lighting) {
    if (list.lines().empty()) return;
    // One call per blend mode: ribbons are thin, so their mutual order
    // matters less than their count.
    for (BlendMode mode : {BlendMode::Transparent, BlendMode::Additive}) {
        // BuildRibbon appends, so the vertices of the previous mode have to go first.
        ribbonVerts_.clear();
        for (const LineStrip& strip : list.lines()) {
            if (strip.blend == mode) BuildRibbon(strip, list.linePoints(), view.eye, ribbonVerts_);
        }
        // Empty when no strip uses this mode or when those that do have fewer than two points.
        if (ribbonVerts_.empty()) continue;
        ribbon_->Use();
        SetLightingUniforms(*ribbon_, view, lighting);
        glDisable(GL_CULL_FACE);
        SetBlend(mode);
        ribbon_->Set("u_additive", mode == BlendMode::Additive ? 1 : 0);
        glBindVertexArray(ribbonVao_);
        glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
        auto count = static_cast<GLsizei>(ribbonVerts_.size());
        {
            GpuStats::DriverTime driver;
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(ribbonVerts_.size() * sizeof(RibbonVertex)),
                         ribbonVerts_.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, count);
        }
        // Three vertices make a triangle: a strip of 3 points has 2 segments, 12 vertices and 4
        // triangles.
        GpuStats::CountDraw(1, count / 3);
        ++stats_.lineDrawCalls;
        glBindVertexArray(0);
    }
}

}  // namespace engine::gl

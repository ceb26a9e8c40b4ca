/*
 * Turns the live scene into one frame: each world camera in depth order gets its own gathered draw
 * list and lighting, which the scene renderer draws before the next camera is gathered, and the
 * widgets follow in a last pass. The list, lighting and per-camera numbers are members reused from
 * camera to camera, so gathering and rendering must alternate. Components are sorted into kinds by
 * a cached lookup, which both the camera search and the gathering rely on. Round primitives are
 * picked at a level of detail from their size on screen, so the camera's numbers have to be set
 * before any object is gathered.
 */
#include "platform/view/SceneDrawer.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GpuStats.h"
#include "platform/render/gl/Primitives.h"
#include "platform/ui/UIRoot.h"

namespace engine::view {

namespace {

// Opaque leaves the switch rather than returning inside it, so a value outside the enum also ends
// up opaque and every path returns something.
gl::BlendMode ToGl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Transparent:
            return gl::BlendMode::Transparent;
        case BlendMode::Additive:
            return gl::BlendMode::Additive;
        case BlendMode::Opaque:
            break;
    }
    return gl::BlendMode::Opaque;
}

gl::PrimitiveType ToGl(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Sphere:
            return gl::PrimitiveType::Sphere;
        case PrimitiveMesh::Capsule:
            return gl::PrimitiveType::Capsule;
        case PrimitiveMesh::Cylinder:
            return gl::PrimitiveType::Cylinder;
        case PrimitiveMesh::Cone:
            return gl::PrimitiveType::Cone;
        case PrimitiveMesh::Plane:
            return gl::PrimitiveType::Plane;
        case PrimitiveMesh::Box:
            break;
    }
    return gl::PrimitiveType::Box;
}

Result<std::unique_ptr<gl::Mesh>> Upload(const gl::MeshData& data) {
    auto mesh = std::make_unique<gl::Mesh>();
    if (auto r = mesh->Upload(data); !r) return MakeError(r.error());
    return mesh;
}

// Slices round the round primitives, finest first, and the largest radius
// on screen (pixels) each is drawn up to: the coarser one's outline then
// strays from the true circle by less than about a pixel. The crowd's
// limbs, eyes and far figures are mostly small, and a software driver's
// cost is in their vertices.
constexpr int kLodSlices[3] = {24, 12, 6};
// With n slices the outline strays by radius * (1 - cos(180° / n)): 12 slices at 30 pixels give
// about 1.02, 6 slices at 7 pixels about 0.94. MeshFor reads only the last two entries; the first
// just marks the finest level as unlimited.
constexpr float kLodMaxPixels[3] = {1e30f, 30, 7};

// Create and MeshFor must agree on this test: the shapes it rejects have only level 0 uploaded,
// and their other two slots stay null.
bool Round(gl::PrimitiveType type) {
    return type != gl::PrimitiveType::Box && type != gl::PrimitiveType::Plane;
}

}  // namespace

Result<std::unique_ptr<SceneDrawer>> SceneDrawer::Create(gl::GlApiKind api) {
    // The constructor is private, so make_unique cannot reach it. Each early return below destroys
    // whatever was built up to then, along with the half-made drawer.
    std::unique_ptr<SceneDrawer> d(new SceneDrawer());
    auto renderer = gl::SceneRenderer::Create(api);
    if (!renderer) return MakeError(renderer.error());
    d->renderer_ = std::move(*renderer);
    auto ui = UiDrawer::Create(api);
    if (!ui) return MakeError(ui.error());
    d->ui_ = std::move(*ui);
    // The loop number is both the enum value and the array index that MeshFor uses later. A new
    // primitive type needs this bound and the array's size in the header raised together.
    for (int i = 0; i < 6; ++i) {
        const auto type = static_cast<gl::PrimitiveType>(i);
        for (int lod = 0; lod < (Round(type) ? 3 : 1); ++lod) {
            auto mesh = Upload(gl::MakePrimitive(type, kLodSlices[lod]));
            if (!mesh) return MakeError(mesh.error());
            d->primitives_[i][lod] = std::move(*mesh);
        }
    }
    auto quad = Upload(gl::MakeQuad());
    if (!quad) return MakeError(quad.error());
    d->quad_ = std::move(*quad);
    return d;
}

SceneDrawer::~SceneDrawer() = default;

// The counts start from zero here and are added up over the cameras, so an object gathered for two
// cameras counts twice.
void SceneDrawer::Draw(int drawableW, int drawableH) {
    stats_ = {};
    // Assets of an unloaded scene go with it; their textures need not wait.
    if (++frames_ % 120 == 0) textures_.Collect();
    FindCameras();
    for (const Camera* camera : worldCameras_) {
        const auto start = std::chrono::steady_clock::now();
        Gather(*camera);
        stats_.gatherSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        renderer_->Render(list_, MakeView(*camera, drawableW, drawableH), lighting_);
        stats_.hadCamera = true;
    }
    // With no world camera nothing has called Render, so the back buffer must be cleared here or
    // old contents would show behind the widgets.
    if (worldCameras_.empty()) {
        // A menu has only its UI camera; its background is the picture's.
        Color background{0.05f, 0.05f, 0.06f, 1};
        if (clearingUiCamera_) background = clearingUiCamera_->backgroundColor;
        glViewport(0, 0, drawableW, drawableH);
        glClearColor(background.r, background.g, background.b, 1);
        // glClear obeys the depth mask: with depth writes left off by earlier drawing, the depth
        // buffer would keep its old values.
        glDepthMask(GL_TRUE);
        gl::GpuStats::DriverTime driver;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    stats_.widgets = ui_->Draw(textures_, drawableW, drawableH);
}

namespace {

// A UI root's camera sits on or below the root; it shows only the widgets,
// which the UI pass draws.
bool IsUiCamera(const Camera& camera) {
    // The walk starts at the camera's own transform, so a root on the same object counts as well
    // as one further up.
    for (const Transform* t = &camera.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<UIRoot>()) return true;
    return false;
}

}  // namespace

// The results are raw pointers into the scenes, so they are dropped and found afresh on each Draw
// instead of being kept across frames in which a camera may be destroyed.
void SceneDrawer::FindCameras() {
    worldCameras_.clear();
    clearingUiCamera_ = nullptr;
    Engine& e = Engine::Get();
    for (Scene* scene : {&e.activeScene(), &e.persistentScene()})
        for (const auto& object : scene->objects()) {
            if (!object->activeInHierarchy() || object->destroying()) continue;
            for (const auto& c : object->components()) {
                if (KindOf(*c) != Kind::Camera) continue;
                auto* camera = static_cast<const Camera*>(c.get());
                if (!camera->enabled()) continue;
                if (!IsUiCamera(*camera)) {
                    // Every world camera draws, lowest depth first (the
                    // later ones over it), as found where depths are
                    // equal. Placed as found rather than stable-sorted
                    // after: a stable sort takes a buffer from the heap
                    // every frame.
                    auto at = std::upper_bound(
                        worldCameras_.begin(), worldCameras_.end(), camera->depth,
                        [](float depth, const Camera* other) { return depth < other->depth; });
                    // upper_bound gives the place after equal depths: a new camera of depth 0 put
                    // into depths 0 and 1 lands between them, so ties keep the order found, the
                    // active scene's cameras before the persistent scene's.
                    worldCameras_.insert(at, camera);
                } else if (camera->clearFlags == CameraClear::SolidColor &&
                           (!clearingUiCamera_ || camera->depth < clearingUiCamera_->depth)) {
                    // The strict comparison above keeps the first camera found when two UI cameras
                    // share the lowest depth.
                    clearingUiCamera_ = camera;
                }
            }
        }
}

// The camera's viewport is given in fractions of the back buffer: with 1280 pixels across,
// position 0.5 and size 0.5 become x 640 and width 640.
gl::SceneView SceneDrawer::MakeView(const Camera& camera, int drawableW, int drawableH) const {
    gl::SceneView v;
    v.view = camera.ViewMatrix();
    v.projection = camera.ProjectionMatrix();
    v.eye = camera.transform().position();
    v.viewportX = static_cast<int>(camera.viewportPosition.x * static_cast<float>(drawableW));
    v.viewportY = static_cast<int>(camera.viewportPosition.y * static_cast<float>(drawableH));
    // At least one pixel each way, so a tiny viewport fraction or a window of no size never yields
    // an empty viewport.
    v.viewportWidth =
        std::max(1, static_cast<int>(camera.viewportSize.x * static_cast<float>(drawableW)));
    v.viewportHeight =
        std::max(1, static_cast<int>(camera.viewportSize.y * static_cast<float>(drawableH)));
    switch (camera.clearFlags) {
        case CameraClear::SolidColor:
            v.clear = gl::ClearMode::ColorAndDepth;
            break;
        case CameraClear::DepthOnly:
            // Keeps the colours that cameras of lower depth have drawn while starting depth anew,
            // which lets this camera's objects cover them whatever their distance.
            v.clear = gl::ClearMode::DepthOnly;
            break;
        case CameraClear::Nothing:
            v.clear = gl::ClearMode::None;
            break;
    }
    v.clearColor = camera.backgroundColor;
    return v;
}

void SceneDrawer::Gather(const Camera& camera) {
    list_.Clear();
    // A fresh lighting, keeping the point lights' storage for this frame's.
    std::vector<gl::PointLight> points = std::move(lighting_.pointLights);
    // Clearing keeps the capacity, so a steady number of point lights needs no new allocation per
    // camera.
    points.clear();
    lighting_ = {};
    lighting_.pointLights = std::move(points);
    // Reset for each camera along with the lighting; a flag left over from the previous camera
    // would make GatherLight skip the sun or fog and leave the defaults.
    haveSun_ = haveFog_ = false;
    Engine& e = Engine::Get();
    const auto mask = static_cast<std::uint32_t>(camera.cullingMask);
    viewProj_ = camera.ProjectionMatrix() * camera.ViewMatrix();
    // Clip space spans -1 to 1 over the viewport's height, hence the half. A 60 degree vertical
    // field of view has 1.732 in this matrix entry, so at 1080 pixels one unit at depth 1 covers
    // about 935 pixels.
    pixelsAtUnitDepth_ = camera.ProjectionMatrix()[1][1] * 0.5f *
                         static_cast<float>(std::max(1, camera.pixelHeight()));
    // The active scene goes first, so its sun and fog win over those of the persistent scene.
    for (Scene* scene : {&e.activeScene(), &e.persistentScene()})
        for (const auto& object : scene->objects())
            if (object->activeInHierarchy() && !object->destroying()) GatherObject(*object, mask);
    // A scene without a sun is still lit from above, only more softly.
    if (!haveSun_) lighting_.sun.intensity = 0.6f;
    // The shadow map follows what the camera looks at, not the world origin.
    const Transform& t = camera.transform();
    // For example, a camera at (0, 10, 0) facing (0, -0.6, 0.8) reaches (0, 1, 12), which the next
    // line flattens to (0, 0, 12).
    lighting_.shadowCentre = t.position() + t.forward() * 15.0f;
    lighting_.shadowCentre.y = 0;
    if (navigationShown_) GatherNavigation();
    // World sprites are submitted as items and so count as meshes, as do the blocked cells of the
    // navigation view when it is shown.
    stats_.meshes += static_cast<int>(list_.items().size());
    stats_.billboards += static_cast<int>(list_.billboards().size());
    stats_.lines += static_cast<int>(list_.lines().size());
}

SceneDrawer::Kind SceneDrawer::KindOf(const Component& c) {
    const std::size_t type = c.kind();
    // An empty slot means the type has not been looked at yet, while a stored None means it was
    // and is nothing to draw. Without that difference, scripts and other plain components would go
    // through all the casts every frame.
    if (type < kinds_.size() && kinds_[type]) return *kinds_[type];
    Kind kind = Kind::None;
    if (dynamic_cast<const MeshRenderer*>(&c))
        kind = Kind::Mesh;
    else if (dynamic_cast<const ParticleSystem*>(&c))
        kind = Kind::Particles;
    else if (dynamic_cast<const LineRenderer*>(&c))
        kind = Kind::Line;
    else if (dynamic_cast<const SpriteRenderer*>(&c))
        kind = Kind::Sprite;
    else if (dynamic_cast<const Light*>(&c))
        kind = Kind::Light;
    else if (dynamic_cast<const Fog*>(&c))
        kind = Kind::Fog;
    else if (dynamic_cast<const Camera*>(&c))
        kind = Kind::Camera;
    // The table grows to fit the highest type number met: type 7 in an empty table makes 8 slots,
    // of which the first seven stay empty until their types turn up.
    if (type >= kinds_.size()) kinds_.resize(type + 1);
    kinds_[type] = kind;
    return kind;
}

// Works in two passes: lights and fog are taken whatever the object's layer, since they affect
// what the camera sees elsewhere, and only then does the culling mask decide about the drawable
// components.
void SceneDrawer::GatherObject(GameObject& object, std::uint32_t cullingMask) {
    bool drawable = false;
    for (const auto& c : object.components()) {
        const Kind kind = KindOf(*c);
        if (kind == Kind::Light || kind == Kind::Fog)
            GatherLight(*c, kind, object.transform());
        else if (kind != Kind::None && kind != Kind::Camera)
            drawable = true;
    }
    // Masking the layer with 31 keeps the shift inside the 32 bits, as a longer one would be
    // undefined. Layer 5 is drawn when bit 5 (0x20) of the mask is set.
    if (!drawable || ((cullingMask >> (object.layer() & 31)) & 1u) == 0) return;
    const Matrix4& world = object.transform().localToWorldMatrix();
    for (const auto& c : object.components()) {
        const Kind kind = KindOf(*c);
        if (kind == Kind::None || kind == Kind::Light || kind == Kind::Fog || kind == Kind::Camera)
            continue;
        // The first pass ignores this switch for drawables, so an object whose renderers are all
        // off gets this far but submits nothing.
        if (!static_cast<const Behaviour*>(c.get())->enabled()) continue;
        if (kind == Kind::Mesh) {
            auto* mr = static_cast<const MeshRenderer*>(c.get());
            gl::DrawItem item;
            item.mesh = MeshFor(mr->mesh, world);
            item.model = world;
            item.color = mr->color();
            // Without a material the item keeps its default texture and blend mode and is drawn in
            // the renderer's colour alone.
            if (const auto& m = mr->sharedMaterial()) {
                item.texture = textures_.Get(m->mainTexture());
                item.options.blend = ToGl(m->mode);
            }
            item.options.castsShadow = mr->castShadows;
            item.options.receivesShadow = mr->receiveShadows;
            // Ground and water planes are one-sided; seen from below they
            // would vanish, which reads as a hole in the world.
            item.options.twoSided = mr->mesh == PrimitiveMesh::Plane;
            list_.Submit(item);
        } else if (kind == Kind::Particles) {
            auto* ps = static_cast<const ParticleSystem*>(c.get());
            for (const Particle& p : ps->particles()) {
                gl::Billboard b;
                // The position is used as it stands, without the object's matrix, unlike the
                // meshes and sprites here.
                b.position = p.position;
                float s = ps->SizeOf(p);
                b.size = {s, s};
                b.color = ps->ColorOf(p);
                list_.SubmitBillboard(b);
            }
        } else if (kind == Kind::Line) {
            auto* lr = static_cast<const LineRenderer*>(c.get());
            lr->GetWorldPositions(points_);
            list_.SubmitLine(points_.data(), points_.size(), lr->startWidth, lr->endWidth,
                             lr->startColor, lr->endColor);
        } else {
            // Sprite is the only kind left at this point. A new drawable kind needs its own branch
            // above, or it would be cast to a SpriteRenderer here.
            auto* sr = static_cast<const SpriteRenderer*>(c.get());
            gl::DrawItem item;
            item.mesh = quad_.get();
            item.texture = textures_.Sprite(sr->sprite);
            // glm::scale multiplies on the right, so the size stretches the quad along the
            // object's own axes before the world matrix turns and places it.
            item.model = glm::scale(world, Vector3(sr->size.x, sr->size.y, 1));
            item.color = sr->color();
            item.options.blend = gl::BlendMode::Transparent;
            item.options.twoSided = true;
            item.options.castsShadow = false;
            item.options.sortOrder = sr->sortingOrder;
            list_.Submit(item);
        }
    }
}

// For example, a sphere scaled 0.4 by 0.2 in x and z has radius 0.2; at 935 pixels per unit it
// covers about 37 pixels at depth 5 (24 slices), 19 at depth 10 (12 slices) and 6 at depth 30 (6
// slices).
const gl::Mesh* SceneDrawer::MeshFor(PrimitiveMesh mesh, const Matrix4& world) const {
    const gl::PrimitiveType type = ToGl(mesh);
    const auto& levels = primitives_[static_cast<int>(type)];
    if (!Round(type)) return levels[0].get();
    // The round section's radius (half the wider of x and z) over the
    // depth the centre lies at: 1 for an orthographic camera.
    const float radius =
        0.5f * std::max(glm::length(Vector3(world[0])), glm::length(Vector3(world[2])));
    // Under a perspective projection, w is the distance along the view direction; the check below
    // also keeps the division away from zero and negative depths.
    const float w = (viewProj_ * world[3]).w;
    if (w <= 1e-3f) return levels[0].get();  // at or behind the eye: culled anyway
    const float pixels = radius / w * pixelsAtUnitDepth_;
    int lod = 0;
    while (lod < 2 && pixels <= kLodMaxPixels[lod + 1]) ++lod;
    return levels[lod].get();
}

void SceneDrawer::GatherLight(const Component& c, Kind kind, const Transform& t) {
    if (kind == Kind::Fog) {
        auto* fog = static_cast<const Fog*>(&c);
        // A disabled fog returns before claiming the flag, so a later enabled one can still be
        // used.
        if (!fog->enabled() || haveFog_) return;
        haveFog_ = true;
        lighting_.fogColor = fog->color;
        lighting_.fogStart = fog->startDistance;
        lighting_.fogEnd = fog->endDistance;
        return;
    }
    auto* light = static_cast<const Light*>(&c);
    if (!light->enabled()) return;
    // Every light type other than directional falls to the branch below and is treated as a point
    // light, without a direction.
    if (light->lightType == LightType::Directional) {
        if (haveSun_) return;  // one sun: the first one found
        haveSun_ = true;
        lighting_.sun.direction = glm::normalize(t.forward());
        lighting_.sun.color = light->color;
        lighting_.sun.intensity = light->intensity;
        lighting_.sun.shadows = light->shadows;
    } else {
        lighting_.pointLights.push_back(
            {t.position(), light->color, light->range, light->intensity});
    }
}

void SceneDrawer::GatherNavigation() {
    auto* nav = Engine::Get().FindSubsystem<NavWorld>();
    // An engine without a navigation subsystem simply shows nothing extra.
    if (!nav) return;
    nav->FillDebugView(nav_);
    const Color outline{0.2f, 0.9f, 1.0f, 0.9f}, blocked{0.9f, 0.15f, 0.1f, 0.45f};
    const Color path{1.0f, 0.85f, 0.1f, 1.0f};
    gl::DrawOptions flat;
    flat.blend = gl::BlendMode::Transparent;
    flat.castsShadow = false;
    flat.receivesShadow = false;
    flat.emissive = 1;
    const gl::Mesh& plane = *primitives_[static_cast<int>(gl::PrimitiveType::Plane)][0];
    for (const NavDebugView::Grid& g : nav_.grids) {
        const float s = g.cellSize;
        const float w = static_cast<float>(g.cells.width) * s;
        const float h = static_cast<float>(g.cells.height) * s;
        // Lifted a little so it does not fight the ground for depth.
        const Vector3 o = g.origin + Vector3(0, 0.05f, 0);
        // The fifth point repeats the first, since a line does not close itself.
        const Vector3 corners[5] = {o, o + Vector3(w, 0, 0), o + Vector3(w, 0, h),
                                    o + Vector3(0, 0, h), o};
        list_.SubmitLine(corners, 5, 0.08f, 0.08f, outline, outline);
        for (const NavCell& c : g.blocked) {
            // Cell numbers are absolute, so the grid's first cell is subtracted, and the half
            // moves to the cell's middle: cell 12 in a grid starting at 10 with cells of 2 units
            // lies (2 + 0.5) * 2 = 5 units from the origin.
            Vector3 centre = o + Vector3((static_cast<float>(c.x - g.cells.x) + 0.5f) * s, 0,
                                         (static_cast<float>(c.z - g.cells.z) + 0.5f) * s);
            // The plane primitive is 10 units across.
            Matrix4 m =
                glm::scale(glm::translate(Matrix4(1), centre), Vector3(s * 0.09f, 1, s * 0.09f));
            // The scale of 0.09 on a plane 10 units across fills nine tenths of the cell, 1.8 of 2
            // units, so neighbouring blocked cells stay distinguishable.
            list_.Submit(plane, m, blocked, nullptr, flat);
        }
    }
    // A path of fewer than two points has no segment to draw.
    for (const NavDebugView::Unit& u : nav_.units)
        if (u.path.size() >= 2)
            list_.SubmitLine(u.path.data(), u.path.size(), 0.12f, 0.12f, path, path);
}

}  // namespace engine::view

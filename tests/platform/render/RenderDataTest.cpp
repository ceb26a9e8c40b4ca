/*
 * Checks the data side of rendering on an engine with no GL calls of its own: textures, materials,
 * scene content and particle effects. The fixture pairs a temporary content folder with an engine
 * that reads from it, so a test first writes pictures or JSON there and then loads them through
 * the engine's resources or the scene loader. Tests of behaviour over time step the whole engine
 * in fixed frames and then read the components' state. Time scale and the main camera are reached
 * through statics, so a test that changes the time scale has to put it back.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "platform/assets/Resources.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tweens.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The fixed step makes durations countable in frames: 0.1 s is 6 of them and 0.5 s is 30.
constexpr double kFrame = 1.0 / 60.0;

// A content folder of its own, removed afterwards.
struct ContentDir {
    // The process id keeps test processes running at the same time out of each other's folder.
    // Fixtures within one process reuse the path, which works because each removes the folder
    // before the next is built.
    fs::path root = fs::temp_directory_path() / ("holdout-render-" + std::to_string(::getpid()));
    ContentDir() { fs::create_directories(root / "resources" / "Loading"); }
    ~ContentDir() { fs::remove_all(root); }
    // Green and blue stay 0 from the vector's zero fill. The ASSERT leaves only this helper when
    // it fails, not the test that called it. The target folder must already exist.
    void WritePng(const std::string& rel, int w, int h) {
        std::vector<unsigned char> px(static_cast<std::size_t>(w * h * 4));
        for (std::size_t i = 0; i < px.size(); i += 4) px[i] = 255, px[i + 3] = 255;  // opaque red
        ASSERT_TRUE(stbi_write_png((root / rel).c_str(), w, h, 4, px.data(), w * 4));
    }
    void Write(const std::string& rel, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and can be loaded right after.
        std::ofstream(root / rel) << text;
    }
};

// The order of the members matters: the engine is configured with the folder's path, so the folder
// is built first, and it is removed only after the engine is destroyed.
struct RenderDataTest : ::testing::Test {
    ContentDir dir;
    Engine engine{EngineConfig{{dir.root}}};

    // The object is inactive while its fields are set, so that activation already sees the chosen
    // playOnAwake and no default burst or emission. Tests then switch on just the emission they
    // want to count.
    ParticleSystem* MakeEffect(bool playOnAwake = false) {
        GameObject* o = engine.CreateGameObject("Effect");
        o->SetActive(false);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->burstCount = 0;
        ps->emissionRate = 0;
        o->SetActive(true);
        return ps;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }
};

TEST_F(RenderDataTest, TexturesLoadTheirSizeAtOnceAndPixelsOnFirstUse) {
    dir.WritePng("resources/Loading/Load3.png", 4, 2);
    dir.Write("resources/Loading/Broken.png", "not a picture");
    auto t = engine.resources().Load<Texture>("Loading/Load3");
    ASSERT_TRUE(t && *t) << t.error();
    EXPECT_EQ((*t)->width(), 4);
    EXPECT_EQ((*t)->height(), 2);
    // Must be asked before pixels() is called below, because that call is the first use that
    // decodes. The size was known already, and 4 x 2 pixels at 4 bytes make the 32 bytes expected
    // next.
    EXPECT_FALSE((*t)->decoded());
    ASSERT_EQ((*t)->pixels().size(), 4u * 2 * 4);
    EXPECT_EQ((*t)->pixels()[0], 255);
    EXPECT_EQ((*t)->pixels()[1], 0);

    auto missing = engine.resources().Load<Texture>("Loading/Load9");
    // The result has two layers: the outer one says whether loading went wrong, the inner pointer
    // whether there is a picture. A missing file gives success holding null.
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, nullptr) << "a missing picture is no picture, not an error";
    EXPECT_FALSE(engine.resources().Load<Texture>("Loading/Broken")) << "a broken one is an error";
}

TEST_F(RenderDataTest, ARendererGetsItsOwnMaterialOnlyWhenItAsksForIt) {
    auto shared = std::make_shared<Material>(Color(0.2f, 0.8f, 0.2f));
    shared->mode = BlendMode::Transparent;
    GameObject* a = engine.CreateGameObject("A");
    auto* ra = a->AddComponent<SkinnedMeshRenderer>();
    ra->SetSharedMaterial(shared);
    GameObject* b = Instantiate(*a);
    auto* rb = b->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(rb, nullptr);
    // Has to come before the first material() call on the copy, since that call gives it a
    // material of its own.
    EXPECT_EQ(rb->sharedMaterial(), shared) << "copies share the template's material";

    EXPECT_EQ(rb->material().color(), Color(0.2f, 0.8f, 0.2f))
        << "the own one starts as the shared";
    EXPECT_EQ(rb->material().mode, BlendMode::Transparent);
    rb->material().SetColor(Color::Red());
    EXPECT_EQ(rb->color(), Color::Red());
    EXPECT_EQ(ra->color(), Color(0.2f, 0.8f, 0.2f)) << "the flash stays on one zombie";
    EXPECT_EQ(shared->color(), Color(0.2f, 0.8f, 0.2f));
    Material* own = &rb->material();
    EXPECT_EQ(&rb->material(), own) << "asked again, the same instance";

    // The skin flash: a colour tween on one renderer.
    Tweens::ColorTo(*ra, Color::White(), {.duration = 0.1f, .ease = Ease::Linear});
    // Seven frames are about 0.117 s, just past the tween's 0.1 s. Six would land on the end
    // itself, where rounding could leave the colour short of white.
    Frames(7);
    EXPECT_EQ(ra->color(), Color::White());
    EXPECT_EQ(shared->color(), Color(0.2f, 0.8f, 0.2f)) << "the template's material is untouched";
    EXPECT_EQ(rb->color(), Color::Red());

    dir.WritePng("resources/Gun.png", 1, 1);
    // The name is relative to the resources folder and has no extension. The texture goes on the
    // copy's own material, so the original's must still have none.
    rb->material().SetMainTexture(*engine.resources().Load<Texture>("Gun"));
    EXPECT_EQ(rb->material().mainTexture()->width(), 1);
    EXPECT_EQ(ra->sharedMaterial()->mainTexture(), nullptr);
}

TEST_F(RenderDataTest, RenderComponentsLoadFromContentWithTheirFields) {
    dir.WritePng("resources/Skin.png", 2, 2);
    // The material asset lies in the content root while the texture it names lies under resources.
    // Both must be written before the scene is built.
    dir.Write("Zombie.json", R"({"color": [0.5, 0.6, 0.7, 1], "texture": "Skin"})");
    // Z1 must stay the second object, because the end of the test replaces its material by index.
    auto doc = nlohmann::json::parse(R"({"objects": [
      {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "fieldOfView": 50, "farClipPlane": 300, "clearFlags": "DepthOnly",
         "viewportSize": [0.5, 1]}]},
      {"id": "z1", "name": "Z1", "components": [
        {"type": "SkinnedMeshRenderer", "mesh": "Capsule", "material": {"asset": "Zombie"}}]},
      {"id": "z2", "name": "Z2", "components": [
        {"type": "MeshRenderer", "mesh": "Cone", "material": {"color": [1, 0, 0, 1]}}]},
      {"id": "sun", "name": "Sun", "components": [
        {"type": "Light", "lightType": "Directional", "shadows": true}]},
      {"id": "gun", "name": "GunLight", "components": [
        {"type": "Light", "range": 12, "enabled": false}]},
      {"id": "fx", "name": "Hit", "components": [
        {"type": "ParticleSystem", "burstCount": 12, "playOnAwake": false, "startColor": [1, 0, 0]}]},
      {"id": "line", "name": "Line", "components": [
        {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 5]], "startWidth": 0.2}]},
      {"id": "flash", "name": "Flash", "components": [
        {"type": "SpriteRenderer", "sprite": "Red", "color": [1, 0, 0, 0.5]}]}]})");
    // Building and committing are separate steps, so an error can be reported before anything is
    // handed to the active scene.
    auto built = SceneLoader::BuildJson(engine, doc, "render.json");
    ASSERT_TRUE(built) << built.error();
    SceneLoader::Commit(*built, engine.activeScene());

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fieldOfView, 50);
    EXPECT_EQ(cam->clearFlags, CameraClear::DepthOnly);
    // The viewport's 0.5 is a share of the screen: half of 1280 pixels is 640.
    EXPECT_EQ(cam->pixelWidth(), 640);
    // The content says SkinnedMeshRenderer, so this also shows that a lookup by the base type
    // finds the derived component.
    auto* z1 = GameObject::Find("Z1")->GetComponent<MeshRenderer>();
    EXPECT_EQ(z1->mesh, PrimitiveMesh::Capsule);
    EXPECT_EQ(z1->color(), Color(0.5f, 0.6f, 0.7f, 1));
    EXPECT_EQ(z1->sharedMaterial()->mainTexture()->width(), 2);
    EXPECT_EQ(GameObject::Find("Z2")->GetComponent<MeshRenderer>()->color(), Color::Red());
    auto* gunLight = GameObject::Find("GunLight")->GetComponent<Light>();
    EXPECT_EQ(GameObject::Find("Sun")->GetComponent<Light>()->lightType, LightType::Directional);
    EXPECT_FALSE(gunLight->enabled());
    EXPECT_EQ(gunLight->range, 12);
    EXPECT_EQ(GameObject::Find("Hit")->GetComponent<ParticleSystem>()->burstCount, 12);
    EXPECT_EQ(GameObject::Find("Line")->GetComponent<LineRenderer>()->positionCount(), 2);
    EXPECT_EQ(GameObject::Find("Flash")->GetComponent<SpriteRenderer>()->color().a, 0.5f);

    // The same document with one misspelt key. The build must fail and name the key instead of
    // ignoring it and drawing with a default colour.
    doc["objects"][1]["components"][0]["material"] = nlohmann::json{{"colour", {1, 1, 1}}};
    auto bad = SceneLoader::BuildJson(engine, doc, "render.json");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find("colour"), std::string::npos) << bad.error();
}

TEST_F(RenderDataTest, ABurstPlaysThroughItsLifeAndCanBeReplayedAtAPoint) {
    ParticleSystem* ps = MakeEffect();
    ps->burstCount = 12;
    ps->startLifetime = 0.5f;
    ps->duration = 0.1f;
    EXPECT_FALSE(ps->isPlaying());
    ps->PlayAt({3, 1, 2});
    EXPECT_EQ(ps->transform().position(), Vector3(3, 1, 2));
    // One frame is enough for the whole burst, as it does not depend on the emission rate, which
    // is 0 here.
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 12);
    Frames(12);  // 0.2 s: the cycle is over, the particles still fly
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    // This makes 33 frames, 0.55 s in all, so the particles born in the first frame have outlived
    // their 0.5 s.
    Frames(20);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    // Particles flew out from the point they were emitted at.
    ps->Play();
    // The replay gives no point, as PlayAt moved the transform itself. Three frames are 0.05 s, so
    // the particles are still alive when their distance is measured.
    Frames(3);
    for (const Particle& p : ps->particles())
        EXPECT_GT(glm::length(p.position - Vector3(3, 1, 2)), 0.1f);
}

TEST_F(RenderDataTest, EmissionFollowsScaledTimeAndTheCap) {
    ParticleSystem* ps = MakeEffect();
    ps->emissionRate = 30;
    ps->duration = 10;
    // Far longer than the test runs, so no particle dies and the count shows emission alone.
    ps->startLifetime = 100;
    ps->maxParticles = 25;
    ps->Play();
    Frames(30);  // 0.5 s at 30 a second
    EXPECT_EQ(ps->particleCount(), 15);
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(ps->particleCount(), 15) << "a frozen game freezes its effects";
    Time::SetTimeScale(1);
    // A full second would add 30 to the 15 already there, but the cap holds the count at 25.
    Frames(60);
    EXPECT_EQ(ps->particleCount(), 25);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 25) << "stopping lets the live particles finish";
    // An effect counts as playing while it emits or has live particles, so it takes Clear after
    // Stop to end it at once.
    ps->Clear();
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(RenderDataTest, PooledEffectsReplayWhenSwitchedOnAndChildrenPlayAlong) {
    ParticleSystem* ps = MakeEffect(true);
    ps->burstCount = 5;
    GameObject* child = engine.CreateGameObject("Sparks", &ps->transform());
    auto* sparks = child->AddComponent<ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->burstCount = 3;
    sparks->emissionRate = 0;
    // The parent has been playing since its activation, with an empty burst. Ending that cycle
    // lets Play start a new one that uses the counts set above.
    ps->Stop();
    ps->Clear();
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_EQ(sparks->particleCount(), 3);

    // Handed back to a pool and out again: cleared, then bursting anew.
    ps->gameObject().SetActive(false);
    // No frame runs in between: switching the object off drops the particles by itself, so none
    // can reappear when the pool reuses it.
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject().SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 5);
}

}  // namespace

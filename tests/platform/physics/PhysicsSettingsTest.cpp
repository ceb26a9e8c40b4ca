/*
 * Checks how physics settings and component fields are read from JSON, both when the input is good
 * and when it must be refused. Settings are reached in two ways: through an Engine built on a
 * content directory, whose PhysicsWorld holds them, or straight from PhysicsSettings::FromJson.
 * Loaders return a result that is false on failure and then carries a message, which the tests
 * search for the name of the bad entry. Scene objects take two steps, BuildJson and then Commit,
 * before they can be found and copied.
 */
#include <gtest/gtest.h>

#include "platform/assets/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace engine;

TEST(PhysicsSettingsTest, TheProjectFileNamesTheGameLayersAndItsMatrix) {
    Engine engine(EngineConfig{{HOLDOUT_CONTENT_DIR}});
    // A mask has one bit per layer: 256 + 512 + 1024 + 2048 = 3840, so these four names take up
    // layers 8 to 11.
    EXPECT_EQ(LayerMask::GetMask({"Player", "Enemy", "Bullet", "Target"}), 3840);
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 12);
    EXPECT_EQ(LayerMask::NameToLayer("Wall"), 13);
    EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
    // An unknown name gives -1, which cannot be mistaken for layer 0.
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    const PhysicsSettings& s = engine.Subsystem<PhysicsWorld>().settings();
    EXPECT_FALSE(s.Collides(10, 8)) << "bullets pass their shooter";
    // The same pair asked the other way round: an ignored pair must be ignored in both orders.
    EXPECT_FALSE(s.Collides(8, 10));
    EXPECT_TRUE(s.Collides(10, 9)) << "and hit zombies";
    EXPECT_TRUE(s.Collides(8, 12));
    EXPECT_FLOAT_EQ(s.gravity.y, -9.81f);
}

TEST(PhysicsSettingsTest, ABadProjectEntryIsAnErrorNamingIt) {
    // Each entry has one mistake and a piece of text its error must contain. The second shows that
    // "Default" already holds layer 0 without being listed in the JSON.
    struct Case {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"({"layers": [{"index": 40, "name": "Far"}]})", "layers[0]"},
        {R"({"layers": [{"index": 8, "name": "Default"}]})", "already layer 0"},
        {R"({"layers": {"8": "Player"}})", "must be an array"},
        {R"({"physics": {"ignore": [["Default", "Nope"]]}})", "unknown layer 'Nope'"},
        {R"({"physics": {"ignore": [[0, 1, 2]]}})", "physics.ignore[0]"},
        {R"({"physics": {"gravity": [0, "down", 0]}})", "physics.gravity"},
    };
    for (const Case& c : cases) {
        auto r = PhysicsSettings::FromJson(nlohmann::json::parse(c.json));
        ASSERT_FALSE(r) << c.json;
        EXPECT_NE(r.error().find(c.mentions), std::string::npos) << r.error();
    }
    // An ignored pair may mix a name with a number, and the "pools" key beside the physics ones
    // does not make the load fail. Ignoring Fog with layer 0 leaves Fog touching itself.
    auto ok = PhysicsSettings::FromJson(nlohmann::json::parse(
        R"({"layers": [{"index": 20, "name": "Fog"}], "physics": {"ignore": [["Fog", 0]]}, "pools": {}})"));
    ASSERT_TRUE(ok) << ok.error();
    EXPECT_FALSE(ok->Collides(0, 20));
    EXPECT_TRUE(ok->Collides(20, 20));
}

TEST(PhysicsSettingsTest, ScenesSetBodyAndColliderFieldsAndCopiesKeepThem) {
    Engine engine;
    auto doc = nlohmann::json::parse(R"({"objects": [
      {"id": "z", "name": "Zombie", "layer": 9, "components": [
        {"type": "Rigidbody", "mass": 60, "useGravity": false, "isKinematic": true, "constraints": 32,
         "drag": 0.5},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "direction": 2, "center": [0, 0.9, 0],
         "isTrigger": true, "enabled": false},
        {"type": "BoxCollider", "size": [1, 2, 3]}]}]})");
    auto built = SceneLoader::BuildJson(engine, doc, "test.json");
    ASSERT_TRUE(built) << built.error();
    SceneLoader::Commit(*built, engine.activeScene());
    GameObject* z = GameObject::Find("Zombie");
    ASSERT_TRUE(z);
    // The list is complete before the first pass, so the copy is made from the object as loaded,
    // and both then face the same checks.
    for (GameObject* o : {z, Instantiate(*z)}) {
        auto* rb = o->GetComponent<Rigidbody>();
        ASSERT_TRUE(rb);
        EXPECT_FLOAT_EQ(rb->mass(), 60);
        EXPECT_FALSE(rb->useGravity());
        EXPECT_TRUE(rb->isKinematic());
        EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotationY);
        EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
        auto* cap = o->GetComponent<CapsuleCollider>();
        EXPECT_FLOAT_EQ(cap->radius(), 0.3f);
        EXPECT_FLOAT_EQ(cap->height(), 1.8f);
        EXPECT_EQ(cap->direction(), 2);
        EXPECT_EQ(cap->center(), Vector3(0, 0.9f, 0));
        EXPECT_TRUE(cap->isTrigger());
        EXPECT_FALSE(cap->enabled());
        EXPECT_EQ(o->GetComponent<BoxCollider>()->size(), Vector3(1, 2, 3));
    }
    // Bad values are load errors naming the field.
    auto bad = nlohmann::json::parse(R"({"objects": [{"id": "a", "components": [
        {"type": "SphereCollider", "radius": "big"}]}]})");
    // The wrong type is caught while building, so there is nothing to commit.
    auto r = SceneLoader::BuildJson(engine, bad, "bad.json");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("radius"), std::string::npos) << r.error();
}

}  // namespace

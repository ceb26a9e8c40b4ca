/*
 * Writes small JSON scenes and prefabs into a temporary content root, loads them through a real
 * engine and checks the objects that result. Walker has fields of several kinds, and the names
 * registered for it are the keys the JSON uses. The fixture writes the Zombie prefab and builds
 * the engine on that root before a test adds its own scenes. MalformedContent runs the same
 * fixture over a table of bad scenes, and the last tests cover paths leading out of the root and
 * loading in the background.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/ContentRoots.h"
#include "platform/assets/SceneLoader.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60.0;

enum class Mood { Calm, Angry };

}  // namespace

// Ties the names used in JSON to the values, so "Angry" loads as Mood::Angry while "Sad" is an
// error. A specialization has to stand in a namespace enclosing its template, which is why the
// anonymous namespace is closed around it.
template <>
struct engine::EnumNames<Mood> {
    static constexpr std::pair<Mood, const char*> values[] = {{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}};
};

namespace {

// The initial values count in the tests: a field that neither the prefab nor the scene sets keeps
// them, as hp does with 10.
class Walker : public Behaviour {
public:
    float speed = 1;
    int hp = 10;
    std::string label;
    Vector3 home{0, 0, 0};
    Mood mood = Mood::Calm;
    Ref<Transform> target;
    Ref<Walker> buddy;
    Ref<GameObject> spawn;
    std::vector<Ref<Transform>> points;
};

// The strings are the JSON keys, and error messages repeat them, as in 'Walker.speed'. A key that
// is not known for the type, such as "sped", makes the load fail.
HOLDOUT_COMPONENT(Walker) {
    t.base<Behaviour>();
    t.field("speed", &Walker::speed);
    t.field("hp", &Walker::hp);
    t.field("label", &Walker::label);
    t.field("home", &Walker::home);
    t.field("mood", &Walker::mood);
    t.field("target", &Walker::target);
    t.field("buddy", &Walker::buddy);
    t.field("spawn", &Walker::spawn);
    t.field("points", &Walker::points);
}

struct ContentTest : ::testing::Test {
    // Process id and test name keep runs at the same time apart. The name of a table test contains
    // a slash, which puts its root one folder deeper, so the folders are made with
    // create_directories.
    fs::path root = fs::temp_directory_path() / ("holdout-content-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        // Clears what an earlier run with the same process id may have left.
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "prefabs");
        // The prefab sets speed but not hp, and its target names another of its own objects by id.
        // The override and copy checks rest on both.
        Write("prefabs/Zombie.json", R"({"objects": [
            {"id": "z", "name": "Zombie", "tag": "Enemy",
             "components": [{"type": "Walker", "speed": 2, "target": {"ref": "eyes"}}]},
            {"id": "eyes", "name": "Eyes", "parent": "z", "position": [0, 1.7, 0]}]})");
        EngineConfig c;
        c.contentRoots = {root};
        engine = std::make_unique<Engine>(c);
    }
    void TearDown() override {
        // The engine goes first, while the content folder it was given still exists.
        engine.reset();
        fs::remove_all(root);
    }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
};

TEST_F(ContentTest, SceneFileSetsFieldsReferencesAndParents) {
    // The buddy reference points at the very component being filled in, and "points" names the
    // object itself, so references have to work for objects still being loaded.
    Write("scenes/A.json", R"({"objects": [
        {"id": "world", "name": "World"},
        {"id": "w", "name": "W", "parent": "world", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Walker", "speed": 4.5, "hp": 3, "label": "x", "home": [1, 0, 1],
                         "mood": "Angry", "target": {"ref": "world"}, "buddy": {"ref": "w", "component": "Walker"},
                         "spawn": {"asset": "prefabs/Zombie.json"},
                         "points": [{"ref": "world"}, {"ref": "w"}], "enabled": false}]}]})");
    ASSERT_TRUE(engine->scenes().LoadNow("A"));
    // The path is made of object names, "World/W", and not of the ids "world" and "w" that
    // references use.
    GameObject* w = GameObject::Find("World/W");
    ASSERT_NE(w, nullptr);
    auto* c = w->GetComponent<Walker>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->speed, 4.5f);
    EXPECT_EQ(c->hp, 3);
    EXPECT_EQ(c->mood, Mood::Angry);
    // A plain reference to an object fills a Ref<Transform> with that object's transform.
    EXPECT_EQ(c->target.get(), &GameObject::Find("World")->transform());
    EXPECT_EQ(c->buddy.get(), c);
    EXPECT_EQ(c->points.size(), 2u);
    EXPECT_FALSE(c->enabled());
    ASSERT_TRUE(c->spawn);
    EXPECT_FALSE(c->spawn->activeInHierarchy());  // a template: never awake, never found
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);
    // The parent sits at the origin unrotated, so the local position in the file is the world
    // position too.
    EXPECT_NEAR(glm::distance(w->transform().position(), Vector3(1, 2, 3)), 0, 1e-5);
}

TEST_F(ContentTest, PrefabInstancesTakeOverridesAndCopiesPointAtTheirOwnParts) {
    // Keys under "overrides" are ids inside the prefab. The Walker entry of z1 changes the
    // component the prefab already has, and z2 changes nothing but the name.
    Write("scenes/A.json", R"({"objects": [
        {"id": "z1", "prefab": "prefabs/Zombie.json", "position": [5, 0, 0],
         "components": [{"type": "Walker", "hp": 99}],
         "overrides": {"eyes": {"name": "Glow", "position": [0, 2, 0]}}},
        {"id": "z2", "prefab": "prefabs/Zombie.json", "name": "Other"},
        {"id": "fan", "components": [{"type": "Walker", "target": {"ref": "z1/eyes"}}]}]})");
    ASSERT_TRUE(engine->scenes().LoadNow("A"));
    // z1 gives no name in the scene, so it keeps the prefab's.
    GameObject* z1 = GameObject::Find("Zombie");
    GameObject* z2 = GameObject::Find("Other");
    ASSERT_TRUE(z1 && z2);
    auto* w1 = z1->GetComponent<Walker>();
    // hp comes from the scene and speed from the prefab: the entry is merged field by field and
    // does not reset what it leaves out.
    EXPECT_EQ(w1->hp, 99);
    EXPECT_FLOAT_EQ(w1->speed, 2);
    // What z1 overrides must not reach other instances; here neither prefab nor scene sets hp, so
    // the class's own 10 remains.
    EXPECT_EQ(z2->GetComponent<Walker>()->hp, 10);
    EXPECT_EQ(w1->target.get(), z1->transform().Find("Glow"));
    EXPECT_EQ(z2->GetComponent<Walker>()->target.get(), z2->transform().Find("Eyes"));
    // "z1/eyes" is the instance's id followed by the id inside the prefab, which still holds after
    // the override renamed that object to "Glow".
    EXPECT_EQ(GameObject::Find("fan")->GetComponent<Walker>()->target.get(), z1->transform().Find("Glow"));

    // The copy is made from the changed instance and not from the prefab, so it has hp 99, and its
    // target is moved over to its own "Glow".
    GameObject* copy = Instantiate(*z1, {0, 0, 9}, math::Identity());
    EXPECT_EQ(copy->GetComponent<Walker>()->hp, 99);
    EXPECT_EQ(copy->GetComponent<Walker>()->target.get(), copy->transform().Find("Glow"));
}

// One row of the table: `name` becomes the end of the test's name, so it must be unique and made
// of letters and digits, and `text` is the whole scene file.
struct BadFile {
    const char* name;
    const char* text;
    const char* expected;  // part of the error
};

class MalformedContent : public ContentTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(MalformedContent, GivesItsOwnErrorAndLoadsNothing) {
    const BadFile& b = GetParam();
    Write("scenes/Good.json", R"({"objects": [{"id": "keep", "name": "Keep"}]})");
    // A good scene has to be active first, so that the failed load has something it could wrongly
    // remove.
    ASSERT_TRUE(engine->scenes().LoadNow("Good"));
    Write("scenes/Bad.json", b.text);
    // Rows that use the prefab would otherwise create its template during the load, and the count
    // of live objects would grow without anything being left over.
    ASSERT_TRUE(SceneLoader::LoadPrefab(*engine, "prefabs/Zombie.json"));  // cached templates are not leaks
    std::size_t before = Object::LiveCount();
    auto r = engine->scenes().LoadNow("Bad");
    ASSERT_FALSE(r);
    // Only a part of the message is compared, so a row names just the object, field or reason it
    // is about.
    EXPECT_NE(r.error().find(b.expected), std::string::npos) << r.error();
    EXPECT_NE(GameObject::Find("Keep"), nullptr);  // the old scene stays
    EXPECT_EQ(Object::LiveCount(), before);       // nothing half-built is left over
}

// To cover another mistake, add a row; the function at the end takes the test's name from it. The
// expected text should be specific enough to tell this error from others: the row with "sped"
// expects the object id and the key, not merely some failure.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedContent,
    ::testing::Values(
        BadFile{"NotJson", "{", "not valid JSON"},
        BadFile{"NoObjects", R"({"things": []})", "field 'things': unknown key"},
        BadFile{"UnknownType", R"({"objects": [{"id": "a", "components": [{"type": "Nope"}]}]})",
                "object 'a': field 'components': unknown component type 'Nope'"},
        BadFile{"UnknownField", R"({"objects": [{"id": "a", "components": [{"type": "Walker", "sped": 1}]}]})",
                "object 'a': field 'Walker.sped': unknown field"},
        BadFile{"WrongValueType",
                R"({"objects": [{"id": "a", "components": [{"type": "Walker", "speed": "fast"}]}]})",
                "object 'a': field 'Walker.speed': expected a number"},
        BadFile{"BadEnum", R"({"objects": [{"id": "a", "components": [{"type": "Walker", "mood": "Sad"}]}]})",
                "field 'Walker.mood': unknown value 'Sad'"},
        BadFile{"Dangling",
                R"({"objects": [{"id": "a", "components": [{"type": "Walker", "target": {"ref": "ghost"}}]}]})",
                "object 'a': field 'Walker.target': dangling reference to 'ghost'"},
        BadFile{"WrongComponent",
                R"({"objects": [{"id": "a"}, {"id": "b", "components": [{"type": "Walker", "buddy": {"ref": "a"}}]}]})",
                "object 'b': field 'Walker.buddy'"},
        BadFile{"Cycle", R"({"objects": [{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}]})",
                "parenting cycle"},
        BadFile{"DuplicateId", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "object 'a': field 'id': used twice"},
        BadFile{"BadLayer", R"({"objects": [{"id": "a", "layer": 40}]})", "object 'a': field 'layer'"},
        BadFile{"MissingPrefab", R"({"objects": [{"id": "a", "prefab": "prefabs/None.json"}]})",
                "object 'a': field 'prefab'"},
        BadFile{"EscapingPrefab", R"({"objects": [{"id": "a", "prefab": "../outside.json"}]})",
                "leaves the content folder"},
        BadFile{"BadOverride", R"({"objects": [{"id": "a", "prefab": "prefabs/Zombie.json",
                                                "overrides": {"nose": {"active": false}}}]})",
                "the prefab has no object 'nose'"}),
    [](const ::testing::TestParamInfo<BadFile>& p) { return std::string(p.param.name); });

TEST_F(ContentTest, PathsThatLeaveTheContentRootsAreRefused) {
    // The file lies beside the root, so it exists and is readable, and a refusal cannot be put
    // down to a missing file.
    fs::path outside = root.parent_path() / (root.filename().string() + "-outside.json");
    std::ofstream(outside) << R"({"objects": []})";
    fs::create_symlink(outside, root / "scenes" / "Link.json");
    for (const char* bad : {"../x.json", "/etc/passwd", "scenes/../../x", "a\\b", "scenes//A.json"})
        EXPECT_FALSE(ContentRoots::CheckRelative(bad)) << bad;
    // The spelling of this path has none of the faults in the list above; it has to be refused for
    // where the link leads.
    EXPECT_FALSE(engine->content().Resolve("scenes/Link.json"));
    // A scene's name is subject to the same rule and cannot climb out of the scenes folder.
    EXPECT_FALSE(engine->scenes().LoadNow("../Link"));
    // TearDown removes the root only, and this file is not in it.
    fs::remove(outside);
}

TEST_F(ContentTest, BackgroundLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    Write("scenes/Loading.json", R"({"objects": [{"id": "bar"}]})");
    Write("scenes/Level.json", R"({"objects": [{"id": "world", "name": "World"}]})");
    ASSERT_TRUE(engine->scenes().LoadNow("Loading"));
    GameObject* keeper = engine->CreateGameObject("Keeper");
    // Takes the object out of the scene that is about to be replaced; "bar" stays in it and is
    // gone at the end.
    DontDestroyOnLoad(keeper);
    auto op = SceneManager::LoadSceneAsync("Level");
    op->allowSceneActivation = false;
    // Ten frames pass, yet the old scene stays active and progress stops at 0.9 for as long as
    // activation is held back.
    for (int i = 0; i < 10; ++i) engine->Tick(kFrame);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Loading");
    op->allowSceneActivation = true;
    // One frame is enough once activation is allowed, as the new scene is already waiting.
    engine->Tick(kFrame);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Level");
    EXPECT_NE(GameObject::Find("World"), nullptr);
    // An object without a name is found by its id, as "fan" is in the prefab test, so this would
    // find "bar" if it were still there.
    EXPECT_EQ(GameObject::Find("bar"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
}

}  // namespace

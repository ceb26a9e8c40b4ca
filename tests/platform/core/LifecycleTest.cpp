/*
 * Checks in which order a component's hooks run while its object is created, switched on and off,
 * ticked and destroyed. Recorder appends its tag and the hook's name to g_log, and the tests
 * compare that list with the one expected. The log is shared by the whole file, so the fixture
 * empties it before a test and the tests empty it again between phases. ChildSeeker and
 * SwitchOffChild act on children from inside Awake, to check activation while it is under way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

class Recorder : public Behaviour {
  public:
    std::string tag = "r";
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void FixedUpdate() override {
        if (logSteps) g_log.push_back(tag + ".FixedUpdate");
    }
    void Update() override {
        if (logSteps) g_log.push_back(tag + ".Update");
    }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
    // Tests that are not about steps turn this off, so that the number of frames and physics steps
    // does not show in the log.
    bool logSteps = true;
};

HOLDOUT_COMPONENT(Recorder) {
    t.base<Behaviour>();
}

struct LifecycleTest : ::testing::Test {
    void SetUp() override { g_log.clear(); }
    Engine engine;
};

constexpr double kFrame = 1.0 / 60.0;

TEST_F(LifecycleTest, HooksRunCreatedEnabledStartedThenStepsAndFrames) {
    GameObject* o = engine.CreateGameObject("A");
    o->AddComponent<Recorder>();
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_log.clear();
    // Start is held back until the first tick and then comes before the first physics step and the
    // first update.
    engine.Tick(0.02);  // exactly one physics step
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesAtFirstActivation) {
    GameObject* o = engine.CreateGameObject("A");
    o->SetActive(false);
    // Added to an inactive object, the component does not even get Awake; the tick below must
    // leave the log empty.
    auto* r = o->AddComponent<Recorder>();
    r->logSteps = false;
    engine.Tick(kFrame);
    EXPECT_TRUE(g_log.empty());
    o->SetActive(true);
    engine.Tick(kFrame);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start"}));
    g_log.clear();
    // Waking happens once: switching off afterwards logs OnDisable alone.
    o->SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* o = engine.CreateGameObject("A");
    auto* r = o->AddComponent<Recorder>();
    r->logSteps = false;
    Ref<GameObject> ref(o);
    Ref<Recorder> cref(r);
    engine.Tick(kFrame);
    Destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    engine.Tick(kFrame);
    EXPECT_FALSE(ref);
    // The handle to the component empties together with the one to its object.
    EXPECT_FALSE(cref);
    EXPECT_EQ(g_log.back(), "r.OnDestroy");
}

}  // namespace

namespace {

// Looks for a child's Recorder while waking, as components that cache their
// parts in Awake do.
class ChildSeeker : public Behaviour {
  public:
    bool foundInAwake = false;
    bool foundInEnable = false;
    void Awake() override {
        foundInAwake = gameObject().GetComponentInChildren<Recorder>() != nullptr;
    }
    void OnEnable() override {
        foundInEnable = gameObject().GetComponentInChildren<Recorder>() != nullptr;
    }
};

HOLDOUT_COMPONENT(ChildSeeker) {
    t.base<Behaviour>();
}

class SwitchOffChild : public Behaviour {
  public:
    // Needs a first child already attached when the parent wakes.
    void Awake() override { gameObject().transform().GetChild(0)->gameObject().SetActive(false); }
};

HOLDOUT_COMPONENT(SwitchOffChild) {
    t.base<Behaviour>();
}

}  // namespace

TEST_F(LifecycleTest, AnActivatedParentFindsItsChildrenWhileItWakes) {
    GameObject* parent = engine.CreateGameObject("Parent");
    parent->SetActive(false);
    GameObject* child = engine.CreateGameObject("Child");
    child->transform().SetParent(&parent->transform());
    // The parent is inactive when the component is added, so the child's hooks wait for the
    // parent's activation.
    child->AddComponent<Recorder>()->logSteps = false;
    GameObject* off = engine.CreateGameObject("Off");
    off->transform().SetParent(&parent->transform());
    // This child is off by its own flag, and activating the parent must not turn it on.
    off->SetActive(false);
    auto* seeker = parent->AddComponent<ChildSeeker>();
    g_log.clear();

    parent->SetActive(true);
    EXPECT_TRUE(seeker->foundInAwake);
    EXPECT_TRUE(seeker->foundInEnable);
    EXPECT_FALSE(off->activeInHierarchy());
    // Parents still wake before their children.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, AChildSwitchedOffByItsParentsAwakeNeverWakes) {
    GameObject* parent = engine.CreateGameObject("Parent");
    parent->SetActive(false);
    GameObject* child = engine.CreateGameObject("Child");
    child->transform().SetParent(&parent->transform());
    child->AddComponent<Recorder>()->logSteps = false;
    // Added while the parent is inactive, so its Awake runs during SetActive(true) below, when the
    // child is next in line to wake.
    parent->AddComponent<SwitchOffChild>();
    g_log.clear();

    parent->SetActive(true);
    EXPECT_FALSE(child->activeInHierarchy());
    // No OnDisable either, since the child was never enabled.
    EXPECT_TRUE(g_log.empty());
}

/*
 * Checks how objects and components are found, moved, destroyed and sent messages, and the
 * directions the math functions use. The small class tree below feeds the component queries. For
 * searches over a scene, WalkFor gives the plain answer and IndexedFor the scene's own, and the
 * two are compared again after changes to the objects. Destruction shows only after a tick, so the
 * tests tick the engine before looking.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/math/Math.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class Receiver : public Behaviour {
  public:
    int hits = 0;
    std::string last;
    void Hit() { ++hits; }
    void Say(const std::string& s) { last = s; }
};

// Messages are sent by these names. The registration also lets the type be looked up as "Receiver"
// at run time.
HOLDOUT_COMPONENT(Receiver) {
    t.base<Behaviour>();
    t.method("Hit", &Receiver::Hit);
    t.method("Say", &Receiver::Say);
}

struct ObjectModelTest : ::testing::Test {
    Engine engine;
};

// A small class tree for component queries: bases, siblings, an interface
// beside Component, and a type whose Component part is not its first base.
class Shape : public Behaviour {};
class Round : public Shape {};
class Square : public Shape {};
// Has no tie to Component, so a query for it has to find out from the object itself whether it is
// one.
class Loud {
  public:
    virtual ~Loud() = default;
    virtual int volume() const = 0;
};
// Loud is the second base, so a Loud pointer to a Siren need not hold the same address as the
// Siren pointer.
class Siren : public Component, public Loud {
  public:
    int volume() const override { return 3; }
};
class Labelled {
  public:
    virtual ~Labelled() = default;
    int label = 7;
};
// Labelled comes first and holds data, so the Behaviour part does not start where the Marker does.
// A cast that ignored the offset would not read 7 from label.
class Marker : public Labelled, public Behaviour {};

TEST_F(ObjectModelTest, ComponentQueriesFollowTheClassTree) {
    GameObject* a = engine.CreateGameObject("A");
    // The order of adding decides the answers below: a query for a base class returns the first
    // component that fits, here Round for both Shape and Behaviour.
    Round* round = a->AddComponent<Round>();
    Siren* siren = a->AddComponent<Siren>();
    Marker* marker = a->AddComponent<Marker>();
    Square* square = a->AddComponent<Square>();
    GameObject* b = engine.CreateGameObject("B");
    Square* onlySquare = b->AddComponent<Square>();

    // Asked twice each: the second answer must not differ from the first.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(a->GetComponent<Shape>(), round);
        EXPECT_EQ(a->GetComponent<Square>(), square);
        EXPECT_EQ(b->GetComponent<Round>(), nullptr);
        EXPECT_EQ(b->GetComponent<Shape>(), onlySquare);
        EXPECT_EQ(b->GetComponent<Siren>(), nullptr);
        EXPECT_EQ(a->GetComponent<Marker>(), marker);
        EXPECT_EQ(a->GetComponent<Marker>()->label, 7);
        EXPECT_EQ(a->GetComponent<Behaviour>(), round);
        ASSERT_NE(a->GetComponent<Loud>(), nullptr);
        EXPECT_EQ(a->GetComponent<Loud>()->volume(), 3);
        EXPECT_EQ(a->GetComponent<Loud>(), static_cast<Loud*>(siren));
        std::vector<Shape*> shapes;
        a->GetComponents(shapes);
        EXPECT_EQ(shapes, (std::vector<Shape*>{round, square}));
    }

    Destroy(round);
    engine.Tick(kFrame);
    EXPECT_EQ(a->GetComponent<Shape>(), square);
    EXPECT_EQ(a->GetComponent<Round>(), nullptr);
    // Siren was added before Marker but derives from Component directly, so it does not answer for
    // Behaviour.
    EXPECT_EQ(a->GetComponent<Behaviour>(), marker);
}

// What a walk over the scene's objects finds: the reference the indexed
// search must agree with, order included.
template <class T>
std::vector<GameObject*> WalkFor(const Scene& scene) {
    std::vector<GameObject*> out;
    // An object is listed once however many matching components it has, and not at all while it or
    // a parent is inactive.
    for (const auto& o : scene.objects())
        if (o->activeInHierarchy() && o->GetComponent<T>()) out.push_back(o.get());
    return out;
}

template <class T>
std::vector<GameObject*> IndexedFor(const Scene& scene) {
    std::vector<GameObject*> out;
    scene.FindObjectsWith<T>(out);
    return out;
}

TEST_F(ObjectModelTest, ObjectsWithAComponentAreFoundInSceneOrderAsAWalkFindsThem) {
    Scene& scene = engine.activeScene();
    // Called after each change, with a text that names the moment in a failure message.
    auto agree = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(IndexedFor<Shape>(scene), WalkFor<Shape>(scene));
        EXPECT_EQ(IndexedFor<Round>(scene), WalkFor<Round>(scene));
        EXPECT_EQ(IndexedFor<Square>(scene), WalkFor<Square>(scene));
        EXPECT_EQ(IndexedFor<Receiver>(scene), WalkFor<Receiver>(scene));
        // The same search again, with the type known only at run time.
        const TypeInfo* receiver = TypeRegistry::Instance().Find("Receiver");
        ASSERT_NE(receiver, nullptr);
        std::vector<GameObject*> byType;
        scene.FindObjectsWith(*receiver, byType);
        EXPECT_EQ(byType, WalkFor<Receiver>(scene));
    };

    GameObject* a = engine.CreateGameObject("A");
    GameObject* b = engine.CreateGameObject("B");
    GameObject* c = engine.CreateGameObject("C", &a->transform());
    b->AddComponent<Round>();
    agree("only a round");  // the kinds a search wants are learnt here

    // A kind seen for the first time, on an object made before the others'
    // components: scene order, not the order components came in.
    a->AddComponent<Square>();
    // `a` was created before `b` but got its shapes later; the search must still list it first.
    a->AddComponent<Round>();  // two shapes: the object once
    c->AddComponent<Receiver>();
    agree("a new kind on an older object");
    EXPECT_EQ(IndexedFor<Shape>(scene), (std::vector<GameObject*>{a, b}));

    a->SetActive(false);  // its child goes inactive with it
    agree("an inactive parent");
    EXPECT_EQ(IndexedFor<Receiver>(scene), std::vector<GameObject*>{});
    a->SetActive(true);

    GameObject* kept = engine.CreateGameObject("Kept");
    kept->AddComponent<Square>();
    DontDestroyOnLoad(kept);  // in another scene now
    agree("an object moved out of the scene");
    // `kept` is a Square too, but lives in another scene now, so `a` alone is left.
    EXPECT_EQ(IndexedFor<Square>(scene), std::vector<GameObject*>{a});

    Destroy(b);
    // Only the Square goes; the Round keeps `a` in the search for shapes afterwards.
    Destroy(a->GetComponent<Square>());
    engine.Tick(kFrame);
    agree("after destruction");
    EXPECT_EQ(IndexedFor<Shape>(scene), std::vector<GameObject*>{a});

    // Every square gone, then one again: the kind is wanted once more.
    Destroy(kept);
    engine.Tick(kFrame);
    GameObject* d = engine.CreateGameObject("D");
    d->AddComponent<Square>();
    agree("a kind emptied and filled again");
    EXPECT_EQ(IndexedFor<Square>(scene), std::vector<GameObject*>{d});
}

TEST_F(ObjectModelTest, LookUpsByTagSkipInactiveObjects) {
    GameObject* a = engine.CreateGameObject("A");
    GameObject* b = engine.CreateGameObject("B");
    a->SetTag("Enemy");
    b->SetTag("Enemy");
    a->SetActive(false);
    // `a` was tagged first and would be the answer if inactive objects counted.
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), b);
    std::vector<GameObject*> all;
    GameObject::FindGameObjectsWithTag("Enemy", all);
    EXPECT_EQ(all, std::vector<GameObject*>{b});

    GameObject* parent = engine.CreateGameObject("P");
    GameObject* child = engine.CreateGameObject("C", &parent->transform());
    child->SetTag("Player");
    parent->SetActive(false);  // an inactive parent hides the child too
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(GameObject::Find("P/C"), nullptr);
    parent->SetActive(true);
    EXPECT_EQ(GameObject::FindWithTag("Player"), child);
    EXPECT_EQ(GameObject::Find("P/C"), child);
    EXPECT_EQ(child->path(), "P/C");
}

TEST_F(ObjectModelTest, ReparentingKeepsTheWorldPose) {
    GameObject* p = engine.CreateGameObject("P");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetRotation(math::Euler(0, 90, 0));
    p->transform().SetLocalScale({2, 2, 2});
    GameObject* c = engine.CreateGameObject("C");
    c->transform().SetPosition({10, 0, 5});
    // With true the child stays where it is in the world, and its local pose is worked out anew.
    c->transform().SetParent(&p->transform(), true);
    EXPECT_NEAR(glm::distance(c->transform().position(), Vector3(10, 0, 5)), 0, 1e-5);
    // Under the parent the child's +z offset of 5 is its local -x (turned 90
    // degrees about up) over a scale of 2.
    EXPECT_NEAR(glm::distance(c->transform().localPosition(), Vector3(-2.5f, 0, 0)), 0, 1e-5);
    // Now the local pose is what stays: the parent moves by -10 along x and takes the child from
    // (10, 0, 5) to (0, 0, 5).
    p->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(glm::distance(c->transform().position(), Vector3(0, 0, 5)), 0, 1e-5);
}

TEST_F(ObjectModelTest, HandlesEmptyAtTheEndOfTheFrameOfADestroyIncludingChildren) {
    GameObject* p = engine.CreateGameObject("P");
    GameObject* c = engine.CreateGameObject("C", &p->transform());
    Receiver* r = c->AddComponent<Receiver>();
    Ref<GameObject> pr(p), cr(c);
    Ref<Receiver> rr(r);
    // Half a second is 30 frames. After 25 (about 0.42 s) the handles must still hold, after 35
    // (about 0.58 s) they must be empty. The child and its component were not named but go with
    // the parent.
    Destroy(p, 0.5f);
    for (int i = 0; i < 25; ++i) engine.Tick(kFrame);
    EXPECT_TRUE(pr && cr && rr);
    for (int i = 0; i < 10; ++i) engine.Tick(kFrame);
    EXPECT_FALSE(pr);
    EXPECT_FALSE(cr);
    EXPECT_FALSE(rr);
}

TEST_F(ObjectModelTest, SendMessageUpwardsReachesAncestorsAndIgnoresMissingReceivers) {
    GameObject* root = engine.CreateGameObject("Root");
    GameObject* mid = engine.CreateGameObject("Mid", &root->transform());
    GameObject* leaf = engine.CreateGameObject("Leaf", &mid->transform());
    Receiver* a = root->AddComponent<Receiver>();
    Receiver* b = leaf->AddComponent<Receiver>();
    // The message starts at the leaf itself, passes Mid, which has no receiver, and goes on to
    // Root.
    leaf->SendMessageUpwards("Hit");
    // A name that no component knows is ignored and leaves the counts at 1.
    leaf->SendMessageUpwards("NobodyHasThis");
    EXPECT_EQ(a->hits, 1);
    EXPECT_EQ(b->hits, 1);
    // Sent from the middle, it goes up only, so the leaf below hears nothing.
    mid->SendMessageUpwards("Say", Arg{std::string("hi")});
    EXPECT_EQ(a->last, "hi");
    EXPECT_EQ(b->last, "");
}

TEST(MathConventions, PositiveYawTurnsForwardTowardRight) {
    Vector3 f = math::AngleAxis(90, math::kUp) * math::kForward;
    EXPECT_NEAR(glm::distance(f, math::kRight), 0, 1e-6);
    // Positive pitch turns forward downwards.
    Vector3 pitched = math::Euler(90, 0, 0) * math::kForward;
    EXPECT_NEAR(glm::distance(pitched, Vector3(0, -1, 0)), 0, 1e-6);
    // The direction lies halfway between forward and right, hence a yaw of 45; it is not of unit
    // length.
    Quaternion look = math::LookRotation({1, 0, 1});
    EXPECT_NEAR(math::ToEuler(look).y, 45, 1e-4);
    EXPECT_NEAR(math::SignedAngle(math::kForward, math::kRight, math::kUp), 90, 1e-4);
    // The target is 90 degrees away, so the turn stops at the limit of 3.6.
    Quaternion r = math::RotateTowards(math::Identity(), math::Euler(0, 90, 0), 3.6f);
    EXPECT_NEAR(math::Angle(math::Identity(), r), 3.6f, 1e-3);
    // Angles turned into a rotation and back must come out on the same axes, so three different
    // values are used.
    Vector3 e = math::ToEuler(math::Euler(10, 20, 30));
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
}

}  // namespace

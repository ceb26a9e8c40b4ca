// Objects, bodies and colliders coming and going in every way the game can
// make them, also from inside contact callbacks. The physics layer must
// stay consistent: no crash (the sanitizer build checks memory) and nothing
// reaches inactive objects. Enters and exits are not matched one to one per
// receiving object here: a body's object rightly hears exits for parts that
// entered before the body was added above them.
#include <cstdint>

#include "PhysicsTestSupport.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"

namespace physics_test {

// Does something disruptive now and then when touched.
class Meddler : public Behaviour {
  public:
    // Static, so the counts outlive the objects that Churn destroys. They are shared by all
    // Meddlers, and the test has to set them back to zero before each seed.
    static int enters, exits, deliveredToInactive;
    void OnTriggerEnter(Collider& other) override {
        Note(enters);
        Meddle(other);
    }
    void OnTriggerExit(Collider&) override { Note(exits); }
    // Solid hits are checked for inactive receivers but not counted in enters, so enters and exits
    // both count trigger events alone.
    void OnCollisionEnter(const Collision& c) override {
        if (!gameObject().activeInHierarchy()) ++deliveredToInactive;
        Meddle(*c.collider);
    }

  private:
    void Note(int& counter) {
        if (!gameObject().activeInHierarchy()) ++deliveredToInactive;
        ++counter;
    }
    // Changes the scene while the physics layer is still handing out events. The range leaves out
    // its upper end, so half of the twelve values do nothing and contacts live long enough to be
    // useful. The draws come from the generator seeded in Churn, so a seed fixes the meddling as
    // well.
    void Meddle(Collider& other) {
        switch (Random::Range(0, 12)) {
            case 0:
                other.gameObject().SetActive(false);
                break;
            case 1:
                other.SetEnabled(false);
                break;
            // The receiver switches itself off, so further events of the same step meant for it
            // must be dropped; Note would count them as delivered to an inactive object.
            case 2:
                gameObject().SetActive(false);
                break;
            case 3:
                Destroy(&other.gameObject());
                break;
            case 4:
                // Turns a solid contact into a trigger one, or back, while the pair is touching.
                other.SetTrigger(!other.isTrigger());
                break;
            case 5:
                // The answer is ignored: what matters is that a query can run from inside a
                // callback.
                Physics::CheckSphere(transform().position(), 1.0f);
                break;
            default:
                break;
        }
    }
};
int Meddler::enters = 0;
int Meddler::exits = 0;
int Meddler::deliveredToInactive = 0;
HOLDOUT_COMPONENT(Meddler) {
    t.base<Behaviour>();
}

namespace {

void Churn(std::uint64_t seed) {
    Engine engine;
    Random::InitState(seed);
    // A Ref tests false once its object is destroyed, which may happen through a step here, a
    // Meddler or the destruction of a parent.
    std::vector<Ref<GameObject>> objects;
    auto spawn = [&] {
        GameObject* parent = nullptr;
        if (!objects.empty() && Random::Range(0, 3) == 0)
            parent = objects[Random::Range(0, int(objects.size()))].get();
        GameObject* o = engine.CreateGameObject("O", parent ? &parent->transform() : nullptr);
        o->transform().SetPosition(
            {Random::Range(-3.0f, 3.0f), Random::Range(0.0f, 3.0f), Random::Range(-3.0f, 3.0f)});
        // Layers 0 to 2, so that ignoring the pair 1 and 2 halfway through the run affects some of
        // the objects.
        o->SetLayer(Random::Range(0, 3));
        if (Random::Range(0, 2))
            o->AddComponent<Rigidbody>()->SetKinematic(Random::Range(0, 3) == 0);
        Collider* c = Random::Range(0, 2)
                          ? static_cast<Collider*>(o->AddComponent<SphereCollider>())
                          : static_cast<Collider*>(o->AddComponent<BoxCollider>());
        c->SetTrigger(Random::Range(0, 2) == 0);
        o->AddComponent<Meddler>();
        objects.emplace_back(o);
    };
    // The ground is not in the list, so no step picks it, but a Meddler touching it can still
    // switch it off or destroy it.
    GameObject* ground = engine.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    for (int i = 0; i < 30; ++i) spawn();
    for (int step = 0; step < 300; ++step) {
        // Must come before an object is picked, as the raw pointers below are taken straight from
        // the list. The spawn that follows also makes sure the list is not empty, which the random
        // index needs.
        std::erase_if(objects, [](const Ref<GameObject>& r) { return !r; });
        if (objects.size() < 40) spawn();
        GameObject* o = objects[Random::Range(0, int(objects.size()))].get();
        switch (Random::Range(0, 10)) {
            case 0:
                o->SetActive(!o->activeSelf());
                break;
            case 1:
                if (auto* c = o->GetComponent<Collider>()) c->SetEnabled(!c->enabled());
                break;
            case 2: {
                GameObject* p = objects[Random::Range(0, int(objects.size()))].get();
                // Refuses a parent that is the object itself or lies below it, since that would
                // close a loop in the hierarchy.
                if (p != o && !p->transform().IsChildOf(o->transform()))
                    o->transform().SetParent(&p->transform(), Random::Range(0, 2) == 0);
                break;
            }
            case 3:
                Destroy(o);
                break;
            case 4:
                // Adding or removing the body changes the owner of the colliders under it while
                // they may be touching something.
                if (auto* rb = o->GetComponent<Rigidbody>())
                    Destroy(rb);
                else
                    o->AddComponent<Rigidbody>();
                break;
            case 5:
                o->SetLayer(Random::Range(0, 3));
                break;
            case 6:
                o->transform().SetPosition(
                    {Random::Range(-3.0f, 3.0f), 1, Random::Range(-3.0f, 3.0f)});
                break;
            case 7:
                if (auto* rb = o->GetComponent<Rigidbody>()) rb->SetKinematic(!rb->isKinematic());
                break;
            case 8:
                if (auto* s = o->GetComponent<SphereCollider>())
                    s->SetRadius(Random::Range(0.2f, 1.5f));
                break;
            default:
                break;
        }
        // Comes late enough for pairs of layers 1 and 2 to be touching already, and holds for the
        // rest of the run.
        if (step == 150) Physics::IgnoreLayerCollision(1, 2);
        engine.Tick(0.02);
    }
}

TEST(PhysicsChurnTest, ComingAndGoingInEveryWayKeepsTheWorldConsistent) {
    for (std::uint64_t seed : {1, 3, 6}) {
        Meddler::enters = Meddler::exits = Meddler::deliveredToInactive = 0;
        Churn(seed);
        EXPECT_EQ(Meddler::deliveredToInactive, 0) << "seed " << seed;
        EXPECT_GT(Meddler::exits, 20) << "the churn made and broke contacts";
        // Half is enough because of the unmatched exits: with 50 exits, 25 enters pass.
        EXPECT_GE(Meddler::enters, Meddler::exits / 2);
    }
}

}  // namespace
}  // namespace physics_test

/*
 * Simulates the same random yard twice and demands identical results down to the last bit. RunYard
 * seeds the generator, builds the scene, drives the sweeper and the bullet for 250 steps, then
 * feeds the final state of the bodies and the contact log to a Hasher. The order of random draws
 * and of hashed data is part of the result, so reordering either changes the hash. A run with
 * another seed shows that the hash does depend on the scene.
 */
#include <cstring>

#include "PhysicsTestSupport.h"
#include "platform/core/Random.h"

namespace physics_test {
namespace {

struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        // Each byte is mixed into the state left by the ones before it, so the order of the bytes
        // counts as well as their values.
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Hashes the raw bytes without any tolerance: even 0.0 and -0.0 count as different.
    void Vec(const Vector3& v) { Bytes(&v, sizeof v); }
    void Quat(const Quaternion& q) { Bytes(&q, sizeof q); }
};

struct RunResult {
    std::uint64_t hash;
    std::size_t contactLines;
    float spread;  // how far the bodies moved, to show something happened
};

// A walled yard with a tumbling heap of boxes, balls and capsules, a
// kinematic sweeper, hand-moved bullets and a few trigger areas.
RunResult RunYard(std::uint64_t seed) {
    // The log is shared between runs, so without this the second run would also hash the lines of
    // the first.
    Log().Clear();
    Engine engine;
    Random::InitState(seed);
    auto make = [&](const char* name, const Vector3& p) {
        GameObject* o = engine.CreateGameObject(name);
        o->transform().SetPosition(p);
        return o;
    };
    make("Ground", {0, -0.5f, 0})->AddComponent<BoxCollider>()->SetSize({30, 1, 30});
    // i % 2 picks the axis and i < 2 the side: 0 is the wall at z 15, 1 at x 15, 2 at z -15 and 3
    // at x -15.
    for (int i = 0; i < 4; ++i) {
        float s = i < 2 ? 1.0f : -1.0f;
        GameObject* w = make("Wall", i % 2 ? Vector3(15 * s, 2, 0) : Vector3(0, 2, 15 * s));
        w->AddComponent<BoxCollider>()->SetSize(i % 2 ? Vector3(0.5f, 4, 30)
                                                      : Vector3(30, 4, 0.5f));
    }
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 40; ++i) {
        // Braces evaluate their values from left to right, so the three draws have a fixed order.
        GameObject* o = make("Body", {Random::Range(-8.0f, 8.0f), Random::Range(1.0f, 12.0f),
                                      Random::Range(-8.0f, 8.0f)});
        o->transform().SetRotation(
            math::Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0));
        switch (Random::Range(0, 3)) {
            case 0:
                o->AddComponent<BoxCollider>()->SetSize({1, 0.5f, 0.8f});
                break;
            case 1:
                o->AddComponent<SphereCollider>()->SetRadius(0.4f);
                break;
            default:
                o->AddComponent<CapsuleCollider>();
                break;
        }
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(Random::Range(0.5f, 5.0f));
        rb->SetVelocity({Random::Range(-3.0f, 3.0f), 0, Random::Range(-3.0f, 3.0f)});
        o->AddComponent<ContactRecorder>()->logStay = false;
        bodies.push_back(o);
    }
    GameObject* sweeper = make("Sweeper", {-12, 0.5f, 0});
    sweeper->AddComponent<BoxCollider>()->SetSize({1, 1, 20});
    auto* sweeperBody = sweeper->AddComponent<Rigidbody>();
    sweeperBody->SetKinematic(true);
    for (int i = 0; i < 3; ++i) {
        GameObject* t =
            make("Area", {Random::Range(-6.0f, 6.0f), 0.5f, Random::Range(-6.0f, 6.0f)});
        auto* c = t->AddComponent<SphereCollider>();
        c->SetRadius(2);
        c->SetTrigger(true);
        t->AddComponent<ContactRecorder>()->logStay = false;
    }
    GameObject* bullet = make("Bullet", {-14, 0.6f, -6});
    bullet->AddComponent<SphereCollider>()->SetRadius(0.05f);
    bullet->AddComponent<Rigidbody>()->SetKinematic(true);
    for (int step = 0; step < 250; ++step) {
        // 0.04 units a step take the sweeper from x -12 to about -2 in 250 steps, pushing into the
        // heap.
        sweeperBody->MovePosition(sweeper->transform().position() + Vector3(0.04f, 0, 0));
        Vector3 b = bullet->transform().position() + Vector3(0.8f, 0, 0);
        // A crossing takes about 35 steps. The new lane is drawn during the simulation, so the
        // generator must also stay in step between runs.
        if (b.x > 14) b = {-14, 0.6f, Random::Range(-8.0f, 8.0f)};
        bullet->transform().SetPosition(b);
        engine.Tick(0.02);
    }
    Hasher h;
    float spread = 0;
    for (GameObject* o : bodies) {
        h.Vec(o->transform().position());
        h.Quat(o->transform().rotation());
        h.Vec(o->GetComponent<Rigidbody>()->velocity());
        // Adds up the heights at the end, so the test's limit of 40 * 3 means an average height
        // below 3 units, for bodies dropped from up to 12.
        spread += std::abs(o->transform().position().y);
    }
    // Lines are hashed in the order they were logged, so the same contacts reported in another
    // order also count as a difference.
    for (const std::string& line : Log().lines) h.Bytes(line.data(), line.size());
    return {h.h, Log().lines.size(), spread};
}

TEST(PhysicsDeterminismTest, TheSameYardAndSeedGiveTheSameResultsBitForBit) {
    RunResult first = RunYard(7);
    RunResult second = RunYard(7);
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.contactLines, second.contactLines);
    EXPECT_GT(first.contactLines, 40u) << "the heap collided and crossed the areas";
    EXPECT_LT(first.spread, 40 * 3.0f) << "and settled";
    EXPECT_NE(RunYard(8).hash, first.hash) << "the hash sees the scene";
}

}  // namespace
}  // namespace physics_test

/*
 * Gives physics tests a scene to build in and a written record of the contacts that follow. A test
 * makes objects through the fixture, adds shapes, bodies and recorders to them, then advances the
 * engine in fixed steps. During those steps the recorders' callbacks append to the log that Log()
 * returns, and the test reads it afterwards.
 */
#pragma once
// Small scene-building helpers and a contact recorder for the physics tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

// Writes every contact it receives as "<Event> <other object's name>", into
// one log shared by all recorders of a test, prefixed by its own object's
// name: "Coin: Enter Player".
struct ContactLog {
    std::vector<std::string> lines;
    std::vector<Collision> collisions;  // copies; contacts copied below
    // Entry i holds the contacts of collisions[i]: one callback pushes both, and Clear empties
    // both.
    std::vector<std::vector<ContactPoint>> points;
    void Clear() {
        lines.clear();
        collisions.clear();
        points.clear();
    }
    bool Has(const std::string& line) const {
        for (auto& l : lines)
            if (l == line) return true;
        return false;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }
};

ContactLog& Log();

class ContactRecorder : public Behaviour {
  public:
    bool logStay = true;
    void OnTriggerEnter(Collider& other) override { Write("Enter", other); }
    void OnTriggerStay(Collider& other) override {
        if (logStay) Write("Stay", other);
    }
    void OnTriggerExit(Collider& other) override { Write("Exit", other); }
    // Solid contacts are logged when they begin, with no override for staying or ending, so a body
    // at rest leaves a single Hit line.
    void OnCollisionEnter(const Collision& c) override {
        Write("Hit", *c.collider);
        Log().collisions.push_back(c);
        Log().points.emplace_back(c.contacts.begin(), c.contacts.end());
    }

  private:
    void Write(const char* what, Collider& other);
};

struct PhysicsFixture : ::testing::Test {
    // The log outlives each test, so it is emptied here, before a derived fixture's SetUp builds
    // anything.
    PhysicsFixture() { Log().Clear(); }
    Engine engine;

    static constexpr double kStep = 0.02;  // one physics step per frame
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kStep);
    }

    // The position is local when there is a parent and in world space otherwise.
    GameObject* Make(const char* name, const Vector3& pos, Transform* parent = nullptr) {
        GameObject* o = engine.CreateGameObject(name, parent);
        if (parent)
            o->transform().SetLocalPosition(pos);
        else
            o->transform().SetPosition(pos);
        return o;
    }
    // The size is the full edge length: a box 1 high centred at y = -0.5 has its top at 0.
    BoxCollider* Box(GameObject* o, const Vector3& size, bool trigger = false) {
        auto* c = o->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return c;
    }
    SphereCollider* Sphere(GameObject* o, float radius, bool trigger = false) {
        auto* c = o->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetTrigger(trigger);
        return c;
    }
    Rigidbody* Body(GameObject* o, bool gravity = true, bool kinematic = false) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(gravity);
        rb->SetKinematic(kinematic);
        return rb;
    }
    ContactRecorder* Record(GameObject* o) { return o->AddComponent<ContactRecorder>(); }
};

}  // namespace physics_test

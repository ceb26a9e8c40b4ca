#pragma once
// A small scene for the navigation scene tests: ground, boxes, grids and
// walkers built in code, stepped one physics step at a time.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavEventBus.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavMover.h"
#include "platform/nav/NavUnit.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/BoxCollider.h"

namespace navtest {

// Records every event it is given.
class EventLog : public engine::NavEventHandler {
  public:
    struct Entry {
        engine::GameObject* object;
        engine::NavEventKind kind;
        engine::Vector3 point;
        int frame;
    };
    std::vector<Entry> entries;

    void OnNavEvent(engine::NavEvent& e) override {
        entries.push_back({e.gameObject, e.kind, e.point, engine::Time::frameCount()});
    }
    std::vector<engine::NavEventKind> Kinds(const engine::GameObject* of = nullptr) const {
        std::vector<engine::NavEventKind> out;
        for (const Entry& e : entries)
            if (!of || e.object == of) out.push_back(e.kind);
        return out;
    }
    int Count(engine::NavEventKind kind) const {
        int n = 0;
        for (const Entry& e : entries) n += e.kind == kind;
        return n;
    }
};

class NavScene : public ::testing::Test {
  protected:
    engine::Engine engine;
    EventLog log;

    void SetUp() override { engine::NavEventBus::Get().Subscribe(log); }
    void TearDown() override { engine::NavEventBus::Get().Unsubscribe(log); }

    engine::NavWorld& world() { return engine::NavWorld::Get(); }

    // A static box with its centre and full size.
    engine::GameObject* Box(const engine::Vector3& centre, const engine::Vector3& size,
                            const char* name = "Box") {
        engine::GameObject* o = engine.CreateGameObject(name);
        o->transform().SetPosition(centre);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        return o;
    }
    // A wall one cell thick along x at z = z0 + 0.5 (cells z0), from x0 to x1 (exclusive).
    engine::GameObject* WallX(float x0, float x1, float z0) {
        return Box({(x0 + x1) * 0.5f, 1.0f, z0 + 0.5f}, {x1 - x0, 2.0f, 1.0f}, "Wall");
    }
    engine::NavGrid* Grid(const engine::Vector3& origin, int cellsX, int cellsZ, bool build = true,
                          float clearance = 0.0f) {
        engine::GameObject* o = engine.CreateGameObject("Grid");
        o->transform().SetPosition(origin);
        auto* g = o->AddComponent<engine::NavGrid>();
        g->cellsX = cellsX;
        g->cellsZ = cellsZ;
        g->clearance = clearance;
        if (build) g->Initialize();
        return g;
    }
    engine::NavUnit& Walker(const engine::Vector3& at, const char* name = "Walker") {
        engine::GameObject* o = engine.CreateGameObject(name);
        o->transform().SetPosition(at);
        engine::NavUnit& u = engine::GetUnit(*o);
        u.separation = 0.0f;
        return u;
    }
    // One physics step per frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02);
    }
    // Steps until `done` or `max` steps; returns the steps taken.
    template <class Done>
    int StepUntil(Done done, int max = 2000) {
        for (int i = 0; i < max; ++i) {
            if (done()) return i;
            Steps(1);
        }
        return max;
    }
};

inline float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return glm::length(engine::Vector3(a.x - b.x, 0.0f, a.z - b.z));
}

}  // namespace navtest

#pragma once
// Shared pieces of the pool tests: a probe that counts its hooks, a
// renderer to switch, and a fixture that builds templates and pools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/pool/SpawnPool.h"
#include "platform/render/Renderer.h"

namespace pooltest {

using namespace engine;

class PoolProbe : public Behaviour {
  public:
    int awakes = 0, enables = 0, disables = 0;
    Vector3 enabledAt{0};
    Vector3 scaleWhenEnabled{0};
    void Awake() override { ++awakes; }
    void OnEnable() override {
        ++enables;
        enabledAt = transform().position();
        scaleWhenEnabled = transform().localScale();
    }
    void OnDisable() override { ++disables; }
};

class ProbeRenderer : public Renderer {};

// Spawns `other` from `pool` whenever it is enabled (a zombie bringing its
// grave effect along).
class SpawnsOnEnable : public Behaviour {
  public:
    Ref<SpawnPool> pool;
    Ref<GameObject> other;
    GameObject* spawned = nullptr;
    void OnEnable() override {
        if (pool && other) spawned = pool->Spawn(*other);
    }
};

struct PoolFixture : ::testing::Test {
    Engine engine;

    // An inactive scene object to copy, with a probe (and whatever the test adds).
    GameObject* MakeTemplate(const char* name) {
        GameObject* o = engine.CreateGameObject(name);
        o->SetActive(false);
        o->AddComponent<PoolProbe>();
        return o;
    }
    SpawnPool* MakePool(const char* name, std::vector<PoolPrefab> prefabs) {
        GameObject* o = engine.CreateGameObject(std::string(name) + "Pool");
        o->SetActive(false);
        auto* pool = o->AddComponent<SpawnPool>();
        pool->poolName = name;
        pool->prefabs = std::move(prefabs);
        o->SetActive(true);  // wakes: registers and prewarms
        return pool;
    }
    static PoolProbe& Probe(GameObject* o) { return *o->GetComponent<PoolProbe>(); }
};

// Collects warnings without printing them.
class WarningCapture {
  public:
    WarningCapture() {
        Log::SetQuiet(true);
        sink_ = Log::AddSink([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) lines.push_back(line);
        });
    }
    ~WarningCapture() {
        Log::RemoveSink(sink_);
        Log::SetQuiet(false);
    }
    std::vector<std::string> lines;

  private:
    int sink_;
};

}  // namespace pooltest

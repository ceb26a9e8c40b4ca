#pragma once
// Shared pieces of the tween tests: an engine per test, frame and step
// helpers, a component whose bound methods record callbacks, and a colour
// target component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/ColorTarget.h"
#include "platform/tween/Tweens.h"

namespace tweentest {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;

// Bound methods a tween can call by name.
class TweenListener : public Behaviour {
  public:
    int completes = 0;
    std::vector<int> reached;
    void Done() { ++completes; }
    void Reached(int index) { reached.push_back(index); }
};

class TintedSprite : public Behaviour, public ColorTarget {
  public:
    Color color = Color::White();
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
};

// Collects error lines (refused descriptors) without printing them.
class ErrorCapture {
  public:
    ErrorCapture() {
        Log::SetQuiet(true);
        sink_ = Log::AddSink([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) lines.push_back(line);
        });
    }
    ~ErrorCapture() {
        Log::RemoveSink(sink_);
        Log::SetQuiet(false);
    }
    std::vector<std::string> lines;

  private:
    int sink_;
};

struct TweenFixture : ::testing::Test {
    Engine engine;

    Transform& Make(const char* name, Vector3 position = {0, 0, 0}) {
        GameObject* o = engine.CreateGameObject(name);
        o->transform().SetPosition(position);
        return o->transform();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }
    // Frames of exactly one physics step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02);
    }
};

}  // namespace tweentest

// Vectors compared component-wise within `tol`.
#define EXPECT_VEC_NEAR(a, b, tol)             \
    do {                                       \
        const ::engine::Vector3 va_ = (a);     \
        const ::engine::Vector3 vb_ = (b);     \
        EXPECT_NEAR(va_.x, vb_.x, tol) << "x"; \
        EXPECT_NEAR(va_.y, vb_.y, tol) << "y"; \
        EXPECT_NEAR(va_.z, vb_.z, tol) << "z"; \
    } while (0)

// Frame hooks added while hooks run: subsystems add theirs on first use,
// which may be from inside another hook of the same phase.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

// A tween's completion callback activating the first animated object adds
// the animation hook mid-pass; the others must still run once each.
TEST(HookTest, AHookAddedDuringItsPhaseRunsTheOthersOnceEach) {
    Engine engine;
    std::vector<int> ran;
    bool added = false;
    engine.AddHook(HookPhase::Update, 300, [&] {
        ran.push_back(300);
        if (added) return;
        added = true;
        for (int i = 0; i < 16; ++i)
            engine.AddHook(HookPhase::Update, 200, [&] { ran.push_back(200); });
    });
    engine.Tick(1.0 / 60);
    EXPECT_EQ(ran, std::vector<int>{300}) << "hooks added during a pass start with the next pass";
    ran.clear();
    engine.Tick(1.0 / 60);
    EXPECT_EQ(ran.size(), 17u);
}

// A running hook's own function must survive the list growing under it
// (the address sanitizer shows a use after free otherwise).
TEST(HookTest, AHookMayAddHooksToItsOwnPhase) {
    struct Adder {
        Engine* engine;
        int added = 0;
        void Run() {
            for (int i = 0; i < 16; ++i) engine->AddHook(HookPhase::Update, 200, [] {});
        }
    };
    Engine engine;
    Adder adder{&engine};
    engine.AddHook(HookPhase::Update, 100, [a = &adder] {
        if (a->added > 0) return;
        a->Run();
        ++a->added;  // reads the capture after the list has grown
    });
    engine.Tick(1.0 / 60);
    EXPECT_EQ(adder.added, 1);
}

}  // namespace

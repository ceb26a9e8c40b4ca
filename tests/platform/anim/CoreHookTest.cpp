// Core faults found while building the animation system; they live here
// until the engine core takes them over. Disabled while they fail.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

// The animation and audio systems add their frame hook when first used,
// which may be from inside another hook of the same phase (a tween's
// completion callback activating an animated object). Adding a hook then
// inserts into the list being run: the running hook's function may be moved
// away under it, and hooks ordered after the insertion point run twice.
TEST(CoreHookTest, DISABLED_AHookAddedDuringItsPhaseRunsTheOthersOnceEach) {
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

// The same with a hook whose function is small enough to live inside the
// hook list itself: growing the list frees it while it runs (shown by the
// address sanitizer as a use after free).
TEST(CoreHookTest, DISABLED_AHookMayAddHooksToItsOwnPhase) {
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

// A warm planner does not allocate: every per-query buffer is kept, and the
// caller's PathResult and smoothing outputs are reused. Checked by counting
// the calls of the global operator new while queries run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "platform/nav/NavTestUtil.h"
#include "platform/nav/PathPlanner.h"
#include "platform/nav/PathSmoother.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* CountedAlloc(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

class CountAllocations {
  public:
    CountAllocations() {
        gAllocations = 0;
        gCounting = true;
    }
    ~CountAllocations() { gCounting = false; }
    long Count() const { return gAllocations.load(); }
};
}  // namespace

// Replacements for the whole test program; they count only inside a
// CountAllocations scope.
void* operator new(std::size_t size) {
    return CountedAlloc(size);
}
void* operator new[](std::size_t size) {
    return CountedAlloc(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using engine::JumpMode;
using engine::NavCell;
using engine::PathPlanner;
using engine::PathResult;
using engine::PathSmoother;
using engine::PathStatus;

TEST(NavAllocation, CountingWorks) {
    CountAllocations count;
    auto* p = new int(3);
    delete p;
    EXPECT_EQ(count.Count(), 1);
}

TEST(NavAllocation, WarmQueriesDoNotAllocate) {
    // The maps live beside the project, not in it.
    if (!std::filesystem::is_directory(gridbench::Dir()))
        GTEST_SKIP() << "no benchmark maps at " << gridbench::Dir();
    for (const char* name : {"8room_000", "AR0011SR"}) {
        SCOPED_TRACE(name);
        const auto map = gridbench::LoadMap(gridbench::MapPath(name));
        const auto scen = gridbench::LoadScenarios(gridbench::ScenarioPath(name));
        ASSERT_TRUE(map && scen);
        engine::NavLattice lattice;
        navtest::AddMap(lattice, *map);
        for (JumpMode mode : {JumpMode::Tables, JumpMode::Scan}) {
            PathPlanner planner(lattice, mode);
            PathResult result;
            std::vector<NavCell> smooth;
            std::vector<engine::Vector3> world;
            auto run = [&] {
                for (std::size_t i = 0; i < scen->scenarios.size(); i += 5) {  // a fifth is plenty
                    const gridbench::Scenario& s = scen->scenarios[i];
                    const NavCell a(s.startX, s.startY), b(s.goalX, s.goalY);
                    if (planner.FindPath(a, b, result) != PathStatus::Found) continue;
                    PathSmoother::Smooth(lattice, result.cells, smooth);
                    PathSmoother::ToWorld(lattice, smooth, 0.0f, world);
                }
                // Also the no-route and snapping paths.
                planner.FindPath(engine::PathRequest{NavCell(-5, -5), NavCell(700, 3), 40}, result);
            };
            run();  // warm-up: buffers grow to their working size
            CountAllocations count;
            run();
            EXPECT_EQ(count.Count(), 0) << "allocations in warm queries";
        }
    }
}

#pragma once
// The one engine-wide random source. Seeded by --seed; the same seed gives
// the same sequence on every run and machine (no standard distributions,
// whose results differ between libraries).
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    // Integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    // Float in [0, 1].
    static float value();
    static std::uint64_t NextBits();
};

}  // namespace engine

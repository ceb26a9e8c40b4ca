/*
 * Produces random numbers from one global 256-bit state: InitState expands a seed into it,
 * NextBits advances it, and the ranged functions scale a single draw. Nothing is locked, so it
 * belongs on one thread, and an extra draw anywhere shifts all later results.
 */
#include "platform/core/Random.h"

namespace engine {
namespace {

// xoshiro256**: small, fast, and the same on every platform.
struct State {
    std::uint64_t s[4];
};

State g_state;

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// k must be 1 to 63, because shifting a 64-bit value by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct Seeder {
    Seeder() { Random::InitState(0x5eed); }
} g_seeder;

}  // namespace

void Random::InitState(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& w : g_state.s) w = SplitMix(x);
}

std::uint64_t Random::NextBits() {
    auto& s = g_state.s;
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    // An empty range returns without a draw, so the sequence does not advance.
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-shift: unbiased enough for a game and portable.
    __extension__ using U128 = unsigned __int128;
    U128 m = static_cast<U128>(NextBits()) * span;
    // The high 64 bits of the product lie in [0, span). For Range(-2, 3) span is 5, and a draw of
    // 2^63 gives 2, so the result is 0.
    return static_cast<int>(min + static_cast<std::int64_t>(m >> 64));
}

float Random::value() {
    // 24 bits over [0, 2^24 - 1] so both 0 and 1 can come out.
    return static_cast<float>(NextBits() >> 40) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace engine

#pragma once
// A small seeded random source for the generators (PCG32, O'Neill 2014).
//
// Unlike the standard library's distributions, every conversion here is
// written out, so a seed gives the same numbers with any compiler and
// library: the generators' output depends on their seeds alone.
#include <cstdint>

namespace tools {

class Rng {
  public:
    explicit Rng(std::uint64_t seed, std::uint64_t stream = 0x14057b7ef767814fULL)
        : inc_((stream << 1u) | 1u) {
        NextU32();
        state_ += seed;
        NextU32();
    }

    std::uint32_t NextU32() {
        std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    // Uniform in [0, 1), 24 bits of resolution.
    float Uniform() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    // Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    // Uniform integer in [lo, hiExclusive); lo when the range is empty.
    int Range(int lo, int hiExclusive) {
        if (hiExclusive <= lo) return lo;
        auto span = static_cast<std::uint32_t>(hiExclusive - lo);
        return lo + static_cast<int>(NextU32() % span);
    }
    // True with probability p.
    bool Chance(float p) { return Uniform() < p; }

  private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_;
};

// Mixes a base seed with a small integer, for per-item streams that do not
// depend on the order in which items are made.
inline std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t salt) {
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL * (salt + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// A seed from a name (FNV-1a), so each asset has its own stream.
inline std::uint64_t SeedFromName(const char* name) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char* c = name; *c != '\0'; ++c) {
        h ^= static_cast<unsigned char>(*c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

}  // namespace tools

#pragma once
// Synthesis primitives: oscillators, noise, envelopes, filters and the
// time-based effects. Everything runs per sample, holds its own state and
// takes frequencies in hertz and times in seconds. Nothing here allocates
// per sample; delay lines allocate once on construction.
#include <cmath>
#include <cstddef>
#include <vector>

#include "common/Random.h"

namespace tools::dsp {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTau = 6.28318530717959f;

// MIDI note number to hertz (69 = A4 = 440 Hz).
inline float NoteHz(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}
// Decibels to a linear gain.
inline float DbGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// ---- Oscillators -------------------------------------------------------

// A phase in [0, 1) advanced by frequency / sample rate each sample.
class Phase {
  public:
    explicit Phase(float start = 0.0f) : phase_(start) {}
    // Returns the phase before the step, and the step taken (for band-limiting).
    float Advance(float hz, float rate) {
        float p = phase_;
        inc_ = hz / rate;
        phase_ += inc_;
        phase_ -= std::floor(phase_);
        return p;
    }
    float Increment() const { return inc_; }

  private:
    float phase_;
    float inc_ = 0.0f;
};

// Polynomial band-limited step correction (for saw and square edges).
float PolyBlep(float t, float dt);

float Sine(float phase);
float Triangle(float phase);
// Band-limited saw and pulse; `dt` is the phase increment of this sample.
float Saw(float phase, float dt);
float Pulse(float phase, float dt, float width = 0.5f);

// ---- Noise -------------------------------------------------------------

class WhiteNoise {
  public:
    explicit WhiteNoise(std::uint64_t seed) : rng_(seed) {}
    float Next() { return rng_.Bipolar(); }

  private:
    Rng rng_;
};

// Pink (-3 dB/octave) noise, Paul Kellet's economy filter.
class PinkNoise {
  public:
    explicit PinkNoise(std::uint64_t seed) : white_(seed) {}
    float Next();

  private:
    WhiteNoise white_;
    float b0_ = 0, b1_ = 0, b2_ = 0;
};

// Brown (-6 dB/octave) noise: leaky integrated white noise.
class BrownNoise {
  public:
    explicit BrownNoise(std::uint64_t seed) : white_(seed) {}
    float Next() {
        level_ = level_ * 0.995f + white_.Next() * 0.1f;
        return level_ * 1.5f;
    }

  private:
    WhiteNoise white_;
    float level_ = 0.0f;
};

// Smooth random wander in [-1, 1], new targets `hz` times a second.
class Wander {
  public:
    Wander(std::uint64_t seed, float hz) : rng_(seed), hz_(hz) {}
    float Next(float rate);

  private:
    Rng rng_;
    float hz_;
    float pos_ = 1.0f, from_ = 0.0f, to_ = 0.0f;
};

// ---- Envelopes ---------------------------------------------------------

// Attack, decay, sustain level, release. Held for `gate` seconds, then released.
struct Adsr {
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.2f;
    float At(float t, float gate) const;
    float Length(float gate) const { return gate + release; }
};

// Linear attack of `attack` s then exponential decay with time constant `tau` s.
inline float Perc(float t, float attack, float tau) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// A value that slides exponentially from `from` to `to` with time constant `tau`.
inline float Glide(float t, float from, float to, float tau) {
    return to + (from - to) * std::exp(-t / tau);
}

// ---- Filters -----------------------------------------------------------

// One-pole low-pass; HighPass() gives the complementary high-pass.
class OnePole {
  public:
    float LowPass(float x, float hz, float rate) {
        float a = 1.0f - std::exp(-kTau * hz / rate);
        z_ += a * (x - z_);
        return z_;
    }
    float HighPass(float x, float hz, float rate) { return x - LowPass(x, hz, rate); }

  private:
    float z_ = 0.0f;
};

// State-variable filter (topology-preserving, Zavalishin): stable for any
// cutoff below Nyquist and any resonance. `q` around 0.707 is flat;
// higher values ring.
class Svf {
  public:
    struct Out {
        float low, band, high;
    };
    Out Process(float x, float hz, float q, float rate);
    float Low(float x, float hz, float q, float rate) { return Process(x, hz, q, rate).low; }
    float Band(float x, float hz, float q, float rate) { return Process(x, hz, q, rate).band; }
    float High(float x, float hz, float q, float rate) { return Process(x, hz, q, rate).high; }

  private:
    float ic1_ = 0.0f, ic2_ = 0.0f;
    // The coefficient for the last cutoff, since most callers hold it still.
    float lastHz_ = -1.0f, lastRate_ = -1.0f, g_ = 0.0f;
};

// Removes a constant offset.
class DcBlocker {
  public:
    float Process(float x) {
        float y = x - x1_ + 0.995f * y1_;
        x1_ = x;
        y1_ = y;
        return y;
    }

  private:
    float x1_ = 0.0f, y1_ = 0.0f;
};

// ---- Shaping -------------------------------------------------------------

// Smooth saturation: linear for small values, approaches +-1.
inline float SoftClip(float x) {
    return std::tanh(x);
}
// Transparent below `knee`, then bends smoothly so that nothing passes 1.
float Limit(float x, float knee = 0.8f);

// ---- Time-based effects -------------------------------------------------

// A fractional delay line of fixed capacity.
class DelayLine {
  public:
    explicit DelayLine(std::size_t capacity) : buf_(capacity + 2, 0.0f) {}
    void Push(float x) {
        buf_[pos_] = x;
        if (++pos_ == buf_.size()) pos_ = 0;
    }
    // The sample written `samples` pushes ago (1 = the last one).
    float Tap(float samples) const;

  private:
    std::vector<float> buf_;
    std::size_t pos_ = 0;
};

// A stereo Freeverb-style reverberator (eight damped combs and four
// all-passes a side). `size` in [0, 1] sets the decay, `damp` in [0, 1]
// darkens the tail.
class Reverb {
  public:
    Reverb(int rate, float size, float damp);
    // In: one mono send; out: the wet left and right.
    void Process(float in, float& outL, float& outR);

  private:
    struct Comb {
        std::vector<float> buf;
        std::size_t pos = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> buf;
        std::size_t pos = 0;
    };
    float RunComb(Comb& c, float in);
    static float RunAllPass(AllPass& a, float in);

    std::vector<Comb> combs_[2];
    std::vector<AllPass> allPasses_[2];
    float feedback_, damp_;
};

}  // namespace tools::dsp

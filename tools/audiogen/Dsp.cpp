/*
 * Provides the synthesis building blocks, which work one sample at a time. The oscillator
 * functions keep no state: the caller advances a phase from 0 to 1 and passes dt, the advance per
 * sample. Noise, drift, filter and reverb carry state from call to call, so each independent
 * signal needs its own instance, fed in sample order. The envelope is a plain function of time and
 * can be asked for any moment.
 */
#include "audiogen/Dsp.h"

#include <algorithm>

namespace tools::dsp {

// Rounds off a jump at phase 0 within one sample either side. At t = 0 it returns -1, which moves
// a saw from -1 to 0, the middle of its jump. A dt of zero would divide by zero, so it gets no
// correction.
float PolyBlep(float t, float dt) {
    if (dt <= 0.0f) return 0.0f;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Sine(float phase) {
    return std::sin(kTau * phase);
}

// Runs from -1 at phase 0 to 1 at 0.5 and back. It has corners but no jump, so it needs no
// PolyBlep.
float Triangle(float phase) {
    return 1.0f - 4.0f * std::fabs(phase - 0.5f);
}

float Saw(float phase, float dt) {
    return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
}

float Pulse(float phase, float dt, float width) {
    float v = phase < width ? 1.0f : -1.0f;
    v += PolyBlep(phase, dt);
    // Moves the falling edge to phase 0, where PolyBlep expects it: phase 0.1 with width 0.25
    // gives -0.15, wrapped to 0.85.
    float shifted = phase - width;
    shifted -= std::floor(shifted);
    v -= PolyBlep(shifted, dt);
    return v;
}

float PinkNoise::Next() {
    float w = white_.Next();
    // Three smoothed copies of the same white noise, each with a different memory, add up to a
    // roughly pink slope; the final factor lowers the level.
    b0_ = 0.99765f * b0_ + w * 0.0990460f;
    b1_ = 0.96300f * b1_ + w * 0.2965164f;
    b2_ = 0.57000f * b2_ + w * 1.0526913f;
    return (b0_ + b1_ + b2_ + w * 0.1848f) * 0.25f;
}

float Wander::Next(float rate) {
    pos_ += hz_ / rate;
    if (pos_ >= 1.0f) {
        pos_ -= std::floor(pos_);
        // The old target becomes the new start, so the curve stays continuous. At 2 Hz and a rate
        // of 44100 this happens every 22050 samples.
        from_ = to_;
        to_ = rng_.Bipolar();
    }
    // Smoothstep between targets: no corners, so no clicks when it drives pitch.
    float s = pos_ * pos_ * (3.0f - 2.0f * pos_);
    return Lerp(from_, to_, s);
}

float Adsr::At(float t, float gate) const {
    if (t < 0.0f) return 0.0f;
    auto held = [this](float u) {
        if (u < attack) return u / attack;
        u -= attack;
        if (u < decay) return Lerp(1.0f, sustain, u / decay);
        return sustain;
    };
    if (t < gate) return held(t);
    // Release starts from the level reached at the gate, so a note let go early doesn't jump. With
    // attack 0.1 and gate 0.05 that level is 0.5, and halfway through the release it is 0.125.
    float level = held(gate);
    float r = (t - gate) / std::max(release, 1e-4f);
    return r >= 1.0f ? 0.0f : level * (1.0f - r) * (1.0f - r);
}

Svf::Out Svf::Process(float x, float hz, float q, float rate) {
    // The tangent is costly, so it is recomputed only when the cutoff or rate changes. Capping the
    // cutoff at 0.45 of the rate keeps it away from half the rate, where the tangent blows up.
    if (hz != lastHz_ || rate != lastRate_) {
        lastHz_ = hz;
        lastRate_ = rate;
        g_ = std::tan(kPi * std::min(hz, rate * 0.45f) / rate);
    }
    float g = g_;
    float k = 1.0f / std::max(q, 0.05f);
    float a1 = 1.0f / (1.0f + g * (g + k));
    float a2 = g * a1;
    float a3 = g * a2;
    float v3 = x - ic2_;
    float v1 = a1 * ic1_ + a2 * v3;
    float v2 = ic2_ + a2 * ic1_ + a3 * v3;
    // The integrator states advance only after both outputs are computed from the old ones. The
    // result is low, band and high, in that order.
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return {v2, v1, x - k * v1 - v2};
}

float Limit(float x, float knee) {
    float a = std::fabs(x);
    // Below the knee the signal is untouched. With knee 0.8, an input of 1.2 gives 0.8 + 0.2 *
    // tanh(2), about 0.993; the slope is one at the knee, so the curves join smoothly.
    if (a <= knee) return x;
    float room = 1.0f - knee;
    float over = (a - knee) / room;
    float y = knee + room * std::tanh(over);
    return x < 0.0f ? -y : y;
}

float DelayLine::Tap(float samples) const {
    // The clamp keeps both neighbours inside the ring. A delay of 2.25 mixes three quarters of the
    // sample two back with a quarter of the one three back.
    samples = Clamp(samples, 1.0f, static_cast<float>(buf_.size() - 2));
    float whole = std::floor(samples);
    float frac = samples - whole;
    const std::size_t n = buf_.size();
    auto back = static_cast<std::size_t>(whole);
    // pos_ is the next slot to write, so the newest sample is one behind it.
    std::size_t a = pos_ >= back ? pos_ - back : pos_ + n - back;
    std::size_t b = a == 0 ? n - 1 : a - 1;
    return Lerp(buf_[a], buf_[b], frac);
}

// Feedback runs from 0.7 to 0.98, staying below one so that the combs die away.
Reverb::Reverb(int rate, float size, float damp)
    : feedback_(0.7f + 0.28f * Clamp(size, 0.0f, 1.0f)), damp_(Clamp(damp, 0.0f, 1.0f) * 0.4f) {
    // Freeverb's tunings are for 44.1 kHz; the right side is a little longer.
    static const int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kAllPasses[4] = {556, 441, 341, 225};
    // Keeps delay times the same at other rates: at 22050, 1116 samples become 558.
    float scale = static_cast<float>(rate) / 44100.0f;
    for (int side = 0; side < 2; ++side) {
        for (int len : kCombs) {
            Comb c;
            c.buf.assign(static_cast<std::size_t>(static_cast<float>(len + 23 * side) * scale),
                         0.0f);
            combs_[side].push_back(std::move(c));
        }
        for (int len : kAllPasses) {
            AllPass a;
            a.buf.assign(static_cast<std::size_t>(static_cast<float>(len + 23 * side) * scale),
                         0.0f);
            allPasses_[side].push_back(std::move(a));
        }
    }
}

float Reverb::RunComb(Comb& c, float in) {
    float out = c.buf[c.pos];
    // A low-pass inside the loop, so high frequencies fade faster with each pass.
    c.store = out * (1.0f - damp_) + c.store * damp_;
    c.buf[c.pos] = in + c.store * feedback_;
    if (++c.pos == c.buf.size()) c.pos = 0;
    return out;
}

float Reverb::RunAllPass(AllPass& a, float in) {
    float b = a.buf[a.pos];
    float out = b - in;
    a.buf[a.pos] = in + b * 0.5f;
    if (++a.pos == a.buf.size()) a.pos = 0;
    return out;
}

void Reverb::Process(float in, float& outL, float& outR) {
    float* outs[2] = {&outL, &outR};
    // Freeverb's fixed input gain (0.015) and wet scale (3), folded together.
    float x = in * 0.045f;
    for (int side = 0; side < 2; ++side) {
        float sum = 0.0f;
        // The combs run in parallel on the same input; the all-passes then run in series to
        // thicken the echoes.
        for (Comb& c : combs_[side]) sum += RunComb(c, x);
        for (AllPass& a : allPasses_[side]) sum = RunAllPass(a, sum);
        *outs[side] = sum;
    }
}

}  // namespace tools::dsp

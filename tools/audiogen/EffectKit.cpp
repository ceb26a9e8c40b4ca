/*
 * Renders mono effect layers sample by sample, shapes them in place and levels the result. A
 * generator sizes its buffer from a duration, then turns each frame index into a time that drives
 * its own oscillators, noise, filters and envelope; Crackle instead scatters whole Clicks.
 * Generators share no state, so layers can be rendered in any order before Mix sums them at their
 * offsets. Finish or FinishLoop belongs last, since both scale by what they measure in the samples
 * they are given.
 */
#include "audiogen/EffectKit.h"

#include <algorithm>
#include <cmath>

#include "audiogen/Dsp.h"

namespace tools::kit {
namespace {

constexpr float kDt = 1.0f / static_cast<float>(kRate);

float Time(std::size_t i) {
    return static_cast<float>(i) * kDt;
}

// Linear interpolation through evenly spaced points, `u` in [0, 1].
float Contour(const std::vector<float>& points, float u) {
    if (points.empty()) return 0.0f;
    if (points.size() == 1) return points[0];
    float x = dsp::Clamp(u, 0.0f, 1.0f) * static_cast<float>(points.size() - 1);
    // The cap keeps i + 1 in range at u = 1. With three points, u = 0.75 gives x = 1.5, halfway
    // from the second to the third; u = 1 gives x = 2, i = 1 and so the last point.
    auto i = std::min(static_cast<std::size_t>(x), points.size() - 2);
    return dsp::Lerp(points[i], points[i + 1], x - static_cast<float>(i));
}

// Fade-in over `attack` and fade-out over the last `release` seconds.
float Gate(float t, float seconds, float attack, float release) {
    float a = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
    float r = release > 0.0f ? std::min(1.0f, (seconds - t) / release) : 1.0f;
    return std::max(0.0f, a) * std::max(0.0f, r);
}

// Every layer that may be cut while still sounding fades over its last 20 ms.
float EndFade(float seconds) {
    return std::min(0.02f, seconds * 0.2f);
}

}  // namespace

Sound Noise(const NoiseSpec& spec) {
    Sound s(kRate, 1, FramesFor(spec.seconds, kRate));
    dsp::WhiteNoise white(spec.seed);
    dsp::PinkNoise pink(spec.seed);
    dsp::BrownNoise brown(spec.seed);
    dsp::Svf filter;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        float t = Time(i);
        float n = spec.colour == Colour::White  ? white.Next()
                  : spec.colour == Colour::Pink ? pink.Next()
                                                : brown.Next();
        // Glide covers about 63% of the way in one glideTau: from 4000 to 500 Hz with 0.05 s, it
        // is near 1790 Hz at 50 ms. glideTau must be above 0, or the first frame divides 0 by 0
        // and the NaN stays in the filter.
        float hz = dsp::Glide(t, spec.hzFrom, spec.hzTo, spec.glideTau);
        auto out = filter.Process(n, hz, spec.q, kRate);
        float v = spec.pass == Pass::Low ? out.low : spec.pass == Pass::Band ? out.band : out.high;
        s.samples[i] = v * dsp::Perc(t, spec.attack, spec.decayTau) *
                       Gate(t, spec.seconds, 0.0f, EndFade(spec.seconds));
    }
    return s;
}

Sound Thump(float seconds, float hzFrom, float hzTo, float glideTau, float decayTau) {
    Sound s(kRate, 1, FramesFor(seconds, kRate));
    dsp::Phase phase;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        float t = Time(i);
        float hz = dsp::Glide(t, hzFrom, hzTo, glideTau);
        s.samples[i] = dsp::Sine(phase.Advance(hz, kRate)) * dsp::Perc(t, 0.001f, decayTau) *
                       Gate(t, seconds, 0.0f, EndFade(seconds));
    }
    return s;
}

Sound Click(float hz, float q, float decayTau, std::uint64_t seed) {
    // Seven time constants take the envelope down to about 0.001, so no closing fade is needed;
    // with decayTau 0.01 the click lasts 72 ms.
    Sound s(kRate, 1, FramesFor(decayTau * 7.0f + 0.002f, kRate));
    dsp::WhiteNoise white(seed);
    dsp::Svf filter;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        float t = Time(i);
        float tick = t < 0.0015f ? white.Next() : 0.0f;
        s.samples[i] = filter.Band(tick, hz, q, kRate) * dsp::Perc(t, 0.0002f, decayTau) * 4.0f;
    }
    return s;
}

Sound Tone(const ToneSpec& spec) {
    Sound s(kRate, 1, FramesFor(spec.seconds, kRate));
    dsp::Phase phase;
    dsp::OnePole lp1, lp2;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        float t = Time(i);
        float semis = spec.vibratoDepth * std::sin(dsp::kTau * spec.vibratoHz * t);
        float hz = dsp::Glide(t, spec.hzFrom, spec.hzTo, spec.glideTau) * std::exp2(semis / 12.0f);
        float p = phase.Advance(hz, kRate);
        // Read after Advance, since Increment reports the latest step; the saw and pulse need the
        // step that belongs to p.
        float dt = phase.Increment();
        float v = 0.0f;
        switch (spec.wave) {
            case Wave::Sine:
                v = dsp::Sine(p);
                break;
            case Wave::Triangle:
                v = dsp::Triangle(p);
                break;
            case Wave::Saw:
                v = dsp::Saw(p, dt);
                break;
            case Wave::Square:
                v = dsp::Pulse(p, dt);
                break;
        }
        if (spec.lowPassHz > 0.0f)
            v = lp2.LowPass(lp1.LowPass(v, spec.lowPassHz, kRate), spec.lowPassHz, kRate);
        float env = t < spec.attack + spec.hold
                        ? std::min(1.0f, t / std::max(spec.attack, 1e-4f))
                        : std::exp(-(t - spec.attack - spec.hold) / spec.decayTau);
        s.samples[i] = v * env * Gate(t, spec.seconds, 0.0f, 0.005f);
    }
    return s;
}

Sound Bell(float seconds, float hz, float ratio, float index, float decayTau) {
    Sound s(kRate, 1, FramesFor(seconds, kRate));
    dsp::Phase carrier, modulator;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        float t = Time(i);
        float env = dsp::Perc(t, 0.001f, decayTau);
        float mod = dsp::Sine(modulator.Advance(hz * ratio, kRate)) * index * env;
        // The index is in radians but phase counts whole cycles, hence the division: an index of 2
        // shifts the phase by up to 0.32 of a cycle.
        float p = carrier.Advance(hz, kRate) + mod / dsp::kTau;
        s.samples[i] = dsp::Sine(p) * env * Gate(t, seconds, 0.0f, 0.01f);
    }
    return s;
}

Sound Clang(float seconds, float hz, float decayTau, std::uint64_t seed) {
    static const float kRatios[] = {1.0f, 2.32f, 2.76f, 4.11f, 5.40f, 6.97f, 8.93f};
    static const float kGains[] = {1.0f, 0.5f, 0.7f, 0.35f, 0.3f, 0.2f, 0.12f};
    Sound s(kRate, 1, FramesFor(seconds, kRate));
    std::vector<dsp::Phase> partials(std::size(kRatios));
    Rng rng(seed);
    std::vector<float> detune;
    for (std::size_t k = 0; k < partials.size(); ++k)
        detune.push_back(1.0f + rng.Bipolar() * 0.01f);
    dsp::WhiteNoise white(seed ^ 0x55u);
    dsp::Svf strikeFilter;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        float t = Time(i);
        float v = 0.0f;
        for (std::size_t k = 0; k < partials.size(); ++k) {
            // Higher partials die sooner, as in struck plates.
            float tau = decayTau / (1.0f + 0.6f * static_cast<float>(k));
            // The seventh partial has k = 6 and so a time constant of decayTau / 4.6, while the
            // first keeps all of decayTau.
            v += dsp::Sine(partials[k].Advance(hz * kRatios[k] * detune[k], kRate)) * kGains[k] *
                 std::exp(-t / tau);
        }
        float strike =
            strikeFilter.High(white.Next(), 2500.0f, 0.7f, kRate) * dsp::Perc(t, 0.0005f, 0.008f);
        s.samples[i] = (v * 0.35f + strike) * Gate(t, seconds, 0.0005f, 0.02f);
    }
    return s;
}

Sound Voice(const VoiceSpec& spec) {
    Sound s(kRate, 1, FramesFor(spec.seconds, kRate));
    dsp::Phase glottis, sub;
    dsp::Wander jitter(spec.seed, 18.0f), rattle(spec.seed + 1, 35.0f),
        shimmer(spec.seed + 2, 9.0f);
    dsp::PinkNoise breath(spec.seed + 3);
    dsp::OnePole tilt;
    dsp::Svf f1, f2, f3;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        float t = Time(i);
        float u = t / spec.seconds;
        float hz = Contour(spec.pitch, u) * (1.0f + spec.jitter * jitter.Next(kRate));
        float p = glottis.Advance(hz, kRate);
        // A saw, tilted down, stands in for the glottal pulse.
        float src = tilt.LowPass(dsp::Saw(p, glottis.Increment()), 1800.0f, kRate);
        float subSrc = dsp::Saw(sub.Advance(hz * 0.5f, kRate), sub.Increment());
        // Rattle runs from -1 to 1, so at growl 1 this gain swings between 0 and 1, at 0.5 between
        // 0.5 and 1, and at growl 0 it stays at 1.
        float rattleAm = 1.0f - spec.growl * 0.5f * (1.0f + rattle.Next(kRate));
        src = (src + spec.growl * 0.6f * subSrc) * rattleAm;
        src = src * (1.0f - 0.5f * spec.breath) + breath.Next() * spec.breath * 2.0f;

        float k = spec.formantScale;
        float a1 = dsp::Lerp(spec.from.f1, spec.to.f1, u) * k;
        float a2 = dsp::Lerp(spec.from.f2, spec.to.f2, u) * k;
        float a3 = dsp::Lerp(spec.from.f3, spec.to.f3, u) * k;
        // Dividing a centre by a bandwidth gives q, so the three resonances stay 90, 110 and 150
        // Hz wide as the vowel glides; at 730 Hz the first q is about 8.
        float v = f1.Band(src, a1, a1 / 90.0f, kRate) * 1.0f +
                  f2.Band(src, a2, a2 / 110.0f, kRate) * 0.6f +
                  f3.Band(src, a3, a3 / 150.0f, kRate) * 0.3f;
        // Dividing by drive undoes its gain for quiet input, so drive changes the distortion more
        // than the quiet level; v stays within 1 / drive once drive is 0.5 or more.
        v = std::tanh(v * spec.drive * 2.0f) / std::max(0.5f, spec.drive);
        float env =
            Gate(t, spec.seconds, spec.attack, spec.release) * (1.0f + 0.15f * shimmer.Next(kRate));
        s.samples[i] = v * env;
    }
    return s;
}

Sound Creak(const CreakSpec& spec) {
    Sound s(kRate, 1, FramesFor(spec.seconds, kRate));
    Rng rng(spec.seed);
    dsp::Wander wobble(spec.seed + 7, 6.0f);
    std::vector<dsp::Svf> bank(spec.resonances.size());
    float untilPulse = 0.0f;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        float t = Time(i);
        float u = t / spec.seconds;
        float rate = dsp::Lerp(spec.rateFrom, spec.rateTo, u) * (1.0f + 0.35f * wobble.Next(kRate));
        float impulse = 0.0f;
        untilPulse -= kDt;
        // untilPulse starts at 0, so the first frame fires. The new gap is added to the overshoot
        // rather than replacing it, which keeps the average rate true; the floor of 5 pulses a
        // second bounds the gap.
        if (untilPulse <= 0.0f) {
            // Stick-slip: uneven gaps and strengths.
            untilPulse += (1.0f / std::max(rate, 5.0f)) * (0.8f + 0.4f * rng.Uniform());
            impulse = 0.6f + 0.4f * rng.Uniform();
        }
        float v = 0.0f;
        for (std::size_t k = 0; k < bank.size(); ++k) {
            v += bank[k].Band(impulse, spec.resonances[k], spec.q, kRate) /
                 static_cast<float>(k + 1);
        }
        s.samples[i] = v * Gate(t, spec.seconds, spec.attack, spec.release);
    }
    return s;
}

Sound Crackle(float seconds, float densityFrom, float hzLow, float hzHigh, std::uint64_t seed) {
    Sound s(kRate, 1, FramesFor(seconds, kRate));
    Rng rng(seed);
    std::size_t frame = 0;
    while (true) {
        float t = Time(frame);
        float density = densityFrom * (1.0f - t / seconds);
        // Density falls in a straight line to 0, where the mean gap would grow without limit, so
        // the loop stops at 0.5 clicks a second; a densityFrom that low yields silence.
        if (density <= 0.5f) break;
        // Exponential gaps: a Poisson process of clicks.
        float gap = -std::log(std::max(1e-6f, 1.0f - rng.Uniform())) / density;
        // Moves at least one frame forward each time, so that the loop ends even when gaps round
        // to zero.
        frame += std::max<std::size_t>(1, FramesFor(gap, kRate));
        if (frame >= s.Frames()) break;
        float hz = hzLow * std::pow(hzHigh / hzLow, rng.Uniform());
        Sound c =
            Click(hz, 3.0f + 6.0f * rng.Uniform(), 0.002f + 0.006f * rng.Uniform(), rng.NextU32());
        MixInto(s, c, frame, 0.2f + 0.8f * rng.Uniform());
    }
    // Mixing can lengthen s when a late click rings past the end, so the length asked for is
    // restored.
    s.samples.resize(FramesFor(seconds, kRate));
    return s;
}

void Drive(Sound& s, float drive) {
    // Scales so that an input of 1 still comes out as 1 while quieter samples are raised; drive
    // must not be 0, as tanh(0) would be the divisor.
    float norm = 1.0f / std::tanh(drive);
    for (float& v : s.samples) v = std::tanh(v * drive) * norm;
}

void LowPass(Sound& s, float hz, float q) {
    dsp::Svf f;
    for (float& v : s.samples) v = f.Low(v, hz, q, kRate);
}

void HighPass(Sound& s, float hz, float q) {
    dsp::Svf f;
    for (float& v : s.samples) v = f.High(v, hz, q, kRate);
}

void Room(Sound& s, float size, float damp, float wet, float tail) {
    std::size_t frames = s.Frames();
    // The silence is added before the reverb runs, giving it frames to ring into; without it the
    // tail would be cut at the old end.
    s.samples.resize(frames + FramesFor(tail, kRate), 0.0f);
    dsp::Reverb reverb(kRate, size, damp);
    for (float& v : s.samples) {
        float l = 0.0f, r = 0.0f;
        reverb.Process(v, l, r);
        // Full wet still leaves half the dry sound: wet 0.2 gives 0.9 of the input plus 0.2 of the
        // average of left and right.
        v = v * (1.0f - 0.5f * wet) + (l + r) * 0.5f * wet;
    }
    FadeOut(s, std::min(tail, 0.3f));
}

Sound Mix(std::initializer_list<Layer> layers) {
    Sound out(kRate, 1, 0);
    for (const Layer& l : layers) MixInto(out, l.sound, FramesFor(l.at, kRate), l.gain);
    return out;
}

namespace {

// The loudest 50 ms of a sound, as RMS: close to how loud an effect seems.
float LoudestWindowRms(const Sound& s) {
    const std::size_t window = FramesFor(0.05f, kRate);
    double sum = 0.0, best = 0.0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        sum += static_cast<double>(s.samples[i]) * s.samples[i];
        // Drops the sample that left the window, so each step costs the same whatever the window
        // size. A sound shorter than 50 ms is still divided by the full window and so counts as
        // softer.
        if (i >= window) sum -= static_cast<double>(s.samples[i - window]) * s.samples[i - window];
        best = std::max(best, sum);
    }
    return static_cast<float>(std::sqrt(best / static_cast<double>(window)));
}

}  // namespace

Sound Finish(Sound s, float level) {
    dsp::DcBlocker dc;
    for (float& v : s.samples) v = dc.Process(v);
    TrimTail(s);
    FadeIn(s, 0.0005f);
    // Level by loudness, not by peak, so that a click and a groan of the
    // same `level` sound alike; short peaks above the knee are rounded off
    // (by at most about 6 dB).
    float loud = LoudestWindowRms(s), peak = Peak(s);
    if (loud <= 0.0f || peak <= 0.0f) return s;
    // The second term caps the scaled peak at 2, about 6 dB over full scale. With loud 0.1, peak
    // 0.8 and level 0.8 the first asks for 3.2, and the cap holds it to 2.5.
    float gain = std::min(kLoudness * level / loud, 2.0f / peak);
    for (float& v : s.samples) v = dsp::Limit(v * gain, 0.6f) * 0.89f;
    return s;
}

Sound FinishLoop(Sound s, float level) {
    double sum = 0.0;
    for (float v : s.samples) sum += v;
    auto mean =
        static_cast<float>(sum / static_cast<double>(std::max<std::size_t>(1, s.samples.size())));
    // Subtracting one constant moves both ends alike; DcBlocker carries state and would treat the
    // first and last samples differently, opening a seam.
    for (float& v : s.samples) v -= mean;
    // A loop is steady, so its whole RMS is its loudness; it sits a little
    // under one-shots of the same level since it goes on and on.
    float rms = Rms(s), peak = Peak(s);
    if (rms <= 0.0f || peak <= 0.0f) return s;
    float gain = std::min(0.7f * kLoudness * level / rms, 2.0f / peak);
    for (float& v : s.samples) v = dsp::Limit(v * gain, 0.6f) * 0.89f;
    return s;
}

}  // namespace tools::kit

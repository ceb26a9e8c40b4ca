/*
 * Synthesizes single notes as mono sounds. Render picks a function by instrument; that function
 * sets up its oscillators, filters and noise as locals and hands Generate a lambda that computes
 * one sample. The lambda advances that state on each call, so it must run once per sample and in
 * order. Notes share no changing state, and noise and random phases come from the note's seed, so
 * equal notes come out equal. Pitched notes run past their gate to leave time for the release, and
 * Render scales them by velocity at the end, while drums keep their own level.
 */
#include "audiogen/Instruments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audiogen/Dsp.h"

namespace tools::music {
namespace {

using namespace dsp;

constexpr float kDt = 1.0f / static_cast<float>(kRate);

// Runs `sample(t)` for `seconds` and returns the mono result.
template <typename F>
Sound Generate(float seconds, F&& sample) {
    // Time is computed from the sample index rather than summed up, so rounding errors do not
    // build up over a long note. The callers capture their state by reference, which works because
    // the lambda is finished with before Generate returns.
    Sound s(kRate, 1, FramesFor(seconds, kRate));
    for (std::size_t i = 0; i < s.samples.size(); ++i)
        s.samples[i] = sample(static_cast<float>(i) * kDt);
    return s;
}

// ---- Drums ----------------------------------------------------------------

Sound Kick(const Note& n) {
    Phase phase;
    WhiteNoise noise(n.seed);
    OnePole clickFilter;
    return Generate(0.5f, [&](float t) {
        // The pitch dives from 170 to 47 Hz within a few tens of milliseconds. It is fed through a
        // running phase, because taking the sine of hz times t with a changing hz would bend the
        // pitch wrongly.
        float hz = Glide(t, 170.0f, 47.0f, 0.028f);
        float body = Sine(phase.Advance(hz, kRate)) * Perc(t, 0.001f, 0.16f);
        float click = clickFilter.HighPass(noise.Next(), 2000.0f, kRate) * Perc(t, 0.0005f, 0.004f);
        // The tanh rounds off the peaks and holds the output within 0.9. A body of 1 with no click
        // gives tanh(1.82) times 0.9, about 0.85.
        return std::tanh((body * 1.4f + click * 0.5f) * 1.3f) * 0.9f;
    });
}

Sound Snare(const Note& n) {
    Phase phase;
    WhiteNoise noise(n.seed);
    Svf band;
    return Generate(0.35f, [&](float t) {
        float tone =
            Sine(phase.Advance(Glide(t, 240.0f, 180.0f, 0.02f), kRate)) * Perc(t, 0.001f, 0.05f);
        // The noise decays more slowly than the tone, 90 against 50 ms, so the hit starts with a
        // pitch and ends as rattle.
        float rattle = band.Band(noise.Next(), 3500.0f, 0.6f, kRate) * Perc(t, 0.001f, 0.09f);
        return tone * 0.6f + rattle * 1.2f;
    });
}

Sound Clap(const Note& n) {
    WhiteNoise noise(n.seed);
    Svf band;
    return Generate(0.4f, [&](float t) {
        // Three quick hands, then the room.
        float env = 0.0f;
        // The hands fall at 0, 11 and 22 ms. Taking the largest envelope instead of the sum keeps
        // overlapping hands from growing louder than one.
        for (int k = 0; k < 3; ++k)
            env = std::max(env, Perc(t - 0.011f * static_cast<float>(k), 0.0005f, 0.006f));
        // The room is a weaker, slower envelope from 30 ms on, over the same noise, not a reverb.
        env = std::max(env, 0.6f * Perc(t - 0.03f, 0.002f, 0.08f));
        return band.Band(noise.Next(), 1300.0f, 1.2f, kRate) * env * 1.5f;
    });
}

// Open and closed hats differ only in decay time and length. The length must cover several decay
// times or the end is cut audibly: 0.15 s at 0.03 s is five of them.
Sound Hat(const Note& n, float tau, float seconds) {
    WhiteNoise noise(n.seed);
    Svf high, band;
    // A cluster of square waves gives the metal; noise gives the sizzle.
    static const float kMetal[] = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};
    std::vector<Phase> ph(std::size(kMetal));
    return Generate(seconds, [&](float t) {
        float metal = 0.0f;
        // A phase below one half gives +1, otherwise -1, which is a square wave. The factor of 8
        // puts the fundamentals between about 1640 and 6400 Hz, below the 7000 Hz high-pass, so
        // mostly their clashing overtones are heard.
        for (std::size_t k = 0; k < ph.size(); ++k)
            metal += ph[k].Advance(kMetal[k] * 8.0f, kRate) < 0.5f ? 1.0f : -1.0f;
        float x = noise.Next() * 0.7f + metal * 0.08f;
        float v = band.Band(high.High(x, 7000.0f, 0.7f, kRate), 10000.0f, 0.8f, kRate);
        return v * Perc(t, 0.0005f, tau) * 1.2f;
    });
}

Sound Shaker(const Note& n) {
    WhiteNoise noise(n.seed);
    Svf band;
    return Generate(0.12f, [&](float t) {
        // The 12 ms attack, against half a millisecond for the hats, makes this a soft swish
        // instead of a tick.
        return band.Band(noise.Next(), 6500.0f, 1.0f, kRate) * Perc(t, 0.012f, 0.03f);
    });
}

Sound Tom(const Note& n) {
    Phase phase;
    WhiteNoise noise(n.seed);
    OnePole lp;
    // The tom is the one drum that reads the note's pitch. It starts a fifth above and settles on
    // it: note 45 falls from 165 to 110 Hz.
    float base = NoteHz(n.midi);
    return Generate(0.6f, [&](float t) {
        float hz = Glide(t, base * 1.5f, base, 0.04f);
        float skin = lp.LowPass(noise.Next(), 1200.0f, kRate) * Perc(t, 0.001f, 0.02f);
        return Sine(phase.Advance(hz, kRate)) * Perc(t, 0.001f, 0.22f) + skin * 0.4f;
    });
}

Sound Crash(const Note& n) {
    WhiteNoise noise(n.seed);
    Svf high;
    static const float kMetal[] = {421.0f, 573.0f, 797.0f, 1023.0f, 1389.0f, 1701.0f};
    std::vector<Phase> ph(std::size(kMetal));
    return Generate(2.2f, [&](float t) {
        float metal = 0.0f;
        // Six sines between about 1305 and 5273 Hz add at most 0.3 to the noise, so they colour
        // the wash without sounding as notes.
        for (std::size_t k = 0; k < ph.size(); ++k)
            metal += Sine(ph[k].Advance(kMetal[k] * 3.1f, kRate));
        float v = high.High(noise.Next() + metal * 0.05f, 4500.0f, 0.7f, kRate);
        return v * Perc(t, 0.002f, 0.6f) * 0.8f;
    });
}

// ---- Pitched ----------------------------------------------------------------

// Detuned oscillators (in cents) starting at seeded phases.
struct Unison {
    // The two vectors run in parallel: entry k of each belongs to the same voice.
    std::vector<Phase> phases;
    std::vector<float> ratios;
    // The list must not be empty, because Saw and Triangle divide by the number of voices.
    Unison(std::initializer_list<float> cents, std::uint64_t seed) {
        Rng rng(seed);
        for (float c : cents) {
            // Seeded random starting phases keep the voices from starting in step, which would
            // give every note the same hard onset.
            phases.emplace_back(rng.Uniform());
            // 1200 cents make an octave, so 10 cents give a ratio of about 1.0058 and -11 cents
            // about 0.9937.
            ratios.push_back(std::exp2(c / 1200.0f));
        }
    }
    float Saw(float hz) {
        float v = 0.0f;
        for (std::size_t k = 0; k < phases.size(); ++k) {
            float p = phases[k].Advance(hz * ratios[k], kRate);
            // The prefix is needed, as a plain Saw would find this member. The phase step is read
            // after Advance, so it matches the pitch of this sample even under vibrato.
            v += dsp::Saw(p, phases[k].Increment());
        }
        // Averaging keeps the level within one voice's range however many voices there are.
        return v / static_cast<float>(phases.size());
    }
    float Triangle(float hz) {
        float v = 0.0f;
        for (std::size_t k = 0; k < phases.size(); ++k)
            v += dsp::Triangle(phases[k].Advance(hz * ratios[k], kRate));
        return v / static_cast<float>(phases.size());
    }
};

// Vibrato that fades in after `delay` seconds; depth in semitones.
float Vibrato(float t, float hz, float depth, float delay) {
    // The fade is 0 until the delay has passed and reaches 1 after another 0.3 s, so short notes
    // stay steady.
    float fade = Clamp((t - delay) / 0.3f, 0.0f, 1.0f);
    // 2^(s/12) for the fraction of a semitone a vibrato swings, to second order.
    float x = depth * fade * std::sin(kTau * hz * t) * (0.69314718f / 12.0f);
    // The series avoids a power per sample and is accurate because x is tiny: a depth of 0.1
    // semitone gives x up to 0.0058. Large depths would need the real power.
    return 1.0f + x + 0.5f * x * x;
}

Sound BassSub(const Note& n) {
    Adsr env{0.004f, 0.1f, 0.85f, 0.06f};
    Phase phase;
    float hz = NoteHz(n.midi);
    return Generate(env.Length(n.gate), [&](float t) {
        float p = phase.Advance(hz, kRate);
        // Both partials come from one phase, so they stay locked. The overtone helps the low note
        // to be heard on small speakers.
        return (Sine(p) + 0.25f * Sine(2.0f * p)) * env.At(t, n.gate);
    });
}

Sound BassSaw(const Note& n) {
    Adsr env{0.004f, 0.15f, 0.7f, 0.06f};
    Unison osc({-6.0f, 5.0f}, n.seed);
    Phase sub;
    Svf filter;
    float hz = NoteHz(n.midi);
    return Generate(env.Length(n.gate), [&](float t) {
        // Velocity opens the filter, so hard notes are brighter as well as louder. At velocity 1
        // the cutoff falls from 1550 Hz towards 150; at 0.5 it starts at 850.
        float cutoff = 150.0f + 1400.0f * n.velocity * std::exp(-t / 0.08f);
        // The sine an octave down is added after the filter, so the low end stays constant while
        // the saw closes.
        float v = filter.Low(osc.Saw(hz), cutoff, 1.3f, kRate) +
                  0.5f * Sine(sub.Advance(hz * 0.5f, kRate));
        return v * env.At(t, n.gate);
    });
}

Sound BassPluck(const Note& n) {
    Adsr env{0.002f, 0.2f, 0.3f, 0.08f};
    Phase phase;
    Svf filter;
    float hz = NoteHz(n.midi);
    return Generate(env.Length(n.gate), [&](float t) {
        float p = phase.Advance(hz, kRate);
        // The cutoff falls from 2700 to 200 Hz with a 50 ms time constant, which makes the pluck.
        // The unfiltered sine added below keeps the fundamental once the filter has closed.
        float cutoff = 200.0f + 2500.0f * std::exp(-t / 0.05f);
        float v =
            filter.Low(Pulse(p, phase.Increment(), 0.4f), cutoff, 1.0f, kRate) + 0.4f * Sine(p);
        return v * env.At(t, n.gate);
    });
}

Sound PadWarm(const Note& n) {
    Adsr env{0.5f, 0.6f, 0.8f, 0.9f};
    Unison osc({-11.0f, -4.0f, 3.0f, 10.0f}, n.seed);
    Svf filter;
    // Starting a quarter turn in puts the sine at its peak, so the pad opens at its brightest,
    // 1250 Hz, then drifts down to 550 Hz and back every 5 s.
    Phase lfo(0.25f);
    float hz = NoteHz(n.midi);
    return Generate(env.Length(n.gate), [&](float t) {
        float cutoff = 900.0f + 350.0f * Sine(lfo.Advance(0.2f, kRate));
        return filter.Low(osc.Saw(hz), cutoff, 0.8f, kRate) * env.At(t, n.gate);
    });
}

Sound PadGlass(const Note& n) {
    Adsr env{0.35f, 0.5f, 0.75f, 1.1f};
    Unison osc({-7.0f, 0.0f, 7.0f}, n.seed);
    Phase octave;
    float hz = NoteHz(n.midi);
    return Generate(env.Length(n.gate), [&](float t) {
        // The octave sine is a single, undetuned voice, so it stays clear while the triangles beat
        // against each other.
        float v = osc.Triangle(hz) + 0.25f * Sine(octave.Advance(hz * 2.0f, kRate));
        return v * env.At(t, n.gate) * 0.9f;
    });
}

Sound PadChoir(const Note& n) {
    Adsr env{0.6f, 0.4f, 0.85f, 1.0f};
    Unison osc({-9.0f, 0.0f, 8.0f}, n.seed);
    Svf f1, f2, f3;
    float hz = NoteHz(n.midi);
    return Generate(env.Length(n.gate), [&](float t) {
        // One saw source feeds three parallel band filters. Their centres stay put whatever the
        // note, as the resonances of a vowel do; moving them with the pitch would lose the voice.
        float src = osc.Saw(hz * Vibrato(t, 5.0f, 0.08f, 0.3f));
        // An "ah" sung by a small choir.
        float v = f1.Band(src, 700.0f, 6.0f, kRate) + 0.7f * f2.Band(src, 1150.0f, 8.0f, kRate) +
                  0.3f * f3.Band(src, 2800.0f, 12.0f, kRate);
        return v * env.At(t, n.gate) * 2.0f;
    });
}

Sound Strings(const Note& n) {
    Adsr env{0.3f, 0.3f, 0.9f, 0.6f};
    Unison osc({-8.0f, -2.0f, 4.0f, 9.0f}, n.seed);
    Svf filter;
    float hz = NoteHz(n.midi);
    return Generate(env.Length(n.gate), [&](float t) {
        // The cutoff is fixed, so the movement comes from the detuned voices, the slow attack and
        // the vibrato.
        float v = filter.Low(osc.Saw(hz * Vibrato(t, 5.5f, 0.1f, 0.25f)), 2600.0f, 0.7f, kRate);
        return v * env.At(t, n.gate);
    });
}

Sound EPiano(const Note& n) {
    Phase carrier, mod, tine;
    float hz = NoteHz(n.midi);
    float seconds = n.gate + 1.2f;
    return Generate(seconds, [&](float t) {
        // There is no Adsr here: the note decays from its start, and past the gate a faster 0.15 s
        // fade is multiplied in. The extra 1.2 s is eight of those fades, so the note ends in
        // silence.
        float env = Perc(t, 0.002f, 0.9f) * (t < n.gate ? 1.0f : std::exp(-(t - n.gate) / 0.15f));
        // The modulator runs at the carrier's pitch, which keeps the overtones harmonic. Its depth
        // fades faster than the note, so the tone mellows as it rings.
        float m = Sine(mod.Advance(hz, kRate)) * 1.8f * std::exp(-t / 0.4f);
        float bell = Sine(tine.Advance(hz * 14.0f, kRate)) * 0.15f * std::exp(-t / 0.03f);
        // Phases count in turns, so the modulation in radians is divided by a full circle: 1.8
        // radians become about 0.29 of a turn.
        float v = Sine(carrier.Advance(hz, kRate) + m / kTau) + bell;
        return v * env * 0.8f;
    });
}

Sound LeadSoft(const Note& n) {
    Adsr env{0.01f, 0.15f, 0.7f, 0.15f};
    Phase phase;
    Svf filter;
    float hz = NoteHz(n.midi);
    return Generate(env.Length(n.gate), [&](float t) {
        float p = phase.Advance(hz * Vibrato(t, 5.2f, 0.15f, 0.2f), kRate);
        float v = filter.Low(Pulse(p, phase.Increment(), 0.3f), 2400.0f, 0.8f, kRate);
        return v * env.At(t, n.gate) * 0.7f;
    });
}

Sound LeadFlute(const Note& n) {
    Adsr env{0.04f, 0.1f, 0.85f, 0.12f};
    Phase phase;
    PinkNoise breath(n.seed);
    Svf breathFilter;
    float hz = NoteHz(n.midi);
    return Generate(env.Length(n.gate), [&](float t) {
        float f = hz * Vibrato(t, 4.8f, 0.12f, 0.25f);
        float p = phase.Advance(f, kRate);
        // The breath noise is filtered around the second harmonic and follows the vibrato, so it
        // blends with the note instead of hissing beside it.
        float air = breathFilter.Band(breath.Next(), f * 2.0f, 2.0f, kRate);
        float v = Sine(p) + 0.18f * Sine(2.0f * p) + 0.06f * Sine(3.0f * p) + air * 0.6f;
        return v * env.At(t, n.gate) * 0.8f;
    });
}

Sound LeadSaw(const Note& n) {
    Adsr env{0.008f, 0.2f, 0.75f, 0.12f};
    Unison osc({-7.0f, 6.0f}, n.seed);
    Svf filter;
    float hz = NoteHz(n.midi);
    return Generate(env.Length(n.gate), [&](float t) {
        // Starts at 3600 Hz and settles towards 1800, giving a bright attack and a softer hold.
        float cutoff = 1800.0f + 1800.0f * std::exp(-t / 0.15f);
        float v = filter.Low(osc.Saw(hz * Vibrato(t, 5.5f, 0.12f, 0.25f)), cutoff, 1.0f, kRate);
        return v * env.At(t, n.gate) * 0.8f;
    });
}

// Karplus-Strong: a burst of noise circulating through a damped delay.
Sound Pluck(const Note& n) {
    float hz = NoteHz(n.midi);
    float period = static_cast<float>(kRate) / hz;
    // The line must hold a whole period. The extra four samples cover the fraction dropped by the
    // cast and leave room for reading between samples.
    DelayLine line(static_cast<std::size_t>(period) + 4);
    WhiteNoise noise(n.seed);
    OnePole exciteFilter;
    float last = 0.0f;
    float seconds = n.gate + 1.5f;
    // The noise lasts one period, just enough to fill the loop once; after that the string feeds
    // only on itself.
    auto burst = static_cast<std::size_t>(period);
    std::size_t i = 0;
    // Loss per round trip: about 1.5 s to fade, whatever the pitch.
    float loss = std::pow(0.001f, 1.0f / (1.5f * hz));
    return Generate(seconds, [&](float t) {
        float in = i++ < burst
                       ? exciteFilter.LowPass(noise.Next(), 3000.0f + 3000.0f * n.velocity, kRate)
                       : 0.0f;
        // Averaging two neighbouring samples below delays the loop by another half sample, so the
        // tap is half a sample short. Without that the string would sound flat, most noticeably on
        // high notes.
        float delayed = line.Tap(period - 0.5f);
        // The average damps high overtones faster than low ones, as a real string does. The loss
        // makes the fade independent of pitch: at 100 Hz it is about 0.955 per trip, which comes
        // to 0.001 after 150 trips, or 1.5 s.
        float y = in + loss * 0.5f * (delayed + last);
        last = delayed;
        // The value goes back without the release or the output gain, which would otherwise
        // multiply up on every round trip.
        line.Push(y);
        float release = t < n.gate ? 1.0f : std::exp(-(t - n.gate) / 0.2f);
        return y * release * 1.4f;
    });
}

Sound BellNote(const Note& n) {
    Phase carrier, mod;
    float hz = NoteHz(n.midi);
    return Generate(n.gate + 1.8f, [&](float t) {
        float env = Perc(t, 0.002f, 0.7f);
        // A ratio of 3.5 is not a whole number, so the overtones fall between the harmonics and
        // sound metallic. The gate only sets the length here; the decay runs from the strike, with
        // no release.
        float m = Sine(mod.Advance(hz * 3.5f, kRate)) * 2.2f * std::exp(-t / 0.5f);
        return Sine(carrier.Advance(hz, kRate) + m / kTau) * env * 0.7f;
    });
}

Sound Brass(const Note& n) {
    Adsr env{0.04f, 0.2f, 0.8f, 0.18f};
    Unison osc({-5.0f, 0.0f, 6.0f}, n.seed);
    Svf filter;
    float hz = NoteHz(n.midi);
    return Generate(env.Length(n.gate), [&](float t) {
        // The filter opens with the breath, as a horn brightens when blown.
        float open = Clamp(t / 0.08f, 0.0f, 1.0f);
        // At velocity 1 the cutoff rises from 400 to about 3220 Hz within 80 ms, then eases back
        // towards 2650. Softer notes open less, so they stay duller.
        float cutoff = 400.0f + (1200.0f + 1800.0f * n.velocity) * open *
                                    (0.75f + 0.25f * std::exp(-t / 0.3f));
        float v = filter.Low(osc.Saw(hz * Vibrato(t, 5.0f, 0.1f, 0.35f)), cutoff, 0.9f, kRate);
        return v * env.At(t, n.gate);
    });
}

}  // namespace

bool IsDrum(Instrument instrument) {
    // Relies on the order of the enum: drums come first and Crash is the last of them. A drum
    // added after Crash would be treated as pitched and scaled by velocity.
    return instrument <= Instrument::Crash;
}

Sound Render(Instrument instrument, const Note& note) {
    Sound s;
    switch (instrument) {
        case Instrument::Kick:
            s = Kick(note);
            break;
        case Instrument::Snare:
            s = Snare(note);
            break;
        case Instrument::Clap:
            s = Clap(note);
            break;
        case Instrument::HatClosed:
            s = Hat(note, 0.03f, 0.15f);
            break;
        case Instrument::HatOpen:
            s = Hat(note, 0.16f, 0.6f);
            break;
        case Instrument::Shaker:
            s = Shaker(note);
            break;
        case Instrument::Tom:
            s = Tom(note);
            break;
        case Instrument::Crash:
            s = Crash(note);
            break;
        case Instrument::BassSub:
            s = BassSub(note);
            break;
        case Instrument::BassSaw:
            s = BassSaw(note);
            break;
        case Instrument::BassPluck:
            s = BassPluck(note);
            break;
        case Instrument::PadWarm:
            s = PadWarm(note);
            break;
        case Instrument::PadGlass:
            s = PadGlass(note);
            break;
        case Instrument::PadChoir:
            s = PadChoir(note);
            break;
        case Instrument::Strings:
            s = Strings(note);
            break;
        case Instrument::EPiano:
            s = EPiano(note);
            break;
        case Instrument::LeadSoft:
            s = LeadSoft(note);
            break;
        case Instrument::LeadFlute:
            s = LeadFlute(note);
            break;
        case Instrument::LeadSaw:
            s = LeadSaw(note);
            break;
        case Instrument::Pluck:
            s = Pluck(note);
            break;
        case Instrument::Bell:
            s = BellNote(note);
            break;
        case Instrument::Brass:
            s = Brass(note);
            break;
    }
    // Drums are played at their own level; the sequencer applies velocity.
    if (!IsDrum(instrument)) Scale(s, 0.35f + 0.65f * note.velocity);
    return s;
}

}  // namespace tools::music

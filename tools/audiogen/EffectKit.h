#pragma once
// Building blocks for the sound effects: each returns a mono layer (or
// changes one) at the kit's rate, to be mixed by the recipes in Effects*.cpp.
// Times are seconds, frequencies hertz; seeds pick the noise.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "audiogen/Sound.h"

namespace tools::kit {

inline constexpr int kRate = 44100;

enum class Colour { White, Pink, Brown };
enum class Pass { Low, Band, High };

// A burst of filtered noise whose cutoff slides from `hzFrom` to `hzTo`.
struct NoiseSpec {
    float seconds = 0.3f;
    Colour colour = Colour::White;
    Pass pass = Pass::Low;
    float hzFrom = 4000.0f, hzTo = 500.0f, glideTau = 0.05f, q = 0.707f;
    float attack = 0.001f, decayTau = 0.05f;
    std::uint64_t seed = 1;
};
Sound Noise(const NoiseSpec& spec);

// A sine whose pitch falls from `hzFrom` to `hzTo`: the body of shots, drops, booms.
Sound Thump(float seconds, float hzFrom, float hzTo, float glideTau, float decayTau);

// A short mechanical click: a noise tick ringing in a resonance at `hz`.
Sound Click(float hz, float q, float decayTau, std::uint64_t seed);

enum class Wave { Sine, Triangle, Saw, Square };
// A plain tone: wave, pitch glide, vibrato, attack/decay and a low-pass.
struct ToneSpec {
    float seconds = 0.3f;
    Wave wave = Wave::Sine;
    float hzFrom = 440.0f, hzTo = 440.0f, glideTau = 0.05f;
    float vibratoHz = 0.0f, vibratoDepth = 0.0f;  // depth in semitones
    float attack = 0.005f, hold = 0.0f, decayTau = 0.1f;
    float lowPassHz = 0.0f;  // 0: none
};
Sound Tone(const ToneSpec& spec);

// A frequency-modulated bell: carrier `hz`, modulator `hz * ratio`,
// modulation index falling with the amplitude.
Sound Bell(float seconds, float hz, float ratio, float index, float decayTau);

// A struck metal object: inharmonic partials over `hz` plus a noise strike.
Sound Clang(float seconds, float hz, float decayTau, std::uint64_t seed);

// Vowel formants (F1, F2, F3 in hertz).
struct Vowel {
    float f1, f2, f3;
};
inline constexpr Vowel kVowelA{730, 1090, 2440};
inline constexpr Vowel kVowelO{570, 840, 2410};
inline constexpr Vowel kVowelU{300, 870, 2240};
inline constexpr Vowel kVowelEr{490, 1350, 1690};
inline constexpr Vowel kVowelAe{660, 1720, 2410};

// A voiced sound through formant filters: groans, grunts, screams.
struct VoiceSpec {
    float seconds = 1.0f;
    std::vector<float> pitch{100.0f, 90.0f};  // hertz, spread evenly over the sound
    Vowel from = kVowelA, to = kVowelO;
    float formantScale = 1.0f;  // below 1: a bigger throat
    float jitter = 0.03f;       // random pitch wander, fraction
    float growl = 0.0f;         // 0..1: sub-harmonic and rattle
    float breath = 0.1f;        // 0..1: noise in the voice
    float drive = 1.0f;         // saturation
    float attack = 0.05f, release = 0.2f;
    std::uint64_t seed = 1;
};
Sound Voice(const VoiceSpec& spec);

// Friction: a stick-slip pulse train through wood or metal resonances.
struct CreakSpec {
    float seconds = 1.0f;
    float rateFrom = 40.0f, rateTo = 90.0f;  // pulses a second
    std::vector<float> resonances{420.0f, 1150.0f, 2300.0f};
    float q = 12.0f;
    float attack = 0.1f, release = 0.2f;
    std::uint64_t seed = 1;
};
Sound Creak(const CreakSpec& spec);

// Random clicks whose density falls from `densityFrom` to 0 over the sound:
// debris, crackle, rattles.
Sound Crackle(float seconds, float densityFrom, float hzLow, float hzHigh, std::uint64_t seed);

// ---- Processing ----------------------------------------------------------

// Saturates with `drive` (1: gentle), keeping the level.
void Drive(Sound& s, float drive);
void LowPass(Sound& s, float hz, float q = 0.707f);
void HighPass(Sound& s, float hz, float q = 0.707f);
// Adds a reverb tail (mono), `wet` in 0..1, lengthening the sound by `tail` s.
void Room(Sound& s, float size, float damp, float wet, float tail);
// Mixes layers at frame offsets given in seconds.
struct Layer {
    Sound sound;
    float at;
    float gain;
};
Sound Mix(std::initializer_list<Layer> layers);
// Loudness (RMS of the loudest 50 ms) of an effect finished at level 1.
inline constexpr float kLoudness = 0.4f;
// The finishing step of every effect: trims silence, removes DC, scales to
// `level` (1: as loud as a gunshot; 0.5 about 6 dB softer) and keeps every
// peak under 0.89.
Sound Finish(Sound s, float level = 1.0f);
// The finishing step of a loop: removes the mean and scales to `level`
// (as Finish) sample by sample, touching neither end, so the loop stays
// seamless.
Sound FinishLoop(Sound s, float level = 1.0f);

}  // namespace tools::kit

#include "audiogen/Sequencer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <tuple>

#include "audiogen/Dsp.h"
#include "common/Random.h"

namespace tools::music {
namespace {

constexpr int kStepsPerBar = 16;

// ---- Harmony ----------------------------------------------------------------

int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// MIDI note of a scale degree (any integer; 7 is the root an octave up).
int DegreeMidi(const Scale& scale, int degree) {
    int n = static_cast<int>(scale.intervals.size());
    int octave = FloorDiv(degree, n);
    return scale.root + 12 * octave +
           scale.intervals[static_cast<std::size_t>(degree - octave * n)];
}

int ChordDegree(const SongSpec& song, int bar) {
    return song.chords[static_cast<std::size_t>(bar) % song.chords.size()];
}

// The chord's tones as scale degrees, root first.
std::vector<int> ChordDegrees(const SongSpec& song, int bar) {
    int d = ChordDegree(song, bar);
    std::vector<int> tones{d, d + 2, d + 4};
    if (song.sevenths) tones.push_back(d + 6);
    return tones;
}

int Bars(const SongSpec& song) {
    return 4 * static_cast<int>(song.arrangement.size());
}

bool Plays(const SongSpec& song, char tag, int bar) {
    const std::string& block = song.arrangement[static_cast<std::size_t>(bar / 4)];
    return block.find(tag) != std::string::npos;
}

double StepSeconds(const SongSpec& song) {
    return 60.0 / song.bpm / 4.0;
}

double Onset(const SongSpec& song, int globalStep) {
    double t = globalStep * StepSeconds(song);
    if (globalStep % 2 == 1) t += song.swing * StepSeconds(song);
    return t;
}

char PatternAt(const std::string& pattern, int globalStep) {
    return pattern[static_cast<std::size_t>(globalStep) % pattern.size()];
}

// Sixteenths a note starting at `globalStep` lasts: itself plus the holds after it.
int NoteSteps(const std::string& pattern, int globalStep, int limit) {
    int n = 1;
    while (globalStep + n < limit && PatternAt(pattern, globalStep + n) == '-') ++n;
    return n;
}

float Velocity(char c) {
    return c == 'x' ? 1.0f : c == 'o' ? 0.65f : c == 'g' ? 0.35f : 0.0f;
}

// ---- Melody ----------------------------------------------------------------

// Moves a degree to the nearest tone of the chord (ties go down).
int SnapToChord(int degree, const std::vector<int>& chord, int scaleSize) {
    int best = degree, bestDist = 1 << 20;
    for (int tone : chord) {
        for (int oct = -3; oct <= 3; ++oct) {
            int cand = tone + oct * scaleSize;
            int dist = std::abs(cand - degree);
            if (dist < bestDist || (dist == bestDist && cand < best)) {
                best = cand;
                bestDist = dist;
            }
        }
    }
    return best;
}

// Composes pitches (scale degrees) for a two-bar rhythm starting at `bar`:
// a random walk by small steps that lands on chord tones on the beats.
std::vector<int> ComposePhrase(const SongSpec& song, const std::string& rhythm, int bar, Rng& rng,
                               bool cadence) {
    const int n = static_cast<int>(song.scale.intervals.size());
    const int centre = n;  // the root an octave above the part's octave
    static const int kMoves[] = {-2, -1, -1, -1, 0, 1, 1, 1, 2, 2, -3, 3};
    std::vector<int> degrees;
    int degree = centre;
    for (int step = 0; step < 2 * kStepsPerBar; ++step) {
        if (PatternAt(rhythm, step) != 'x') continue;
        int barHere = bar + step / kStepsPerBar;
        if (degrees.empty()) {
            degree = SnapToChord(centre + rng.Range(-1, 3), ChordDegrees(song, barHere), n);
        } else {
            degree += kMoves[rng.Range(0, static_cast<int>(std::size(kMoves)))];
            // Keep to about an octave and a half; bounce off the edges.
            if (degree < centre - 3) degree = centre - 3 + (centre - 3 - degree);
            if (degree > centre + 7) degree = centre + 7 - (degree - centre - 7);
        }
        if (step % 4 == 0) degree = SnapToChord(degree, ChordDegrees(song, barHere), n);
        degrees.push_back(degree);
    }
    if (cadence && !degrees.empty()) {
        // Home: the last note goes to the nearest root.
        int& last = degrees.back();
        last = static_cast<int>(std::lround(static_cast<float>(last) / static_cast<float>(n))) * n;
    }
    return degrees;
}

// Re-fits a phrase composed over other chords to the chords of `bar`:
// the beat notes move to the nearest chord tone.
std::vector<int> FitPhrase(const SongSpec& song, const std::string& rhythm,
                           std::vector<int> degrees, int bar) {
    const int n = static_cast<int>(song.scale.intervals.size());
    std::size_t k = 0;
    for (int step = 0; step < 2 * kStepsPerBar && k < degrees.size(); ++step) {
        if (PatternAt(rhythm, step) != 'x') continue;
        if (step % 4 == 0)
            degrees[k] = SnapToChord(degrees[k], ChordDegrees(song, bar + step / kStepsPerBar), n);
        ++k;
    }
    return degrees;
}

// The melody of the whole loop: in each eight bars, A A' B A'' where A is
// the song's theme, A' and A'' vary its end, and B answers.
void ScheduleMelody(const SongSpec& song, std::size_t partIndex, const TonalPart& part,
                    std::vector<Event>& out) {
    Rng rng(MixSeed(song.seed, 101));
    const int bars = Bars(song);
    std::vector<int> theme = ComposePhrase(song, song.melodyA, 0, rng, false);
    for (int bar = 0; bar < bars; bar += 2) {
        int slot = (bar / 2) % 4;  // A, A', B, A''
        const std::string& rhythm = slot == 2 ? song.melodyB : song.melodyA;
        std::vector<int> degrees;
        if (slot == 2) {
            degrees = ComposePhrase(song, rhythm, bar, rng, false);
        } else {
            degrees = FitPhrase(song, rhythm, theme, bar);
            if (slot != 0 && degrees.size() > 2) {
                // Vary the last two notes; A'' ends at home.
                std::vector<int> fresh = ComposePhrase(song, rhythm, bar, rng, slot == 3);
                std::copy(fresh.end() - 2, fresh.end(), degrees.end() - 2);
            }
        }
        std::size_t k = 0;
        for (int step = 0; step < 2 * kStepsPerBar; ++step) {
            if (PatternAt(rhythm, step) != 'x') continue;
            int global = bar * kStepsPerBar + step;
            int degree = degrees[k++];
            if (!Plays(song, part.tag, global / kStepsPerBar)) continue;
            int steps = NoteSteps(rhythm, step, 2 * kStepsPerBar);
            Note note{static_cast<float>(DegreeMidi(song.scale, degree) + 12 * part.octave),
                      static_cast<float>(steps * StepSeconds(song) * 0.92),
                      step % 8 == 0 ? 1.0f : 0.8f, 1};
            out.push_back({partIndex, Onset(song, global), note});
        }
    }
}

// ---- Other parts ------------------------------------------------------------

void ScheduleDrums(const SongSpec& song, std::size_t partIndex, const DrumPart& part,
                   std::vector<Event>& out) {
    const int steps = Bars(song) * kStepsPerBar;
    int hit = 0;
    for (int g = 0; g < steps; ++g) {
        float v = Velocity(PatternAt(part.pattern, g));
        if (v <= 0.0f || !Plays(song, part.tag, g / kStepsPerBar)) continue;
        // Four takes of each drum, in turn, so repeats are not identical.
        out.push_back(
            {partIndex, Onset(song, g), Note{part.midi, 0.1f, v, MixSeed(song.seed, hit++ % 4)}});
    }
}

int ChordToneMidi(const SongSpec& song, int bar, char c) {
    std::vector<int> chord = ChordDegrees(song, bar);
    int root = DegreeMidi(song.scale, chord[0]);
    switch (c) {
        case '3':
            return DegreeMidi(song.scale, chord[1]);
        case '5':
            return DegreeMidi(song.scale, chord[2]);
        case '7':
            return DegreeMidi(song.scale, chord[0] + 6);
        case '8':
            return root + 12;
        case 'l':
            return root - 12;
        default:
            return root;
    }
}

void ScheduleLine(const SongSpec& song, std::size_t partIndex, const TonalPart& part, bool isBass,
                  std::vector<Event>& out) {
    const int steps = Bars(song) * kStepsPerBar;
    for (int g = 0; g < steps; ++g) {
        char c = PatternAt(part.pattern, g);
        if (c == '.' || c == '-' || !Plays(song, part.tag, g / kStepsPerBar)) continue;
        int bar = g / kStepsPerBar;
        int midi = 0;
        if (isBass) {
            midi = ChordToneMidi(song, bar, c);
        } else {
            std::vector<int> chord = ChordDegrees(song, bar);
            int k = c - '0';
            int m = static_cast<int>(chord.size());
            midi = DegreeMidi(song.scale, chord[static_cast<std::size_t>(k % m)]) + 12 * (k / m);
        }
        int len = NoteSteps(part.pattern, g, steps);
        Note note{static_cast<float>(midi + 12 * part.octave),
                  static_cast<float>(len * StepSeconds(song) * 0.85), g % 4 == 0 ? 1.0f : 0.8f, 1};
        out.push_back({partIndex, Onset(song, g), note});
    }
}

// Pads hold each chord for as long as it lasts (bars in a row with the same chord).
void SchedulePads(const SongSpec& song, std::size_t partIndex, const TonalPart& part,
                  std::vector<Event>& out) {
    const int bars = Bars(song);
    const double barSeconds = StepSeconds(song) * kStepsPerBar;
    for (int bar = 0; bar < bars;) {
        int len = 1;
        while (bar + len < bars && ChordDegree(song, bar + len) == ChordDegree(song, bar) &&
               Plays(song, part.tag, bar + len) == Plays(song, part.tag, bar) &&
               (bar + len) % 4 != 0) {
            ++len;
        }
        if (Plays(song, part.tag, bar)) {
            int base = song.scale.root + 12 * part.octave;
            for (int degree : ChordDegrees(song, bar)) {
                // Close voicing within the octave above the part's root.
                int midi = DegreeMidi(song.scale, degree) + 12 * part.octave;
                while (midi >= base + 12) midi -= 12;
                out.push_back(
                    {partIndex, bar * barSeconds,
                     Note{static_cast<float>(midi), static_cast<float>(len * barSeconds * 0.98),
                          0.8f, MixSeed(song.seed, static_cast<std::uint64_t>(midi))}});
            }
        }
        bar += len;
    }
}

// ---- Mixing ----------------------------------------------------------------

struct Bus {
    std::vector<float> left, right, reverbSend, delaySend;
    explicit Bus(std::size_t frames)
        : left(frames), right(frames), reverbSend(frames), delaySend(frames) {}
};

// Adds a note at `start`, wrapping past the end onto the loop's start.
void AddWrapped(Bus& bus, const Sound& note, std::size_t start, float gain, float pan, float reverb,
                float delay) {
    const std::size_t frames = bus.left.size();
    float angle = (dsp::Clamp(pan, -1.0f, 1.0f) + 1.0f) * dsp::kPi * 0.25f;
    float gl = std::cos(angle) * gain * 1.4142f, gr = std::sin(angle) * gain * 1.4142f;
    float sr = gain * reverb, sd = gain * delay;
    std::size_t done = 0;
    while (done < note.samples.size()) {
        std::size_t f = (start + done) % frames;
        std::size_t run = std::min(note.samples.size() - done, frames - f);
        const float* src = note.samples.data() + done;
        for (std::size_t i = 0; i < run; ++i) {
            float v = src[i];
            bus.left[f + i] += v * gl;
            bus.right[f + i] += v * gr;
            bus.reverbSend[f + i] += v * sr;
            bus.delaySend[f + i] += v * sd;
        }
        done += run;
    }
}

// Runs a stateful effect over the loop's last `warmup` frames and then over
// the whole loop, keeping only the second run, so that the state at the
// loop's start is what its end leaves behind. The effects here forget their
// input within a few seconds, so a warm-up of that length is as good as a
// full pass.
template <typename F>
void Cyclic(std::size_t frames, std::size_t warmup, F&& step) {
    warmup = std::min(warmup, frames);
    for (std::size_t i = frames - warmup; i < frames; ++i) step(i, false);
    for (std::size_t i = 0; i < frames; ++i) step(i, true);
}

// Long enough for the longest reverb to fall by more than 60 dB.
constexpr std::size_t kWarmupFrames = 14 * kRate;

void ApplySends(const SongSpec& song, Bus& bus) {
    const std::size_t frames = bus.left.size();
    dsp::Reverb reverb(kRate, song.reverbSize, 0.5f);
    Cyclic(frames, kWarmupFrames, [&](std::size_t i, bool keep) {
        float l = 0.0f, r = 0.0f;
        reverb.Process(bus.reverbSend[i], l, r);
        if (keep) {
            bus.left[i] += l;
            bus.right[i] += r;
        }
    });
    // Ping-pong echo, darkened a little on each repeat.
    const float delaySamples = song.delayBeats * 60.0f / song.bpm * kRate;
    dsp::DelayLine dl(static_cast<std::size_t>(delaySamples) + 4),
        dr(static_cast<std::size_t>(delaySamples) + 4);
    dsp::OnePole tone;
    Cyclic(frames, kWarmupFrames, [&](std::size_t i, bool keep) {
        float outL = dl.Tap(delaySamples), outR = dr.Tap(delaySamples);
        dl.Push(tone.LowPass(bus.delaySend[i] + outR * 0.45f, 3500.0f, kRate));
        dr.Push(outL);
        if (keep) {
            bus.left[i] += outL * 0.7f;
            bus.right[i] += outR * 0.7f;
        }
    });
}

// Levels the loop to a common loudness and keeps the peaks under full scale.
Sound Master(const Bus& bus) {
    Sound out(kRate, 2, bus.left.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < bus.left.size(); ++i) {
        sum += static_cast<double>(bus.left[i]) * bus.left[i] +
               static_cast<double>(bus.right[i]) * bus.right[i];
    }
    double rms = std::sqrt(sum / std::max<double>(1.0, 2.0 * static_cast<double>(bus.left.size())));
    float gain = rms > 0.0 ? static_cast<float>(0.16 / rms) : 1.0f;
    for (std::size_t i = 0; i < bus.left.size(); ++i) {
        out.samples[2 * i] = dsp::Limit(bus.left[i] * gain, 0.7f) * 0.92f;
        out.samples[2 * i + 1] = dsp::Limit(bus.right[i] * gain, 0.7f) * 0.92f;
    }
    return out;
}

using NoteKey = std::tuple<int, long, long, long, std::uint64_t>;

NoteKey KeyOf(Instrument instrument, const Note& n) {
    bool drum = IsDrum(instrument) && instrument != Instrument::Tom;
    return {static_cast<int>(instrument), drum ? 0L : std::lround(n.midi * 100.0f),
            drum ? 0L : std::lround(n.gate * 10000.0f),
            drum ? 0L : std::lround(n.velocity * 100.0f), n.seed};
}

}  // namespace

std::vector<Event> Schedule(const SongSpec& song) {
    assert(!song.arrangement.empty() && !song.chords.empty());
    std::vector<Event> events;
    for (std::size_t i = 0; i < song.drums.size(); ++i)
        ScheduleDrums(song, i, song.drums[i], events);
    for (std::size_t i = 0; i < song.parts.size(); ++i) {
        const TonalPart& part = song.parts[i];
        std::size_t index = song.drums.size() + i;
        if (part.tag == 'm') {
            ScheduleMelody(song, index, part, events);
        } else if (part.pattern.empty()) {
            SchedulePads(song, index, part, events);
        } else {
            ScheduleLine(song, index, part, part.tag == 'b', events);
        }
    }
    return events;
}

Sound RenderSong(const SongSpec& song) {
    const std::size_t frames = LoopFrames(song);
    Bus bus(frames);
    // Loops repeat their notes: each distinct note is rendered once.
    std::map<NoteKey, Sound> cache;
    auto rendered = [&](Instrument instrument, const Note& note) -> const Sound& {
        NoteKey key = KeyOf(instrument, note);
        auto it = cache.find(key);
        if (it == cache.end()) it = cache.emplace(key, Render(instrument, note)).first;
        return it->second;
    };
    for (const Event& e : Schedule(song)) {
        auto start = static_cast<std::size_t>(std::llround(e.seconds * kRate)) % frames;
        if (e.part < song.drums.size()) {
            const DrumPart& d = song.drums[e.part];
            AddWrapped(bus, rendered(d.instrument, e.note), start, d.gain * e.note.velocity, d.pan,
                       0.12f, 0.0f);
            continue;
        }
        const TonalPart& p = song.parts[e.part - song.drums.size()];
        // A wide part spreads its chord across the field, each pitch class
        // at its own place.
        float pan =
            p.wide ? 0.7f * static_cast<float>(static_cast<int>(e.note.midi) % 3 - 1) : p.pan;
        AddWrapped(bus, rendered(p.instrument, e.note), start, p.gain, pan, p.reverb, p.delay);
    }
    ApplySends(song, bus);
    return Master(bus);
}

}  // namespace tools::music

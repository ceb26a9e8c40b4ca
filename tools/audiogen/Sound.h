#pragma once
// A block of sampled sound: float samples, nominally in [-1, 1], interleaved
// by channel (mono: one value a frame; stereo: left, right).
#include <cstddef>
#include <vector>

namespace tools {

struct Sound {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;

    Sound() = default;
    Sound(int rate, int channelCount, std::size_t frames)
        : sampleRate(rate), channels(channelCount), samples(frames * channelCount, 0.0f) {}

    std::size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
    float Seconds() const { return static_cast<float>(Frames()) / static_cast<float>(sampleRate); }
};

// Frames in `seconds` at `rate`, rounded to the nearest frame.
inline std::size_t FramesFor(float seconds, int rate) {
    return static_cast<std::size_t>(seconds * static_cast<float>(rate) + 0.5f);
}

// Largest absolute sample.
float Peak(const Sound& s);
// Root mean square over all samples.
float Rms(const Sound& s);
// Scales so that the peak is `peak` (a silent sound stays silent).
void NormalizePeak(Sound& s, float peak);
// Multiplies every sample by `gain`.
void Scale(Sound& s, float gain);
// Linear fade of the first / last `seconds`.
void FadeIn(Sound& s, float seconds);
void FadeOut(Sound& s, float seconds);
// Drops the tail after the last sample louder than `threshold`, keeping a
// short fade so the cut is silent.
void TrimTail(Sound& s, float threshold = 0.0005f);
// Makes a mono sound loop seamlessly: the last `seconds` are cross-faded
// (equal power) into the start and then removed.
void MakeLoop(Sound& s, float seconds);
// Adds `src` (same channel count) into `dst` starting at frame `at`,
// growing `dst` when needed.
void MixInto(Sound& dst, const Sound& src, std::size_t at, float gain = 1.0f);

}  // namespace tools

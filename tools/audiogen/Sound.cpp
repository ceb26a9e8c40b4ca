/*
 * Measures and edits sampled sound in place, working on the interleaved sample vector. Level
 * changes go through Scale, while the fades, TrimTail and MakeLoop reshape the ends, and the last
 * two also shorten the vector. Lengths arrive in seconds and become whole frames through
 * FramesFor; a frame index is multiplied by the channel count to reach its samples.
 */
#include "audiogen/Sound.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace tools {

float Peak(const Sound& s) {
    float p = 0.0f;
    for (float v : s.samples) p = std::max(p, std::fabs(v));
    return p;
}

float Rms(const Sound& s) {
    if (s.samples.empty()) return 0.0f;
    double sum = 0.0;
    // Summed in double, since a float total would lose small squares over a long sound.
    for (float v : s.samples) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.samples.size())));
}

void NormalizePeak(Sound& s, float peak) {
    float p = Peak(s);
    if (p > 0.0f) Scale(s, peak / p);
}

void Scale(Sound& s, float gain) {
    for (float& v : s.samples) v *= gain;
}

void FadeIn(Sound& s, float seconds) {
    std::size_t n = std::min(FramesFor(seconds, s.sampleRate), s.Frames());
    for (std::size_t f = 0; f < n; ++f) {
        float g = static_cast<float>(f) / static_cast<float>(n);
        for (int c = 0; c < s.channels; ++c) s.samples[f * s.channels + c] *= g;
    }
}

void FadeOut(Sound& s, float seconds) {
    std::size_t frames = s.Frames();
    std::size_t n = std::min(FramesFor(seconds, s.sampleRate), frames);
    for (std::size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        // Counts back from the end, so the last frame gets gain 0: with n = 4 the closing gains
        // are 0.75, 0.5, 0.25, 0.
        std::size_t f = frames - 1 - i;
        for (int c = 0; c < s.channels; ++c) s.samples[f * s.channels + c] *= g;
    }
}

void TrimTail(Sound& s, float threshold) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        if (std::fabs(s.samples[i]) > threshold) last = i;
    }
    // last is a sample index, so dividing by the channels gives its frame. If nothing exceeds the
    // threshold, frame 0 and at most 10 ms after it remain.
    std::size_t keepFrames =
        std::min(s.Frames(), last / s.channels + 1 + FramesFor(0.01f, s.sampleRate));
    s.samples.resize(keepFrames * s.channels);
    FadeOut(s, 0.01f);
}

void MakeLoop(Sound& s, float seconds) {
    assert(s.channels == 1);
    std::size_t n = FramesFor(seconds, s.sampleRate);
    // With more than 2n frames, the head being written and the tail being read cannot overlap.
    assert(s.Frames() > 2 * n);
    std::size_t keep = s.Frames() - n;
    // The tail runs on past the loop point: laid over the head it fades out
    // while the head fades in, so the end meets the start with no step.
    for (std::size_t i = 0; i < n; ++i) {
        float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        float in = std::sin(t * 1.5707963f);
        float out = std::cos(t * 1.5707963f);
        s.samples[i] = s.samples[i] * in + s.samples[keep + i] * out;
    }
    s.samples.resize(keep);
}

void MixInto(Sound& dst, const Sound& src, std::size_t at, float gain) {
    assert(dst.channels == src.channels);
    std::size_t need = (at + src.Frames()) * dst.channels;
    if (dst.samples.size() < need) dst.samples.resize(need, 0.0f);
    std::size_t base = at * dst.channels;
    for (std::size_t i = 0; i < src.samples.size(); ++i)
        dst.samples[base + i] += src.samples[i] * gain;
}

}  // namespace tools

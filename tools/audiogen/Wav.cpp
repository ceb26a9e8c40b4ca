/*
 * Turns a Sound into the bytes of a WAV file in memory. EncodeWav16 appends the header fields in
 * file order and then the samples, through helpers that put the low byte first whatever the host's
 * byte order. Both size fields are worked out from the sample count beforehand, so nothing is
 * patched afterwards.
 */
#include "audiogen/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tools {
namespace {

void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(Bytes& b, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

Bytes EncodeWav16(const Sound& sound) {
    const auto channels = static_cast<std::uint16_t>(sound.channels);
    const auto rate = static_cast<std::uint32_t>(sound.sampleRate);
    const std::uint16_t blockAlign = channels * 2;
    const auto dataSize = static_cast<std::uint32_t>(sound.samples.size() * 2);

    Bytes b;
    b.reserve(44 + dataSize);
    PutTag(b, "RIFF");
    // Counts what follows this field: 4 for WAVE, 24 for the fmt chunk and 8 for the data chunk's
    // header make 36.
    Put32(b, 36 + dataSize);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);  // PCM format chunk size
    Put16(b, 1);   // PCM
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * blockAlign);
    Put16(b, blockAlign);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataSize);
    for (float v : sound.samples) {
        // NaN would pass through clamp, so non-finite samples become silence. Full scale maps to
        // 32767 either way; -32768 is never produced.
        float c = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) * 32767.0f : 0.0f;
        auto q = static_cast<std::int16_t>(std::lround(c));
        Put16(b, static_cast<std::uint16_t>(q));
    }
    return b;
}

}  // namespace tools

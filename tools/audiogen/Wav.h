#pragma once
// RIFF/WAVE writer: 16-bit signed PCM, little-endian, the canonical 44-byte
// header followed by the interleaved frames.
#include "audiogen/Sound.h"
#include "common/Asset.h"

namespace tools {

// Samples are clamped to [-1, 1] and rounded to the nearest step of 1/32767.
Bytes EncodeWav16(const Sound& sound);

}  // namespace tools

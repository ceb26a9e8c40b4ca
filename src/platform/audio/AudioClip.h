#pragma once
// A sound, looked up by resource path: "BackGroundAudio/Level1" finds
// resources/BackGroundAudio/Level1.wav (or .ogg) under a content root. A
// path with no file gives no clip (a null pointer) and no error: a missing
// sound is silence. Only the header is read here; decoding is the output
// backend's business.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Result.h"

namespace engine {

class AudioClip {
  public:
    // The resource path, relative to the content root without "resources/"
    // and the extension: the same name whichever form found it. Clips made
    // in code carry whatever name they are given.
    std::string path;
    std::filesystem::path file;  // empty for clips made in code
    // Seconds, from a WAV header; unknown for other formats or a header
    // that cannot be read (such a clip plays until it is stopped).
    float length = 0;
    bool lengthKnown = false;
    int sampleRate = 0;
    int channels = 0;

    // A clip made in code (tests, generated sounds); lengthSeconds < 0: unknown.
    static std::shared_ptr<AudioClip> Make(std::string path, float lengthSeconds);

    // Reads a sound file's header. Never fails for a readable file: a WAV
    // header that makes no sense is logged and leaves the length unknown.
    static Result<std::shared_ptr<AudioClip>> LoadFile(const std::filesystem::path& file);
};

struct WavHeader {
    int format = 0;  // 1 PCM, 3 float, 0xFFFE extensible
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;  // bytes per frame
    std::uint64_t dataBytes = 0;
    float Seconds() const;
};

// The fmt and data chunks of a RIFF/WAVE file (other chunks are skipped;
// a data size past the end of the file is cut to what is there).
Result<WavHeader> ReadWavHeader(const std::filesystem::path& file);

}  // namespace engine

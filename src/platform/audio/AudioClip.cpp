/*
 * Creates clips and fills in what can be known without decoding the sound. LoadFile names the clip
 * after its place under a content root; for a .wav it then has ReadWavHeader walk the chunks, and
 * Seconds turns the data size into a length. Other formats and refused headers still give a clip,
 * with its length unknown.
 */
#include "platform/audio/AudioClip.h"

#include <array>
#include <fstream>

#include "platform/assets/ContentRoots.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::uint32_t Le32(const unsigned char* p) {
    // Building the value from bytes works for any host byte order and alignment: 44 AC 00 00 (hex)
    // gives 44100.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// The name a clip is traced under must not depend on which form of the
// path the game asked for, so it is derived from where the file was found.
std::string ResourcePathOf(const fs::path& file) {
    if (Engine::HasInstance()) {
        for (const fs::path& root : Engine::Get().content().roots()) {
            fs::path rel = file.lexically_relative(root);
            // An empty result or a leading ".." means the file is not under this root.
            if (rel.empty() || *rel.begin() == "..") continue;
            rel.replace_extension();
            std::string s = rel.generic_string();
            // Erases the 10 characters of "resources/", so resources/BackGroundAudio/Level1.wav
            // ends up as BackGroundAudio/Level1.
            if (s.starts_with("resources/")) s.erase(0, 10);
            return s;
        }
    }
    return file.stem().string();
}

}  // namespace

float WavHeader::Seconds() const {
    if (sampleRate <= 0 || blockAlign <= 0) return 0;
    // The integer division drops an incomplete last frame. 176400 bytes at 4 bytes a frame are
    // 44100 frames, which is 1 second at 44100 Hz.
    return static_cast<float>(
        static_cast<double>(dataBytes / static_cast<std::uint64_t>(blockAlign)) / sampleRate);
}

Result<WavHeader> ReadWavHeader(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return MakeError("cannot read " + file.string());
    std::error_code ec;
    // On failure this returns the largest possible value, so the limit on dataBytes below then
    // leaves the header's size as it is.
    const std::uint64_t fileSize = fs::file_size(file, ec);
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
        std::string_view(reinterpret_cast<char*>(riff.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(riff.data()) + 8, 4) != "WAVE")
        return MakeError("not a RIFF/WAVE file");
    WavHeader h;
    bool haveFmt = false;
    // A real file has a handful of chunks; the bound stops a crafted one.
    for (int chunk = 0; chunk < 64; ++chunk) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), 8)) break;
        const std::string_view id(reinterpret_cast<char*>(head), 4);
        const std::uint32_t size = Le32(head + 4);
        const std::uint64_t start = static_cast<std::uint64_t>(in.tellg());
        if (id == "fmt ") {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16))
                return MakeError("short fmt chunk");
            h.format = Le16(fmt);
            h.channels = Le16(fmt + 2);
            h.sampleRate = static_cast<int>(Le32(fmt + 4));
            h.blockAlign = Le16(fmt + 12);
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) return MakeError("data chunk before the fmt chunk");
            // With the data starting at 44 in a 544-byte file, a stated size of 1000 is cut to
            // 500.
            h.dataBytes = std::min<std::uint64_t>(size, fileSize > start ? fileSize - start : 0);
            // A rate too large for int turns negative in the cast above and is refused here too.
            if (h.channels <= 0 || h.sampleRate <= 0 || h.blockAlign <= 0)
                return MakeError("bad fmt chunk");
            return h;
        }
        // Chunks are padded to an even length: one of 5 bytes starting at 20 puts the next header
        // at 26. Seeking from start also skips what is left of a fmt chunk longer than 16 bytes.
        in.seekg(static_cast<std::streamoff>(start + size + (size & 1)));
    }
    return MakeError("no data chunk");
}

std::shared_ptr<AudioClip> AudioClip::Make(std::string path, float lengthSeconds) {
    auto c = std::make_shared<AudioClip>();
    c->path = std::move(path);
    c->lengthKnown = lengthSeconds >= 0;
    c->length = c->lengthKnown ? lengthSeconds : 0;
    return c;
}

Result<std::shared_ptr<AudioClip>> AudioClip::LoadFile(const fs::path& file) {
    auto c = std::make_shared<AudioClip>();
    c->file = file;
    c->path = ResourcePathOf(file);
    if (file.extension() != ".wav") return c;
    auto h = ReadWavHeader(file);
    if (!h) {
        Log::Warn("sound '", c->path, "': ", h.error(), "; its length is unknown");
        return c;
    }
    c->channels = h->channels;
    c->sampleRate = h->sampleRate;
    c->length = h->Seconds();
    c->lengthKnown = true;
    return c;
}

namespace {
[[maybe_unused]] const bool kLoaderRegistered = Resources::RegisterLoader<AudioClip>(
    {".wav", ".ogg"}, true, [](const fs::path& f) { return AudioClip::LoadFile(f); });
}

}  // namespace engine

#pragma once
// The on-disk form of the settings: one self-checking text record.
//
//   holdout-settings version=1 entries=2 bytes=20 crc32=5d0b1c3e\n
//   GameCoin=150\n
//   Music=0\n
//
// - Line 1 is the header. `bytes` counts every byte after the header's '\n';
//   `crc32` is the CRC-32 (IEEE 802.3, the zlib one) of exactly those bytes,
//   8 lowercase hex digits; `entries` is the number of entry lines.
// - Each entry is `<key>=<value>\n`, in ascending byte order of the keys.
//   A key is any byte string (empty, '=', '\n', NUL and non-UTF-8 included):
//   bytes 0x20..0x7E other than '\\' and '=' are written as they are, every
//   other byte as `\xHH` (two hex digits). The value is a decimal int32.
//
// Decoding is strict: anything that is not exactly such a record (wrong magic,
// unknown version, size or checksum mismatch, a bad escape, a duplicate key, a
// value that is not a decimal integer or is outside int32) rejects the whole
// record. A record with a valid checksum but bad contents was not written by
// this code, so none of its entries is trusted.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SettingsRecord {
  public:
    using Values = std::map<std::string, int, std::less<>>;

    static constexpr int kVersion = 1;
    // Records larger than this are refused when read and never written, so a
    // huge file is rejected from its size alone, without reading it.
    static constexpr std::size_t kMaxBytes = 4u << 20;

    // The whole record (header and entries) for `values`.
    static std::string Encode(const Values& values);
    // Wraps an already-formatted entry block in a header with the given
    // version. Encode is Seal(entries of values, kVersion); tests use Seal to
    // build records whose checksum holds but whose contents are bad.
    static std::string Seal(std::string_view entries, int version = kVersion);
    // The values of a record, or nullopt with `*problem` set to a short phrase
    // that completes "settings.txt ..." (e.g. "fails its checksum").
    static std::optional<Values> Decode(std::string_view record, std::string* problem);

    static std::uint32_t Crc32(std::string_view bytes);
    // A key as it appears in a record (also used to show keys in warnings).
    static std::string EscapeKey(std::string_view key);
};

}  // namespace engine

/*
 * Converts the settings map to one checksummed text record and back. Encode escapes each key,
 * builds the entry block and lets Seal put a header with its count, size and CRC in front. Decode
 * works from the outside in: header, size, checksum, and only then the entries, stopping at the
 * first problem. The parsing helpers return false and fill in a phrase, and Decode makes sure they
 * have a string to write it to.
 */
#include "platform/store/SettingsRecord.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace engine {

namespace {

constexpr std::string_view kMagic = "holdout-settings";
// A header is short; looking for its end no further than this keeps a
// newline-free file of garbage from being scanned to the end.
constexpr std::size_t kMaxHeaderBytes = 128;

// Each entry is the effect of eight shifts on one byte value, so Crc32 can take a byte per step.
// For 128, seven shifts bring the set bit down to 1 and the eighth yields 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr auto kCrcTable = MakeCrcTable();

constexpr char kHex[] = "0123456789abcdef";

// Takes both cases although EscapeKey writes lowercase; -1 means not a hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// '=' must be escaped because ParseEntry splits at the first one, and '\\' because it starts an
// escape.
bool IsLiteralKeyByte(unsigned char c) {
    return c >= 0x20 && c <= 0x7E && c != '\\' && c != '=';
}

// Consumes `prefix` and an unsigned decimal or hex number up to the next
// space or the end of `text`.
template <typename T>
bool TakeField(std::string_view& text, std::string_view prefix, T& out, int base = 10) {
    // On failure `text` may already have lost its prefix, so a caller must give up rather than try
    // another field.
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    // find gives npos for the last field, and min turns that into the end of the text.
    const std::size_t end = std::min(text.find(' '), text.size());
    if (end == 0) return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + end, out, base);
    // The number must fill the whole field: "12x", a sign or a value too large for T fails.
    if (ec != std::errc() || ptr != text.data() + end) return false;
    text.remove_prefix(end);
    if (!text.empty()) text.remove_prefix(1);  // the separating space
    return true;
}

struct Header {
    unsigned long long entries = 0;
    unsigned long long bytes = 0;
    std::uint32_t crc = 0;
};

// Version is read before the other fields so that a record from a newer
// format is reported as such even if its header looks different.
bool ParseHeader(std::string_view line, Header& header, std::string* problem) {
    // The space is part of the match, so a longer word that merely begins with the magic is
    // refused.
    if (line.substr(0, kMagic.size() + 1) != std::string(kMagic) + " ") {
        *problem = "is not a settings record";
        return false;
    }
    line.remove_prefix(kMagic.size() + 1);
    unsigned long long version = 0;
    if (!TakeField(line, "version=", version)) {
        *problem = "has a malformed header";
        return false;
    }
    if (version != static_cast<unsigned long long>(SettingsRecord::kVersion)) {
        *problem = "has unknown version " + std::to_string(version);
        return false;
    }
    // After the first two fields exactly 14 characters must remain: 6 for "crc32=" and 8 for the
    // digits. An extra field makes the line too long and is refused here.
    const bool ok = TakeField(line, "entries=", header.entries) &&
                    TakeField(line, "bytes=", header.bytes) && line.size() == 14 &&
                    TakeField(line, "crc32=", header.crc, 16);
    if (!ok) *problem = "has a malformed header";
    return ok;
}

bool UnescapeKey(std::string_view text, std::string& key) {
    key.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            // An escape needs three more characters after the backslash: "\x3d" at the end of a
            // key fits, "\x3" does not.
            if (i + 3 >= text.size()) return false;
            if (text[i + 1] != 'x') return false;
            const int hi = HexDigit(text[i + 2]);
            const int lo = HexDigit(text[i + 3]);
            if (hi < 0 || lo < 0) return false;
            // For "\x3d" this is 3 * 16 + 13 = 61, the code of '='.
            key.push_back(static_cast<char>(hi * 16 + lo));
            // With the loop's own increment this moves past all four characters.
            i += 3;
        } else if (IsLiteralKeyByte(c)) {
            key.push_back(static_cast<char>(c));
        } else {
            return false;
        }
    }
    return true;
}

// One `key=value` line (without its '\n').
bool ParseEntry(std::string_view line, std::string& key, int& value, std::string* problem) {
    // A second '=' lands in the value and makes it fail as a non-integer.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        *problem = "has a malformed entry";
        return false;
    }
    if (!UnescapeKey(line.substr(0, eq), key)) {
        *problem = "has a badly escaped key";
        return false;
    }
    const std::string_view text = line.substr(eq + 1);
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads all the digits even on overflow, so 2147483648 is reported as out of range,
    // while the same digits followed by a letter count as not an integer.
    if (ec == std::errc::result_out_of_range && ptr == text.data() + text.size()) {
        *problem = "has a value outside the int32 range";
        return false;
    }
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
        *problem = "has a value that is not an integer";
        return false;
    }
    return true;
}

bool ParseEntries(std::string_view entries, unsigned long long expected,
                  SettingsRecord::Values& values, std::string* problem) {
    std::string key;
    unsigned long long line = 1;  // the header is line 1
    while (!entries.empty()) {
        ++line;
        const std::size_t nl = entries.find('\n');
        if (nl == std::string_view::npos) {
            *problem = "has an unterminated entry on line " + std::to_string(line);
            return false;
        }
        int value = 0;
        if (!ParseEntry(entries.substr(0, nl), key, value, problem)) {
            *problem += " on line " + std::to_string(line);
            return false;
        }
        // Keys are compared after unescaping, so "A" and "\x41" count as duplicates.
        if (!values.emplace(key, value).second) {
            *problem = "has a duplicate key on line " + std::to_string(line);
            return false;
        }
        entries.remove_prefix(nl + 1);
    }
    // Duplicates have been refused by now, so the map's size equals the number of entry lines
    // read.
    if (values.size() != expected) {
        *problem = "has " + std::to_string(values.size()) + " entries where its header says " +
                   std::to_string(expected);
        return false;
    }
    return true;
}

}  // namespace

std::uint32_t SettingsRecord::Crc32(std::string_view bytes) {
    // Starting from all ones makes leading zero bytes count. With the final inversion, empty input
    // gives 0.
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes)
        c = kCrcTable[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string SettingsRecord::EscapeKey(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (const char ch : key) {
        // Without the cast a byte from 0x80 up could be negative and index outside kHex. "a=b"
        // comes out as "a\x3db".
        const auto c = static_cast<unsigned char>(ch);
        if (IsLiteralKeyByte(c)) {
            out.push_back(ch);
        } else {
            out += "\\x";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

std::string SettingsRecord::Seal(std::string_view entries, int version) {
    std::size_t count = 0;
    // Counts newlines without checking the entries, so text after the last '\n' adds to the size
    // but not to the count.
    for (const char ch : entries) count += ch == '\n' ? 1 : 0;
    // Eight digits and a zero terminator, since it is appended below as a C string.
    std::array<char, 9> crc{};
    const std::uint32_t sum = Crc32(entries);
    // Takes the top four bits first, shifting by 28 down to 0. Leading zeros stay, so 0x2f becomes
    // "0000002f", the fixed width ParseHeader expects.
    for (int i = 0; i < 8; ++i) crc[i] = kHex[(sum >> (28 - 4 * i)) & 0xFu];
    std::string out = std::string(kMagic) + " version=" + std::to_string(version) +
                      " entries=" + std::to_string(count) +
                      " bytes=" + std::to_string(entries.size()) + " crc32=" + crc.data() + "\n";
    out += entries;
    return out;
}

std::string SettingsRecord::Encode(const Values& values) {
    std::string entries;
    // The map iterates in key order, so equal maps give identical records.
    for (const auto& [key, value] : values) {
        entries += EscapeKey(key);
        entries += '=';
        entries += std::to_string(value);
        entries += '\n';
    }
    return Seal(entries);
}

std::optional<SettingsRecord::Values> SettingsRecord::Decode(std::string_view record,
                                                             std::string* problem) {
    std::string scratch;
    if (problem == nullptr) problem = &scratch;
    if (record.empty()) {
        *problem = "is empty";
        return std::nullopt;
    }
    const std::size_t nl = record.substr(0, kMaxHeaderBytes).find('\n');
    Header header;
    // Without a newline the first 128 bytes are still parsed, so a foreign file is reported as not
    // a settings record rather than as truncated.
    if (!ParseHeader(record.substr(0, nl == std::string_view::npos ? kMaxHeaderBytes : nl), header,
                     problem)) {
        return std::nullopt;
    }
    if (nl == std::string_view::npos) {
        *problem = "is truncated inside its header";
        return std::nullopt;
    }
    const std::string_view entries = record.substr(nl + 1);
    // Size is compared before the checksum, so a cut-off file gets a message saying how much is
    // left.
    if (entries.size() < header.bytes) {
        *problem = "is truncated (" + std::to_string(entries.size()) + " of " +
                   std::to_string(header.bytes) + " bytes)";
        return std::nullopt;
    }
    if (entries.size() > header.bytes) {
        *problem = "has " + std::to_string(entries.size() - header.bytes) +
                   " unexpected bytes after its entries";
        return std::nullopt;
    }
    if (Crc32(entries) != header.crc) {
        *problem = "fails its checksum";
        return std::nullopt;
    }
    Values values;
    // A failure here may leave some entries in `values`; they are dropped with it and the caller
    // gets nullopt.
    if (!ParseEntries(entries, header.entries, values, problem)) return std::nullopt;
    return values;
}

}  // namespace engine

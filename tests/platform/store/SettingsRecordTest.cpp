/*
 * Checks the text form of a settings record on strings alone, with no file involved. Encode writes
 * a header line and the sorted entries, Seal puts a header on a body taken as it stands, and
 * Decode has to give the values back or name the problem through its second argument.
 */
#include "platform/store/SettingsRecord.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace engine {
namespace {

using namespace std::string_literals;

TEST(SettingsRecord, ChecksumIsTheStandardCrc32) {
    // The published check value of CRC-32/ISO-HDLC, the one zlib computes.
    EXPECT_EQ(SettingsRecord::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(SettingsRecord::Crc32(""), 0u);
}

TEST(SettingsRecord, EncodesAReadableHeaderAndSortedEntries) {
    const std::string record = SettingsRecord::Encode({{"Music", 0}, {"GameCoin", -150}});
    // The header's bytes field counts the entries alone: 14 for the GameCoin line and 8 for the
    // Music line, newlines included, make 22.
    const std::string entries = "GameCoin=-150\nMusic=0\n";
    // Eight hex digits and the terminating NUL.
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", SettingsRecord::Crc32(entries));
    EXPECT_EQ(record,
              "holdout-settings version=1 entries=2 bytes=22 crc32="s + crc + "\n" + entries);
}

TEST(SettingsRecord, EscapesEveryByteThatCouldBreakALine) {
    EXPECT_EQ(SettingsRecord::EscapeKey("a b"), "a b");
    EXPECT_EQ(SettingsRecord::EscapeKey("k=v"), "k\\x3dv");
    EXPECT_EQ(SettingsRecord::EscapeKey("back\\slash"), "back\\x5cslash");
    EXPECT_EQ(SettingsRecord::EscapeKey("line\nfeed\r"), "line\\x0afeed\\x0d");
    EXPECT_EQ(SettingsRecord::EscapeKey("nul\0"s), "nul\\x00");
    EXPECT_EQ(SettingsRecord::EscapeKey("\xff\x7f"), "\\xff\\x7f");
}

TEST(SettingsRecord, RoundTripsAnyKeyAndTheWholeIntRange) {
    // The key \x41 must come back as those four characters and not as "A", which holds because the
    // backslash is itself escaped.
    SettingsRecord::Values values = {
        {"", 1},          {"=", 2},          {"a=b=c", 3},     {"\\x41", 4},
        {"new\nline", 5}, {"nul\0byte"s, 6}, {"\xff\xfe", 7},  {"\xc3\xbcml\xc3\xa4ut", 8},
        {" spaced ", 9},  {"min", INT_MIN},  {"max", INT_MAX}, {std::string(5000, 'k'), -1},
    };
    std::string problem;
    const auto decoded = SettingsRecord::Decode(SettingsRecord::Encode(values), &problem);
    ASSERT_TRUE(decoded.has_value()) << problem;
    EXPECT_EQ(*decoded, values);
}

TEST(SettingsRecord, AcceptsEscapesWithEitherCaseOfHexDigits) {
    // EscapeKey writes lower-case digits, so the upper-case form has to be supplied by hand
    // through Seal.
    const std::string record = SettingsRecord::Seal("A\\x3D\\x3d=7\n");
    std::string problem;
    const auto decoded = SettingsRecord::Decode(record, &problem);
    ASSERT_TRUE(decoded.has_value()) << problem;
    EXPECT_EQ(decoded->at("A=="), 7);
}

TEST(SettingsRecord, RejectsAnEntryCountThatDisagreesWithTheHeader) {
    std::string record = SettingsRecord::Encode({{"A", 1}, {"B", 2}});
    // The replacement has the same length and the checksum covers just the entries, so the count
    // is the one thing left to disagree.
    record.replace(record.find("entries=2"), 9, "entries=3");
    std::string problem;
    EXPECT_FALSE(SettingsRecord::Decode(record, &problem).has_value());
    EXPECT_EQ(problem, "has 2 entries where its header says 3");
}

}  // namespace
}  // namespace engine

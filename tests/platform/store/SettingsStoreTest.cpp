/*
 * Drives the settings store through real files in a temporary folder, within one process. The
 * tests put files in place or write values, open the store, then compare its values, its warnings
 * and the files left behind. They rely on settings.txt holding the latest record, settings.prev
 * the one before it, and a name ending in .damaged-N keeping what could not be read. A store is
 * closed before its folder is opened again, so what the second one knows has come from disk.
 */
#include "platform/store/SettingsStore.h"

#include "platform/store/SettingsRecord.h"
#include "platform/store/StoreTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {
namespace {

using namespace std::string_literals;
using store_test::FileMode;
using store_test::ReadFile;
using store_test::TempFolder;
using store_test::WriteFile;
using Values = SettingsRecord::Values;
namespace fs = std::filesystem;

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Opens a store that is expected to open without complaint.
std::unique_ptr<SettingsStore> OpenClean(const fs::path& folder) {
    std::vector<std::string> warnings;
    std::string error;
    auto store = SettingsStore::Open(folder, warnings, &error);
    // The fatal ASSERT macros need a function returning void, so a failed open is recorded here
    // and the null pointer still goes to the caller.
    EXPECT_NE(store, nullptr) << error;
    EXPECT_TRUE(warnings.empty()) << Joined(warnings);
    return store;
}

// Decodes the file directly instead of asking a store, so a test can tell what was saved from what
// is merely held in memory. A record that does not decode fails the test but yields empty values,
// which lets the later comparisons still report.
Values OnDisk(const fs::path& file) {
    std::string problem;
    auto values = SettingsRecord::Decode(ReadFile(file), &problem);
    EXPECT_TRUE(values.has_value()) << file << " " << problem;
    return values.value_or(Values{});
}

// ---------------------------------------------------------------------------
// Values across runs

TEST(SettingsStore, StartsEmptyAndWritesNothingOnAFirstRun) {
    TempFolder tmp;
    // The folder does not exist yet: opening creates it, and it must still be empty at the end
    // because reading defaults writes nothing.
    auto store = OpenClean(tmp / "data");
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->All().empty());
    EXPECT_FALSE(store->HasKey("GameLevel"));
    EXPECT_EQ(store->GetInt("GameLevel", 1), 1);
    EXPECT_EQ(store->folder(), tmp / "data");
    EXPECT_TRUE(fs::is_empty(tmp / "data"));
}

TEST(SettingsStore, KeepsValuesAcrossReopening) {
    TempFolder tmp;
    {
        auto store = OpenClean(tmp.path());
        EXPECT_TRUE(store->SetInt("GameCoin", 150));
        EXPECT_TRUE(store->SetInt("Music", 1));
        // Setting a key a second time replaces its value, so 155 and not 150 is expected after
        // reopening.
        EXPECT_TRUE(store->SetInt("GameCoin", 155));
        EXPECT_TRUE(store->SetInt("lowest", INT_MIN));
        EXPECT_TRUE(store->SetInt("highest", INT_MAX));
        EXPECT_EQ(store->GetInt("GameCoin", 0), 155);
    }
    auto store = OpenClean(tmp.path());
    EXPECT_EQ(store->All(),
              (Values{{"GameCoin", 155}, {"Music", 1}, {"lowest", INT_MIN}, {"highest", INT_MAX}}));
    EXPECT_TRUE(store->HasKey("Music"));
    EXPECT_EQ(store->GetInt("Music", 0), 1);
}

TEST(SettingsStore, KeepsAnyKeyAcrossReopening) {
    const std::vector<std::string> keys = {
        "",
        "=",
        "a=b=c",
        "back\\slash",
        "\\x41",
        "new\nline",
        "cr\r",
        "nul\0b"s,
        "\xff\xfe\x80",
        "\xc3\xa9t\xc3\xa9",
        " spaced ",
        "tab\t",
        std::string(3000, 'k'),
    };
    TempFolder tmp;
    Values expected;
    {
        auto store = OpenClean(tmp.path());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Gives each key its own value, counting up from -5 through zero, so that two keys
            // mixed up on disk would show in the comparison.
            ASSERT_TRUE(store->SetInt(keys[i], static_cast<int>(i) - 5));
            expected[keys[i]] = static_cast<int>(i) - 5;
        }
    }
    auto store = OpenClean(tmp.path());
    EXPECT_EQ(store->All(), expected);
    // Keys with control bytes or broken UTF-8 are escaped to keep a failure message readable.
    for (const auto& key : keys) EXPECT_TRUE(store->HasKey(key)) << SettingsRecord::EscapeKey(key);
}

TEST(SettingsStore, KeepsTheRecordBeforeTheLastWriteAsTheFallback) {
    TempFolder tmp;
    {
        auto store = OpenClean(tmp.path());
        ASSERT_TRUE(store->SetInt("GameCoin", 1));
        ASSERT_TRUE(store->SetInt("GameLevel", 2));
    }
    // The second write moved the one-entry record to settings.prev, so the fallback lacks
    // GameLevel altogether.
    EXPECT_EQ(OnDisk(tmp / "settings.txt"), (Values{{"GameCoin", 1}, {"GameLevel", 2}}));
    EXPECT_EQ(OnDisk(tmp / "settings.prev"), (Values{{"GameCoin", 1}}));

    // With the current record unreadable, the store has to go back exactly one write: GameCoin
    // survives and GameLevel is lost.
    WriteFile(tmp / "settings.txt", "scribbled over");
    std::vector<std::string> warnings;
    auto store = SettingsStore::Open(tmp.path(), warnings);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(warnings.size(), 1u) << Joined(warnings);
    EXPECT_EQ(store->All(), (Values{{"GameCoin", 1}}));
}

TEST(SettingsStore, CallsOnWriteOnceTheValueIsOnDisk) {
    TempFolder tmp;
    auto store = OpenClean(tmp.path());
    std::vector<std::pair<std::string, int>> calls;
    store->onWrite = [&](std::string_view key, int value) {
        calls.emplace_back(key, value);
        // Reading the file inside the callback proves the order: the new record must already be in
        // place when onWrite runs, not just by the time SetInt returns.
        EXPECT_EQ(OnDisk(tmp / "settings.txt").at(std::string(key)), value);
    };
    ASSERT_TRUE(store->SetInt("Sound", 1));
    ASSERT_TRUE(store->SetInt("Sound", 0));
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{{"Sound", 1}, {"Sound", 0}}));
}

// ---------------------------------------------------------------------------
// Damaged records

std::string AValidRecord() {
    // Keys are encoded in sorted order, which puts Music last; WithLastValueChanged depends on
    // that and on its value being a single digit.
    return SettingsRecord::Encode({{"GameCoin", 1234}, {"GameLevel", 5}, {"Music", 1}});
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFFu);
    return bytes;
}

void WriteHugeGarbage(const fs::path& file) {
    // One chunk of 1 MiB written 50 times makes 52428800 bytes, the number the HugeGarbage row
    // expects in its warning. Change the two together.
    const std::string chunk = RandomBytes(1u << 20, 7);
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 50; ++i)
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    ASSERT_TRUE(out.good());
}

// Leaves the header and the length as they were, so the checksum is what catches the change.
std::string WithLastValueChanged() {
    std::string record = AValidRecord();
    record[record.size() - 2] = '0';  // "Music=1\n" becomes "Music=0\n"
    return record;
}

// One way to spoil settings.txt. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct DamageCase {
    const char* name;
    // Receives the full path of settings.txt, which does not exist yet, and creates something
    // unusable there.
    std::function<void(const fs::path& record)> make;
    const char* problem;  // a phrase of the warning
};

// The returned function owns its copy of the bytes, so the table can be built from temporaries and
// the file written later, once the test has its folder.
std::function<void(const fs::path&)> Bytes(std::string bytes) {
    return [bytes = std::move(bytes)](const fs::path& file) { WriteFile(file, bytes); };
}

const DamageCase kDamageCases[] = {
    {"Empty", Bytes(""), "is empty"},
    {"Truncated", Bytes(AValidRecord().substr(0, AValidRecord().size() * 2 / 3)), "is truncated"},
    {"TruncatedInTheHeader", Bytes(AValidRecord().substr(0, 30)), "has a malformed header"},
    {"ZeroFilled", Bytes(std::string(4096, '\0')), "is not a settings record"},
    {"RandomBytes", Bytes(RandomBytes(4096, 1)), "is not a settings record"},
    {"HugeGarbage", WriteHugeGarbage, "is too large (52428800 bytes)"},
    {"BadChecksum", Bytes(WithLastValueChanged()), "fails its checksum"},
    {"TrailingBytes", Bytes(AValidRecord() + "Sound=0\n"), "has 8 unexpected bytes"},
    {"UnknownVersion", Bytes(SettingsRecord::Seal("GameCoin=5\n", 2)), "has unknown version 2"},
    {"SomeOtherFormat", Bytes(R"({"GameCoin": 5})"), "is not a settings record"},
    {"WordValue", Bytes(SettingsRecord::Seal("GameCoin=true\n")), "not an integer on line 2"},
    {"FractionValue", Bytes(SettingsRecord::Seal("GameCoin=1.5\n")), "not an integer"},
    {"QuotedValue", Bytes(SettingsRecord::Seal("GameCoin=\"5\"\n")), "not an integer"},
    {"EmptyValue", Bytes(SettingsRecord::Seal("GameCoin=\n")), "not an integer"},
    {"PlusSign", Bytes(SettingsRecord::Seal("GameCoin=+5\n")), "not an integer"},
    {"AboveInt32", Bytes(SettingsRecord::Seal("A=1\nGameCoin=2147483648\n")),
     "outside the int32 range on line 3"},
    {"BelowInt32", Bytes(SettingsRecord::Seal("GameCoin=-2147483649\n")), "outside the int32"},
    {"FarOutOfRange", Bytes(SettingsRecord::Seal("GameCoin=-99999999999999999999999\n")),
     "outside the int32"},
    {"DuplicateKey", Bytes(SettingsRecord::Seal("A=1\nA=2\n")), "duplicate key on line 3"},
    {"BadEscape", Bytes(SettingsRecord::Seal("A\\q=1\n")), "badly escaped key"},
    {"RawTabInKey", Bytes(SettingsRecord::Seal("A\tB=1\n")), "badly escaped key"},
    {"NoSeparator", Bytes(SettingsRecord::Seal("GameCoin\n")), "malformed entry"},
    {"UnterminatedEntry", Bytes(SettingsRecord::Seal("GameCoin=5")), "unterminated entry"},
    {"AFolderInItsPlace", [](const fs::path& f) { fs::create_directory(f); },
     "is not a regular file"},
    {"AFifoInItsPlace", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
     "is not a regular file"},
};

// The bool says whether a valid settings.prev lies beside the damaged record, so each kind of
// damage is tried with and without a fallback.
class DamagedRecord : public ::testing::TestWithParam<std::tuple<DamageCase, bool>> {};

TEST_P(DamagedRecord, IsSetAsideWithOneWarningAndTheStoreRecovers) {
    const auto& [damage, withPrevious] = GetParam();
    // Leaves room for the 50 MiB of HugeGarbage. TempFolder uses /dev/shm only if more than four
    // times the request is free, here 256 MiB.
    TempFolder tmp(64u << 20);
    const Values previous = {{"GameCoin", 40}, {"Level_Star_1", 3}};
    if (withPrevious) WriteFile(tmp / "settings.prev", SettingsRecord::Encode(previous));
    damage.make(tmp / "settings.txt");
    // Type and size are taken before Open, which moves the record to another name. A folder or a
    // FIFO has no file size to compare, so the size stays 0 for them and is not checked later.
    const bool regular = fs::is_regular_file(tmp / "settings.txt");
    const auto size = regular ? fs::file_size(tmp / "settings.txt") : 0;

    std::vector<std::string> warnings;
    auto store = SettingsStore::Open(tmp.path(), warnings);
    ASSERT_NE(store, nullptr);
    // A single line has to tell the whole story: which file, what is wrong with it, where it went
    // and what is used instead.
    ASSERT_EQ(warnings.size(), 1u) << Joined(warnings);
    const std::string& warning = warnings.front();
    EXPECT_TRUE(Contains(warning, (tmp / "settings.txt").string())) << warning;
    EXPECT_TRUE(Contains(warning, damage.problem)) << warning;
    EXPECT_TRUE(Contains(warning, "set aside as settings.txt.damaged-1")) << warning;
    EXPECT_TRUE(
        Contains(warning, withPrevious ? "using the previous copy" : "starting from defaults"))
        << warning;
    EXPECT_EQ(store->All(), withPrevious ? previous : Values{});

    const fs::path setAside = tmp / "settings.txt.damaged-1";
    // Looks at the directory entry itself, so the folder and the FIFO count as kept just as a
    // regular file does.
    ASSERT_TRUE(fs::exists(fs::symlink_status(setAside)));
    if (regular) {
        EXPECT_EQ(fs::file_size(setAside), size);
    }

    // The recovered state was written back, so the next start is clean.
    store.reset();
    // The reset comes first because a plain assignment would open the new store before destroying
    // the old one.
    store = OpenClean(tmp.path());
    EXPECT_EQ(store->All(), withPrevious ? previous : Values{});
    EXPECT_TRUE(store->SetInt("GameCoin", 7));
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedRecord,
                         ::testing::Combine(::testing::ValuesIn(kDamageCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<DamagedRecord::ParamType>& param) {
                             // Builds names such as Empty_StartsFromDefaults; the suffix keeps the
                             // two runs of a row apart, as GoogleTest requires unique names.
                             return std::string(std::get<0>(param.param).name) +
                                    (std::get<1>(param.param) ? "_FallsBackToThePreviousCopy"
                                                              : "_StartsFromDefaults");
                         });

TEST(SettingsStore, UsesThePreviousCopyWhenTheRecordIsMissing) {
    TempFolder tmp;
    // A lone settings.prev shows that this is not a first run, so the missing record is worth a
    // warning, unlike in an empty folder.
    WriteFile(tmp / "settings.prev", SettingsRecord::Encode({{"GameLevel", 4}}));
    std::vector<std::string> warnings;
    auto store = SettingsStore::Open(tmp.path(), warnings);
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(warnings.size(), 1u) << Joined(warnings);
    EXPECT_TRUE(Contains(warnings[0], "settings.txt is missing; using the previous copy"))
        << warnings[0];
    EXPECT_EQ(store->GetInt("GameLevel", 1), 4);
    store.reset();
    // Opening cleanly here shows that the recovered values were written to settings.txt again;
    // otherwise the same warning would come back.
    EXPECT_EQ(OpenClean(tmp.path())->GetInt("GameLevel", 1), 4);
}

TEST(SettingsStore, ReportsEachDamagedCopyOnItsOwnLine) {
    TempFolder tmp;
    WriteFile(tmp / "settings.txt", "");
    WriteFile(tmp / "settings.prev", std::string(100, '\0'));
    std::vector<std::string> warnings;
    auto store = SettingsStore::Open(tmp.path(), warnings);
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(warnings.size(), 2u) << Joined(warnings);
    EXPECT_TRUE(Contains(warnings[0], "settings.txt is empty; set aside as settings.txt.damaged-1"))
        << warnings[0];
    // With both copies unusable, the line about the second one also carries the outcome, since no
    // further fallback is left.
    EXPECT_TRUE(Contains(warnings[1],
                         "settings.prev is not a settings record; set aside as "
                         "settings.prev.damaged-1; starting from defaults"))
        << warnings[1];
    EXPECT_TRUE(store->All().empty());
    // The damaged copy is renamed with its content intact, still 100 bytes.
    EXPECT_EQ(fs::file_size(tmp / "settings.prev.damaged-1"), 100u);
}

TEST(SettingsStore, NeverOverwritesAnEarlierSetAsideFile) {
    TempFolder tmp;
    // The first number is taken, so the newly damaged record must go to damaged-2 and leave both
    // contents readable.
    WriteFile(tmp / "settings.txt.damaged-1", "first");
    WriteFile(tmp / "settings.txt", "second");
    std::vector<std::string> warnings;
    ASSERT_NE(SettingsStore::Open(tmp.path(), warnings), nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Contains(warnings[0], "set aside as settings.txt.damaged-2")) << warnings[0];
    EXPECT_EQ(ReadFile(tmp / "settings.txt.damaged-1"), "first");
    EXPECT_EQ(ReadFile(tmp / "settings.txt.damaged-2"), "second");
}

TEST(SettingsStore, RemovesUnfinishedWritesWithoutComplaint) {
    TempFolder tmp;
    WriteFile(tmp / "settings.txt", AValidRecord());
    WriteFile(tmp / "settings.tmp", AValidRecord().substr(0, 40));
    // A hard link is a second name for the same file, so clearing away settings.prev.tmp must
    // remove just that name; the GameCoin check confirms that settings.txt still has its data.
    ASSERT_EQ(::link((tmp / "settings.txt").c_str(), (tmp / "settings.prev.tmp").c_str()), 0);
    auto store = OpenClean(tmp.path());
    EXPECT_EQ(store->GetInt("GameCoin", 0), 1234);
    EXPECT_FALSE(fs::exists(tmp / "settings.tmp"));
    EXPECT_FALSE(fs::exists(tmp / "settings.prev.tmp"));
}

// ---------------------------------------------------------------------------
// Failures

TEST(SettingsStore, KeepsValuesInMemoryAndWarnsOncePerRunOfFailedWrites) {
    TempFolder tmp;
    auto store = OpenClean(tmp.path());
    std::vector<std::string> warnings;
    std::vector<std::pair<std::string, int>> writes;
    // The callbacks are set after opening, so the two lists collect only what SetInt reports, not
    // anything found while opening.
    store->onWarning = [&](const std::string& line) { warnings.push_back(line); };
    store->onWrite = [&](std::string_view key, int value) { writes.emplace_back(key, value); };
    ASSERT_TRUE(store->SetInt("GameCoin", 10));

    // A folder where the temporary file has to go makes every write fail.
    fs::create_directory(tmp / "settings.tmp");
    EXPECT_FALSE(store->SetInt("GameCoin", 20));
    EXPECT_FALSE(store->SetInt("Music", 1));
    // Two writes failed in a row but form one run of failures, hence one warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Contains(warnings[0], "could not save settings")) << warnings[0];
    EXPECT_TRUE(Contains(warnings[0], "settings.tmp")) << warnings[0];
    // SetInt returned false, yet the new values must be visible to the running program.
    EXPECT_EQ(store->GetInt("GameCoin", 0), 20);
    EXPECT_EQ(store->GetInt("Music", 0), 1);
    // The one call is from the write of 10; failed writes must not reach onWrite.
    EXPECT_EQ(writes.size(), 1u);
    // The failed attempts leave the last good record untouched.
    EXPECT_EQ(OnDisk(tmp / "settings.txt"), (Values{{"GameCoin", 10}}));

    // The next write that works saves everything kept in memory.
    fs::remove(tmp / "settings.tmp");
    EXPECT_TRUE(store->SetInt("Sound", 1));
    EXPECT_EQ(writes.back(), (std::pair<std::string, int>{"Sound", 1}));
    // Setting Sound alone also saves GameCoin and Music, because a write stores the complete set
    // of values and not just the changed key.
    EXPECT_EQ(OnDisk(tmp / "settings.txt"), (Values{{"GameCoin", 20}, {"Music", 1}, {"Sound", 1}}));

    // A later failure is a new problem and is reported again.
    fs::create_directory(tmp / "settings.tmp");
    EXPECT_FALSE(store->SetInt("Sound", 0));
    // The successful write in between ended the first run of failures, which is why this one is
    // reported too.
    EXPECT_EQ(warnings.size(), 2u);
}

TEST(SettingsStore, FailsToOpenOnlyWhenTheFolderCannotBeUsed) {
    TempFolder tmp;
    WriteFile(tmp / "file", "x");
    // A regular file, a path below a regular file and an empty path: in none of these can a folder
    // be opened or created.
    for (const fs::path& folder : {tmp / "file", tmp / "file" / "sub", fs::path()}) {
        SCOPED_TRACE(folder.string());
        std::vector<std::string> warnings;
        std::string error;
        EXPECT_EQ(SettingsStore::Open(folder, warnings, &error), nullptr);
        EXPECT_TRUE(Contains(error, "settings store: ")) << error;
        // Failure to open is told through the null result and the error text; warnings are kept
        // for stores that do open.
        EXPECT_TRUE(warnings.empty());
        // The error argument may be left out, and failing must then still return null.
        EXPECT_EQ(SettingsStore::Open(folder, warnings), nullptr);
    }
}

TEST(SettingsStore, FailsToOpenAFolderItCannotWrite) {
    // Root passes permission checks whatever the mode bits say, so the folder would open and the
    // test would fail for no reason.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    TempFolder tmp;
    fs::create_directory(tmp / "locked");
    // Mode 0500 lets the folder be listed but not written. It stays empty, so TempFolder can still
    // remove it through its writable parent.
    fs::permissions(tmp / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    std::vector<std::string> warnings;
    std::string error;
    EXPECT_EQ(SettingsStore::Open(tmp / "locked", warnings, &error), nullptr);
    EXPECT_TRUE(Contains(error, "cannot be read and written")) << error;
}

// ---------------------------------------------------------------------------
// Permissions

TEST(SettingsStore, CreatesOwnerOnlyFoldersAndFilesWhateverTheUmask) {
    TempFolder tmp;
    // The last mask also strips the owner's write bit: 0700 would become 0500 and 0600 would
    // become 0400. Passing a mode at creation is therefore not enough to get the expected
    // permissions.
    for (const mode_t mask : {0000, 0022, 0077, 0277}) {
        // The number is printed in decimal, so octal 0277 appears as 191 here and in the folder
        // name.
        SCOPED_TRACE("umask " + std::to_string(mask));
        // The umask belongs to the whole process, so it is put back before the modes are checked.
        // The checks in between are non-fatal, as an early return would leave the mask set for
        // later tests.
        const mode_t old = ::umask(mask);
        const fs::path top = tmp / ("umask" + std::to_string(mask));
        {
            auto store = OpenClean(top / "a" / "b");
            EXPECT_TRUE(store->SetInt("GameCoin", 1));
            // The second write is what brings settings.prev into being, so that its mode can be
            // checked as well.
            EXPECT_TRUE(store->SetInt("GameCoin", 2));
        }
        ::umask(old);
        // Parent folders that Open had to create get the same mode as the innermost one.
        EXPECT_EQ(FileMode(top), 0700u);
        EXPECT_EQ(FileMode(top / "a"), 0700u);
        EXPECT_EQ(FileMode(top / "a" / "b"), 0700u);
        EXPECT_EQ(FileMode(top / "a" / "b" / "settings.txt"), 0600u);
        EXPECT_EQ(FileMode(top / "a" / "b" / "settings.prev"), 0600u);
    }
}

TEST(SettingsStore, NarrowsAWorldReadableRecordButLeavesAnExistingFolderAlone) {
    TempFolder tmp;
    fs::create_directory(tmp / "chosen");
    ::chmod((tmp / "chosen").c_str(), 0755);
    WriteFile(tmp / "chosen" / "settings.txt", AValidRecord());
    ::chmod((tmp / "chosen" / "settings.txt").c_str(), 0644);
    auto store = OpenClean(tmp / "chosen");
    // Opening alone narrows the file, before anything is written. The folder was there already, so
    // its wider mode is left as its owner chose.
    EXPECT_EQ(FileMode(tmp / "chosen" / "settings.txt"), 0600u);
    EXPECT_EQ(FileMode(tmp / "chosen"), 0755u);
    EXPECT_TRUE(store->SetInt("GameCoin", 1));
    // The old record must not become readable by others again when a write turns it into the
    // fallback.
    EXPECT_EQ(FileMode(tmp / "chosen" / "settings.prev"), 0600u);
}

}  // namespace
}  // namespace engine

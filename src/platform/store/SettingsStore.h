#pragma once
// The settings store: 32-bit integers under string keys, kept on disk in one
// folder across runs of the program.
//
// Files in the folder (the record format is in SettingsRecord.h):
//   settings.txt                the record: every stored key and value
//   settings.prev               the record as it was before the last write
//   settings.tmp                a record being written (exists only mid-write)
//   settings.prev.tmp           a link made while rotating settings.prev
//                               (exists only mid-write)
//   settings.txt.damaged-<n>,   a record that could not be read, set aside
//   settings.prev.damaged-<n>   for inspection; n is the lowest free number
//                               from 1. Never deleted by the store.
//
// Writing. Every SetInt writes the whole record: settings.tmp is created
// (mode 0600), written and fsynced; the current settings.txt is hard-linked
// to settings.prev (via settings.prev.tmp and a rename, so settings.prev is
// always whole); settings.tmp is renamed over settings.txt; the folder is
// fsynced. A process killed at any point leaves settings.txt holding either
// the record before the write or the one after it. On a filesystem without
// hard links settings.txt is renamed to settings.prev instead, and a kill
// between the two renames leaves only settings.prev, which Open then uses.
//
// Opening. Leftover temporary files are removed without comment (they are
// unfinished writes). settings.txt is read; if it is good it is used and
// settings.prev is not looked at. Otherwise it is set aside and
// settings.prev is tried, then defaults (no keys). Every file that could not
// be used adds one line to the warnings. After any such recovery the chosen
// state is written back as a fresh settings.txt, so the problem is reported
// once, not on every start. A missing settings.txt with no settings.prev is a
// first run: no keys, no warning, nothing written until the first SetInt.
//
// Damage covers anything but a valid record: a file that is empty, truncated,
// zero-filled, random, larger than SettingsRecord::kMaxBytes (rejected from
// its size, unread), of an unknown version, failing its checksum, with a
// value that is not a decimal int32 (a float, a word, a number out of range),
// a duplicate key, or not a regular file at all (a folder, a FIFO), or that
// cannot be opened. The whole record is rejected in each case: no entry of a
// record that fails a check is kept.
//
// Permissions. Folders the store creates get mode 0700 (every missing
// component of the path, whatever the umask); an existing folder keeps its
// mode, as it may be a folder the user chose. Record files are 0600; a record
// found with wider permissions is narrowed to 0600 when it is read.
//
// Threads and processes: not thread-safe; call from one thread (the engine's
// main thread). One process at a time per folder: nothing is locked, and two
// processes writing the same folder each overwrite the other's record.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SettingsStore {
  public:
    // Opens the store kept in `folder` (created with owner-only permissions if
    // missing). Never fails because of file contents: a damaged or unreadable
    // record is set aside and the store falls back to the previous good copy,
    // else to empty (defaults), adding one line to `warnings` per problem.
    // Fails (returns nullptr and sets *error, if given, to a one-line message)
    // only when the folder cannot be created or used (not a folder, not
    // readable and writable).
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& folder,
                                               std::vector<std::string>& warnings,
                                               std::string* error = nullptr);

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore();

    // The stored value, or `defaultValue` when the key has none.
    int GetInt(std::string_view key, int defaultValue) const;
    bool HasKey(std::string_view key) const;

    // Stores `value` under `key` (any byte string) and writes the record; when
    // it returns true the new record is durable on disk, then onWrite is
    // called. On an I/O failure the value is kept in memory (GetInt returns
    // it, and the next successful write saves it), false is returned and
    // onWarning gets one line for the first failure of a run of failures;
    // after a success, the next failure is reported again. Never throws for
    // I/O. Costs one small file write, two fsyncs and a few metadata calls.
    bool SetInt(std::string_view key, int value);

    // Every stored key and its value, sorted by key bytes. Valid until the
    // next SetInt.
    const std::map<std::string, int, std::less<>>& All() const { return values_; }

    // Optional observers the engine sets (trace, log). onWrite is called after
    // each SetInt that returned true; onWarning with each warning raised after
    // Open (Open's own warnings go to its `warnings` argument).
    std::function<void(std::string_view key, int value)> onWrite;
    std::function<void(const std::string& line)> onWarning;

    // The folder as given to Open.
    const std::filesystem::path& folder() const { return folder_; }

  private:
    SettingsStore(std::filesystem::path folder, int folderFd);

    // Fills values_ from settings.txt, else settings.prev, else nothing.
    // Returns true when a recovery happened and the record should be rewritten.
    bool Load(std::vector<std::string>& warnings);
    // The safe write sequence; on failure `*problem` says which step failed.
    bool WriteRecord(std::string* problem);
    bool RotatePrevious(std::string* problem);
    void Warn(const std::string& line);

    std::filesystem::path folder_;
    int folderFd_ = -1;
    std::map<std::string, int, std::less<>> values_;
    // settings.txt on disk is a record this store read as good or wrote; only
    // then is it worth keeping as settings.prev.
    bool recordIsGood_ = false;
    bool writeFailing_ = false;
};

}  // namespace engine

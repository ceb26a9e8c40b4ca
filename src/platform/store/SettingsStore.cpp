#include "platform/store/SettingsStore.h"

#include "platform/store/SettingsRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

namespace engine {

namespace {

constexpr const char* kRecord = "settings.txt";
constexpr const char* kPrevious = "settings.prev";
constexpr const char* kTemp = "settings.tmp";
constexpr const char* kPreviousTemp = "settings.prev.tmp";
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

std::string ErrnoText(int err) {
    return std::system_category().message(err);
}

class UniqueFd {
  public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, so that a failing close (a deferred write error) is seen.
    bool Close() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

void FsyncFolder(const std::filesystem::path& folder) {
    UniqueFd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

// Creates every missing component of `folder` with mode 0700. A new folder's
// entry in its parent is fsynced, so a record written into it survives a
// power cut along with the folder.
bool CreateFolders(const std::filesystem::path& folder, std::string* error) {
    std::filesystem::path prefix;
    for (const auto& part : folder) {
        prefix /= part;
        if (part.empty() || part == part.root_name() || part == part.root_directory()) continue;
        if (::mkdir(prefix.c_str(), kFolderMode) == 0) {
            ::chmod(prefix.c_str(), kFolderMode);  // the umask may have narrowed it
            FsyncFolder(prefix.parent_path());
            continue;
        }
        const int err = errno;
        struct stat st {};
        if (err == EEXIST && ::stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        *error = "settings store: cannot create folder '" + prefix.string() +
                 "': " + (err == EEXIST ? std::string("a file is in the way") : ErrnoText(err));
        return false;
    }
    return true;
}

int OpenFolder(const std::filesystem::path& folder, std::string* error) {
    if (folder.empty()) {
        *error = "settings store: no folder given";
        return -1;
    }
    if (!CreateFolders(folder, error)) return -1;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *error =
            "settings store: cannot open folder '" + folder.string() + "': " + ErrnoText(errno);
        return -1;
    }
    if (::faccessat(fd, ".", R_OK | W_OK | X_OK, AT_EACCESS) != 0) {
        *error = "settings store: folder '" + folder.string() +
                 "' cannot be read and written: " + ErrnoText(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

// Temporary files are unfinished writes of a killed process, never records.
void RemoveLeftovers(int folderFd) {
    ::unlinkat(folderFd, kTemp, 0);
    ::unlinkat(folderFd, kPreviousTemp, 0);
}

struct ReadResult {
    enum class Kind { kMissing, kGood, kDamaged } kind = Kind::kMissing;
    SettingsRecord::Values values;
    std::string problem;
};

ReadResult Damaged(std::string problem) {
    return {ReadResult::Kind::kDamaged, {}, std::move(problem)};
}

// Reads the whole of a small regular file; anything else is damage. The size
// check comes before any read, so a huge file costs one fstat.
ReadResult ReadRecordFile(int folderFd, const char* name) {
    // O_NONBLOCK: a FIFO in place of the record must not hang the game.
    UniqueFd fd(::openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT) return {};
        return Damaged("cannot be opened (" + ErrnoText(errno) + ")");
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Damaged("cannot be read (" + ErrnoText(errno) + ")");
    if (!S_ISREG(st.st_mode)) return Damaged("is not a regular file");
    const auto tooLarge = [](unsigned long long size) {
        return Damaged("is too large (" + std::to_string(size) + " bytes)");
    };
    if (static_cast<unsigned long long>(st.st_size) > SettingsRecord::kMaxBytes)
        return tooLarge(static_cast<unsigned long long>(st.st_size));

    // One byte more than fits, to notice a file that grew since the fstat.
    std::string bytes(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t size = 0;
    while (size < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + size, bytes.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Damaged("cannot be read (" + ErrnoText(errno) + ")");
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    if (size > static_cast<std::size_t>(st.st_size)) return Damaged("changed while it was read");
    bytes.resize(size);

    ReadResult result;
    auto values = SettingsRecord::Decode(bytes, &result.problem);
    if (!values) return Damaged(std::move(result.problem));
    if ((st.st_mode & 0077) != 0) ::fchmod(fd.get(), kFileMode);
    result.kind = ReadResult::Kind::kGood;
    result.values = std::move(*values);
    return result;
}

// Renames a damaged file to the first free `<name>.damaged-<n>`, keeping it
// for inspection. Returns the phrase that ends the warning about it.
std::string SetAside(int folderFd, const char* name) {
    for (int n = 1; n <= 100000; ++n) {
        const std::string target = std::string(name) + ".damaged-" + std::to_string(n);
        struct stat st {};
        if (::fstatat(folderFd, target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (errno == ENOENT && ::renameat(folderFd, name, folderFd, target.c_str()) == 0)
            return "set aside as " + target;
        return "could not be set aside (" + ErrnoText(errno) + ")";
    }
    return "could not be set aside (too many damaged copies)";
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// settings.tmp holding `record`, fsynced and closed.
bool WriteTempFile(int folderFd, std::string_view record, std::string* problem) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
    int raw = ::openat(folderFd, kTemp, flags, kFileMode);
    if (raw < 0 && errno == EEXIST) {
        // Left by an earlier failed write; a fresh file gets our mode for sure.
        ::unlinkat(folderFd, kTemp, 0);
        raw = ::openat(folderFd, kTemp, flags, kFileMode);
    }
    if (raw < 0) {
        *problem = std::string("creating ") + kTemp + ": " + ErrnoText(errno);
        return false;
    }
    UniqueFd fd(raw);
    ::fchmod(fd.get(), kFileMode);  // the umask may have narrowed it
    const char* step = nullptr;
    if (!WriteAll(fd.get(), record)) {
        step = "writing ";
    } else if (::fsync(fd.get()) != 0) {
        step = "flushing ";
    } else if (!fd.Close()) {
        step = "closing ";
    }
    if (step == nullptr) return true;
    *problem = std::string(step) + kTemp + ": " + ErrnoText(errno);
    ::unlinkat(folderFd, kTemp, 0);
    return false;
}

bool LinksUnsupported(int err) {
    return err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path folder, int folderFd)
    : folder_(std::move(folder)), folderFd_(folderFd) {}

SettingsStore::~SettingsStore() {
    if (folderFd_ >= 0) ::close(folderFd_);
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& folder,
                                                   std::vector<std::string>& warnings,
                                                   std::string* error) {
    std::string problem;
    const int fd = OpenFolder(folder, &problem);
    if (fd < 0) {
        if (error != nullptr) *error = problem;
        return nullptr;
    }
    std::unique_ptr<SettingsStore> store(new SettingsStore(folder, fd));
    RemoveLeftovers(fd);
    // After a recovery, write the chosen state back at once, so that the next
    // start finds a good record and does not warn about the same damage again.
    if (store->Load(warnings) && !store->WriteRecord(&problem)) {
        warnings.push_back("settings store: could not rewrite the record in '" + folder.string() +
                           "' (" + problem + ")");
    }
    return store;
}

bool SettingsStore::Load(std::vector<std::string>& warnings) {
    const auto describe = [this](const char* name, const std::string& what) {
        return "settings store: " + (folder_ / name).string() + " " + what;
    };
    ReadResult record = ReadRecordFile(folderFd_, kRecord);
    if (record.kind == ReadResult::Kind::kGood) {
        values_ = std::move(record.values);
        recordIsGood_ = true;
        return false;
    }
    std::vector<std::string> lines;
    if (record.kind == ReadResult::Kind::kDamaged)
        lines.push_back(describe(kRecord, record.problem) + "; " + SetAside(folderFd_, kRecord));

    ReadResult previous = ReadRecordFile(folderFd_, kPrevious);
    if (previous.kind == ReadResult::Kind::kGood) {
        values_ = std::move(previous.values);
        if (lines.empty()) lines.push_back(describe(kRecord, "is missing"));
        lines.back() += std::string("; using the previous copy (") + kPrevious + ")";
    } else {
        if (previous.kind == ReadResult::Kind::kDamaged)
            lines.push_back(describe(kPrevious, previous.problem) + "; " +
                            SetAside(folderFd_, kPrevious));
        if (!lines.empty()) lines.back() += "; starting from defaults";
    }
    warnings.insert(warnings.end(), lines.begin(), lines.end());
    return !lines.empty();
}

// The current record, known good, becomes settings.prev. A hard link keeps
// settings.txt in place throughout; the link is made under a temporary name
// and renamed, so settings.prev is never a partial or missing file.
bool SettingsStore::RotatePrevious(std::string* problem) {
    ::unlinkat(folderFd_, kPreviousTemp, 0);
    if (::linkat(folderFd_, kRecord, folderFd_, kPreviousTemp, 0) == 0) {
        if (::renameat(folderFd_, kPreviousTemp, folderFd_, kPrevious) == 0) return true;
        *problem = std::string("renaming ") + kPreviousTemp + ": " + ErrnoText(errno);
        ::unlinkat(folderFd_, kPreviousTemp, 0);
        return false;
    }
    const int err = errno;
    if (err == ENOENT) return true;  // removed behind our back: nothing to keep
    if (LinksUnsupported(err)) {
        if (::renameat(folderFd_, kRecord, folderFd_, kPrevious) == 0) {
            recordIsGood_ = false;
            return true;
        }
        *problem = std::string("renaming ") + kRecord + ": " + ErrnoText(errno);
        return false;
    }
    *problem = std::string("linking ") + kRecord + ": " + ErrnoText(err);
    return false;
}

bool SettingsStore::WriteRecord(std::string* problem) {
    const std::string record = SettingsRecord::Encode(values_);
    if (record.size() > SettingsRecord::kMaxBytes) {
        *problem = "the record would be larger than " + std::to_string(SettingsRecord::kMaxBytes) +
                   " bytes";
        return false;
    }
    // Phase 1: the new record, whole and on disk, under a temporary name.
    if (!WriteTempFile(folderFd_, record, problem)) return false;
    // Phase 2: keep the record being replaced as the previous copy.
    if (recordIsGood_ && !RotatePrevious(problem)) {
        ::unlinkat(folderFd_, kTemp, 0);
        return false;
    }
    // Phase 3: the atomic switch; a reader sees the old record or the new.
    if (::renameat(folderFd_, kTemp, folderFd_, kRecord) != 0) {
        *problem = std::string("renaming ") + kTemp + ": " + ErrnoText(errno);
        ::unlinkat(folderFd_, kTemp, 0);
        return false;
    }
    recordIsGood_ = true;
    // Phase 4: make the renames themselves durable.
    if (::fsync(folderFd_) != 0) {
        *problem = "flushing the folder: " + ErrnoText(errno);
        return false;
    }
    return true;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool SettingsStore::SetInt(std::string_view key, int value) {
    if (const auto it = values_.find(key); it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    std::string problem;
    if (!WriteRecord(&problem)) {
        // One line per run of failures: a full disk must not flood the log.
        if (!writeFailing_) {
            writeFailing_ = true;
            Warn("settings store: could not save settings in '" + folder_.string() + "' (" +
                 problem + "); changes are kept in memory until a save succeeds");
        }
        return false;
    }
    writeFailing_ = false;
    if (onWrite) onWrite(key, value);
    return true;
}

void SettingsStore::Warn(const std::string& line) {
    if (onWarning) {
        onWarning(line);
    } else {
        // Without a sink a lost save would go unnoticed; stderr is better than nothing.
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace engine

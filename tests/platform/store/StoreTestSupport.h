#pragma once
// Helpers shared by the settings store tests: a private temporary folder and
// whole-file reads and writes.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace store_test {

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it at the end of the test. It is
// on /dev/shm when that has room for `bytesNeeded` (fsync is cheap there),
// else under $TMPDIR or /tmp.
class TempFolder {
  public:
    explicit TempFolder(unsigned long long bytesNeeded = 1u << 20) {
        std::string pattern = Base(bytesNeeded) + "/holdout-store-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = buffer.data();
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const fs::path& name) const { return path_ / name; }

  private:
    static std::string Base(unsigned long long bytesNeeded) {
        struct statvfs vfs {};
        if (::access("/dev/shm", W_OK | X_OK) == 0 && ::statvfs("/dev/shm", &vfs) == 0 &&
            static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize > 4 * bytesNeeded) {
            return "/dev/shm";
        }
        const char* tmp = std::getenv("TMPDIR");
        return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    }

    fs::path path_;
};

inline void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline unsigned FileMode(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return 0xFFFFFFFFu;
    return static_cast<unsigned>(st.st_mode & 07777);
}

}  // namespace store_test

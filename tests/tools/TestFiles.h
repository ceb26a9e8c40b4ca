/*
 * Gives a test a scratch folder and a way to inspect what was written there. A test creates a
 * TempDir, has assets written under its path, and loads them with ReadTree into a map that can be
 * compared with another run. The field readers take a byte offset and check no bounds, so the
 * caller must check the size first.
 */
#pragma once
// Helpers for the generator tests: temporary folders, reading files back,
// and little-endian fields of WAV and PNG headers.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "common/Asset.h"

namespace tools::test {

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
  public:
    explicit TempDir(const std::string& tag) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name, tag and process id keep apart different tests, two folders in one test,
        // and test processes running side by side. The test info is null outside a running test,
        // so construct this only inside one.
        path_ =
            std::filesystem::temp_directory_path() / ("holdout_tools_" + std::string(info->name()) +
                                                      "_" + tag + "_" + std::to_string(::getpid()));
        // Clears leftovers of an earlier process with the same id, which would otherwise show up
        // in ReadTree.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A file that can't be opened comes back as empty bytes, not as an error.
inline Bytes ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every regular file under `root`, by path relative to it.
inline std::map<std::string, Bytes> ReadTree(const std::filesystem::path& root) {
    std::map<std::string, Bytes> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.is_regular_file())
            files[std::filesystem::relative(e.path(), root).generic_string()] = ReadFile(e.path());
    }
    return files;
}

inline std::uint32_t Le32(const Bytes& b, std::size_t at) {
    // Widening before the shift keeps a top byte of 0x80 or more out of the int sign bit. Bytes 44
    // AC 00 00 read as 0xAC44, or 44100.
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}
inline std::uint16_t Le16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
inline std::uint32_t Be32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | static_cast<std::uint32_t>(b[at + 3]);
}
inline std::string Tag(const Bytes& b, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

}  // namespace tools::test

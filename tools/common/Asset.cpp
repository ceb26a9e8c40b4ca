/*
 * Runs a generator from command line to finished files. RunGenerator parses the arguments and
 * either lists the assets or hands them to WriteAssets, whose threads make each asset's bytes and
 * pass them to WriteBytes. The threads share an atomic index into the work list, a failure counter
 * and a mutex that keeps log lines whole. An asset that cannot be written is logged and counted
 * while the rest carry on, and the stamp is written only after a count of zero.
 */
#include "common/Asset.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

namespace tools {

std::filesystem::path AssetPath(const std::filesystem::path& root, const Asset& asset) {
    // Appends the extension as text, so a dot within the name survives; slashes in the name become
    // folders.
    return root / (asset.name + asset.extension);
}

bool WriteBytes(const std::filesystem::path& path, const Bytes& bytes, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        if (error) *error = "cannot create " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the file is renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a full disk shows up in the check below rather
        // than in the destructor, which reports nothing.
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        if (error) *error = "cannot rename " + tmp.string() + ": " + ec.message();
        return false;
    }
    return true;
}

int WriteAssets(const std::filesystem::path& root, const std::vector<Asset>& assets,
                const std::string& filter, unsigned jobs) {
    std::vector<const Asset*> todo;
    for (const Asset& a : assets) {
        if (filter.empty() || a.name.find(filter) != std::string::npos) todo.push_back(&a);
    }
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1.
    if (jobs == 0) jobs = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    // No more threads than items, but still 1 when nothing matches the filter.
    jobs = std::min<unsigned>(jobs, static_cast<unsigned>(std::max<std::size_t>(todo.size(), 1)));

    // The slow assets (music) come first in the catalogues, so handing out
    // items in order keeps the threads busy to the end.
    std::atomic<std::size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex logMutex;
    auto worker = [&] {
        // Each next++ hands one index to one thread, so no item is made twice.
        for (std::size_t i = next++; i < todo.size(); i = next++) {
            const Asset& a = *todo[i];
            std::string error;
            if (!WriteBytes(AssetPath(root, a), a.make(), &error)) {
                std::lock_guard<std::mutex> lock(logMutex);
                std::fprintf(stderr, "%s: %s\n", a.name.c_str(), error.c_str());
                ++failures;
            }
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too: jobs = 4 starts three threads.
    for (unsigned t = 1; t < jobs; ++t) threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();
    return failures.load();
}

int RunGenerator(const char* tool, int argc, char** argv, const std::vector<Asset>& assets) {
    std::filesystem::path out, stamp;
    std::string only;
    unsigned jobs = 0;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // An option left without its value matches no branch below and ends in the usage message.
        bool hasValue = i + 1 < argc;
        if (arg == "--list") {
            list = true;
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--only" && hasValue) {
            only = argv[++i];
        } else if (arg == "--stamp" && hasValue) {
            stamp = argv[++i];
        } else if (arg == "--jobs" && hasValue) {
            jobs = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            std::fprintf(stderr,
                         "%s: bad argument '%s'\nusage: %s --out DIR [--only TEXT] [--jobs N] "
                         "[--stamp FILE] | --list\n",
                         tool, argv[i], tool);
            return 2;
        }
    }
    if (list) {
        for (const Asset& a : assets) {
            std::printf("%s%s\t%s\n", a.name.c_str(), a.extension.c_str(), a.description.c_str());
        }
        return 0;
    }
    if (out.empty()) {
        std::fprintf(stderr, "%s: --out DIR is required\n", tool);
        return 2;
    }
    if (WriteAssets(out, assets, only, jobs) != 0) return 1;
    if (!stamp.empty()) {
        std::string error;
        if (!WriteBytes(stamp, Bytes{'o', 'k', '\n'}, &error)) {
            std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace tools

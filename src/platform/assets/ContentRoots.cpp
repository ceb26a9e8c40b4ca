/*
 * Finds content files by relative path in an ordered list of root folders. Find first checks the
 * path's text, then tries each root, prefix and extension in turn; the first regular file that
 * really lies inside its root wins, so earlier roots override later ones.
 */
#include "platform/assets/ContentRoots.h"

#include <system_error>

namespace engine {

namespace fs = std::filesystem;

ContentRoots::ContentRoots(std::vector<fs::path> roots) {
    for (auto& r : roots) AddRoot(std::move(r));
}

void ContentRoots::AddRoot(fs::path root) {
    std::error_code ec;
    // Inside compares against a canonical file path, so the root is stored in that form too; the
    // weak variant also accepts a folder that does not exist yet.
    fs::path canon = fs::weakly_canonical(root, ec);
    roots_.push_back(ec ? root : canon);
}

Result<void> ContentRoots::CheckRelative(std::string_view rel) {
    if (rel.empty()) return MakeError("empty content path");
    // Backslash and colon are refused on every platform, so 'C:/x' fails everywhere alike.
    if (rel.front() == '/' || rel.find('\\') != std::string_view::npos || rel.find(':') != std::string_view::npos)
        return MakeError("content path '" + std::string(rel) + "' must be relative");
    if (rel.find('\0') != std::string_view::npos) return MakeError("content path contains a NUL byte");
    std::size_t start = 0;
    // Whole parts are compared: 'a/..' is refused, '..x' is not. 'a//b' fails on its empty middle
    // part.
    while (start <= rel.size()) {
        std::size_t end = rel.find('/', start);
        if (end == std::string_view::npos) end = rel.size();
        std::string_view part = rel.substr(start, end - start);
        if (part == "..") return MakeError("content path '" + std::string(rel) + "' leaves the content folder");
        if (part.empty() && end != rel.size()) return MakeError("content path '" + std::string(rel) + "' has an empty part");
        start = end + 1;
    }
    return {};
}

bool ContentRoots::Inside(const fs::path& root, const fs::path& file) const {
    // Links are followed: a link that leads out of the root is refused.
    std::error_code ec;
    fs::path real = fs::canonical(file, ec);
    if (ec) return false;
    // Compares part by part, so /data/content2/x does not count as inside /data/content, as a
    // plain string prefix would.
    auto [r, f] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return r == root.end();
}

Result<fs::path> ContentRoots::Resolve(std::string_view rel) const {
    static const std::string none[] = {""};
    // The span has length 0, so no extensions are tried.
    static const std::string rootOnly[] = {""};
    return Find(rel, std::span<const std::string>(none, 0), rootOnly);
}

Result<fs::path> ContentRoots::Find(std::string_view rel, std::span<const std::string> extensions,
                                    std::span<const std::string> prefixes) const {
    if (auto ok = CheckRelative(rel); !ok) return MakeError(ok.error());
    for (const fs::path& root : roots_) {
        for (const std::string& prefix : prefixes) {
            fs::path base = prefix.empty() ? root / std::string(rel) : root / prefix / std::string(rel);
            std::error_code ec;
            auto tryFile = [&](const fs::path& p) { return fs::is_regular_file(p, ec) && Inside(root, p); };
            if (tryFile(base)) return base;
            for (const std::string& ext : extensions) {
                fs::path withExt = base;
                // Appends rather than replaces: 'a.b' with '.json' gives 'a.b.json'.
                withExt += ext;
                if (tryFile(withExt)) return withExt;
            }
        }
    }
    return MakeError("no content file '" + std::string(rel) + "'");
}

}  // namespace engine

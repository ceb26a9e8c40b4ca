/*
 * Builds the ordered list of content folders from three places, going on to the next only while
 * nothing has been found; the list can come back empty.
 */
#include "app/ContentPaths.h"

#include <system_error>
#include <unistd.h>

namespace app {

namespace fs = std::filesystem;

std::vector<fs::path> FindContentRoots() {
    std::error_code ec;
    // Linux's link to the running program. If it cannot be read, exeDir stays empty and the search
    // starts at the installed folder.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    fs::path exeDir = ec ? fs::path() : exe.parent_path();
    std::vector<fs::path> roots;
    auto add = [&](const fs::path& p) {
        // With `ec` passed, a missing folder gives false instead of an exception.
        if (!p.empty() && fs::is_directory(p / "scenes", ec)) roots.push_back(p);
        else if (!p.empty() && fs::is_directory(p / "resources", ec)) roots.push_back(p);
    };
    // An installed game keeps content and generated assets side by side.
    if (!exeDir.empty()) {
        add(exeDir / "content");
        add(exeDir / ".." / "share" / "holdout" / "content");
        add(exeDir / ".." / "share" / "holdout" / "generated");
    }
    if (roots.empty()) {
        add(HOLDOUT_INSTALL_DATADIR "/content");
        add(HOLDOUT_INSTALL_DATADIR "/generated");
    }
    if (roots.empty()) {
        add(HOLDOUT_CONTENT_DIR);
        add(HOLDOUT_GENERATED_DIR);
    }
    return roots;
}

}  // namespace app

// holdout: the desktop game, or with --headless the runner for tests, bots
// and benchmarks.
#include <cstdio>
#include <string>
#include <vector>

#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto options = app::ParseOptions(args);
    if (!options) {
        std::fprintf(stderr, "holdout: %s\n", options.error().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    return options->headless ? app::RunHeadless(*options) : app::RunDesktop(*options);
}

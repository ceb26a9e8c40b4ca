#pragma once
// The headless game: no window, no audio device, a fixed 1/60 s of the
// run's clock a frame and no sleeping, so a run depends only on its inputs
// and seed. Returns the exit status: 0 on a clean end, 2 on bad arguments or
// content, 1 otherwise; each failure prints one line.
#include "app/Options.h"

namespace app {

int RunHeadless(const Options& options);

}  // namespace app

#pragma once
// The desktop game: a window, the device's sound and controls, real time.
// Runs the same session as the headless runner (content, seed, settings,
// trace) and returns the same exit statuses: 0 on a clean end (the window
// closed or the game quit), 2 on bad arguments or content, 1 otherwise
// (no display among them), each failure with one line.
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/assets/ContentRoots.h"

namespace app {

int RunDesktop(const Options& options);

// The scene a window opens on: the one asked for, else "StartScene", else
// (while a content tree has no start scene) the first scene that exists,
// with `notice` saying so. Empty when there is none at all.
std::string ChooseStartScene(const std::string& asked, const engine::ContentRoots& content,
                             std::string& notice);

}  // namespace app

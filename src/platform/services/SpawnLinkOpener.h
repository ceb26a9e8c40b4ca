#pragma once
// Opens links by starting a program (by default `xdg-open`) with the link
// as its one last argument, through posix_spawn: no shell ever sees the
// link, so spaces, quotes, ';', '$(...)' or newlines in it stay part of
// the link. The child's standard input is /dev/null; its output and
// errors are the game's. Used on desktops without a window backend's own
// link opener.
//
// Children are reaped without blocking whenever another link is opened
// and when the opener goes away; one still running then is left to the
// system.
#include <sys/types.h>
#include <string>
#include <vector>

#include "platform/services/LinkOpener.h"

namespace engine {

class SpawnLinkOpener final : public LinkOpener {
  public:
    // `command`: the program (looked up in PATH unless it has a '/') and any
    // fixed arguments before the link. Must not be empty.
    explicit SpawnLinkOpener(std::vector<std::string> command = {"xdg-open"});
    ~SpawnLinkOpener() override;

    Result<void> Open(const std::string& url) override;

    // Waits for every started child; returns how many exited with status 0.
    int WaitForChildren();

  private:
    void ReapFinished();
    std::vector<std::string> command_;
    std::vector<pid_t> children_;
};

}  // namespace engine

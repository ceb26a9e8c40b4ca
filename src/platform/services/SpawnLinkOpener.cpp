/*
 * Starts one child process per link and keeps its pid until the child has been waited for, so that
 * finished children do not stay behind as zombies. Open reaps without blocking before it starts
 * the next child; WaitForChildren blocks until the list is empty.
 */
#include "platform/services/SpawnLinkOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>

// POSIX leaves this declaration to the program.
extern char** environ;

namespace engine {

SpawnLinkOpener::SpawnLinkOpener(std::vector<std::string> command) : command_(std::move(command)) {
    assert(!command_.empty() && !command_.front().empty());
}

SpawnLinkOpener::~SpawnLinkOpener() {
    ReapFinished();
}

Result<void> SpawnLinkOpener::Open(const std::string& url) {
    ReapFinished();
    std::vector<std::string> args = command_;
    args.push_back(url);
    std::vector<char*> argv;
    // The pointers refer into args, which must not grow or change from here until the spawn
    // returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error code instead of setting errno. Success means the program was
    // started, not that it opened the link.
    if (rc != 0) return MakeError("cannot start " + command_.front() + ": " + std::strerror(rc));
    children_.push_back(pid);
    return {};
}

void SpawnLinkOpener::ReapFinished() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // waitpid returns 0 for a child still running, which stays listed; ECHILD means there is
        // nothing left to wait for.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

int SpawnLinkOpener::WaitForChildren() {
    int ok = 0;
    for (pid_t pid : children_) {
        int status = 0;
        pid_t r;
        do {
            // A signal can interrupt the wait, which is then repeated.
            r = waitpid(pid, &status, 0);
        } while (r < 0 && errno == EINTR);
        if (r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) ++ok;
    }
    children_.clear();
    return ok;
}

}  // namespace engine

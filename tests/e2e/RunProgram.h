/*
 * Spawns the program with standard error sent to a file the caller names, waits for it to end and
 * reads that file back, so runs sharing one file must not overlap.
 */
#pragma once
// Runs the holdout program as a child process, without a shell, and
// collects its exit status and standard error.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

struct ProgramResult {
    // Stays -1 if the spawn fails, a value no exit status can have.
    int status = -1;
    std::string stderrText;
};

inline ProgramResult RunHoldout(const std::vector<std::string>& args, const std::string& errFile) {
    std::vector<std::string> all{HOLDOUT_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ProgramResult r;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
        int st = 0;
        waitpid(pid, &st, 0);
        // Death by a signal becomes 128 plus its number: an abort, signal 6, gives 134.
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
    posix_spawn_file_actions_destroy(&fa);
    std::ifstream in(errFile);
    std::stringstream buf;
    buf << in.rdbuf();
    r.stderrText = buf.str();
    return r;
}

}  // namespace e2e

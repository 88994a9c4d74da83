// A test program run whole, as a person runs it by hand: no filter, in a
// folder of the caller's choice, its signals at their defaults.
#pragma once
#include "tests/support/ChildSignals.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace mztest {

// Runs `program` with no arguments in `folder`, with this process's
// environment and `extra` (NAME=value) added, its output into `log`, and
// waits for it. Returns its wait status; -1 when it could not start.
inline int RunWhole(const std::string& program, const std::filesystem::path& folder,
                    const std::vector<std::string>& extra, const std::filesystem::path& log)
{
    std::vector<std::string> env(extra);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = program;
    char* argv[] = {exe.data(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addchdir_np(&fa, folder.c_str());
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    DefaultChildSignals(&attr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, exe.c_str(), &fa, &attr, argv, envp.data());
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace mztest

// A case run in a process of its own, for what a process does once (the
// output of movies and music chosen at its first graph, a line said once for
// the process): such a case holds whether it runs alone, beside the program's
// other cases or again, by hand as under ctest.
#pragma once
#include "tests/support/ChildSignals.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace mztest {

// In the program as started: runs this program again for the current case
// alone, waits for it, fails the case with its status, and returns false (the
// case then returns). In that second process: true (the case runs there).
// With a bound (ms), a child still running after it is killed and the case
// fails: a case whose fault is a hang then ends as a failure.
inline bool InProcessOfItsOwn(long boundMs = -1)
{
    const char kMark[] = "MZ_OWN_PROCESS_CASE";
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(info->test_suite_name()) + "." + info->name();
    const char* mark = getenv(kMark);
    if (mark && name == mark) return true;
    std::string exe = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + name;
    std::vector<char*> argv{exe.data(), filter.data(), nullptr};
    std::vector<std::string> env{std::string(kMark) + "=" + name};
    for (char** e = environ; *e; ++e) {
        if (std::string(*e).rfind(std::string(kMark) + "=", 0) != 0) env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The child starts with default signal dispositions, whatever this runner ignores.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    DefaultChildSignals(&attr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, exe.c_str(), nullptr, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot run " << name << " in a process of its own";
        return false;
    }
    int status = 0;
    const long end = MonotonicMs() + boundMs;
    for (;;) {
        const pid_t w = waitpid(pid, &status, boundMs < 0 ? 0 : WNOHANG);
        if (w == pid || (w < 0 && errno != EINTR)) break;
        if (w == 0 && MonotonicMs() > end) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            ADD_FAILURE() << name << " did not end within " << boundMs << " ms: killed";
            return false;
        }
        if (w == 0) usleep(10000);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << name << " failed in its own process (status " << status << "): its output is above";
    return false;
}

}  // namespace mztest

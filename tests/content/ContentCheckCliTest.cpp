// The content check's command line as a person or a script uses it: the usage
// on request, on standard output with success; mistakes on standard error with
// the status for "cannot run"; a quit that ends it at once.
#include "tests/support/ChildSignals.h"
#include "tests/support/Files.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Ran {
    int exitCode = -1;
    std::string out, err;
};

// Runs the program from the test's own folder (which holds no content); the
// arguments are plain words, quoted for the shell.
Ran RunCheck(const std::string& args)
{
    const std::string errFile = (fs::current_path() / "stderr.txt").string();
    const std::string command = "'" MZ_RUN_DIR "/MarzoletContentCheck' " + args + " 2>'" + errFile + "'";
    Ran r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    const int status = pclose(p);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.err = mztest::ReadText(errFile);
    return r;
}

}  // namespace

TEST(ContentCheckCommandLine, HelpIsAnAnswerAndMistakesCannotRun)
{
    const std::string usage = "usage: " MZ_RUN_DIR "/MarzoletContentCheck [working folder]\n"
                              "Checks the game's content in the working folder (or the one given): one line\n"
                              "per fault, \"file(line): name: message\". Exit status: 0 no fault, 1 faults,\n"
                              "2 the check cannot run.\n";
    const struct {
        const char* args;
        int exitCode;
        std::string out, err;
    } cases[] = {
        {"--help", 0, usage, ""},
        {"-h", 0, usage, ""},
        {"one two", 2, "", usage},
        {"-h extra", 2, "", usage},
        {"--verbose", 2, "", "--verbose: unknown option\n" + usage},
        {"no-such-folder", 2, "", "no-such-folder: No such file or directory\n"},
        {"", 2, "", "content check cannot start: Tarvo.cfg cannot be read\n"},  // this folder holds no content
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Ran r = RunCheck(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

// Stopped while it works, as a person stops it with Ctrl+C or a script with
// kill, the check ends at once, by that signal, with nothing printed as if it
// had finished. It is started as from a terminal: both signals at their
// default. That it is under way shows when it opens the first script every
// scene reads (a copy of the test's own, in a folder linked to the built
// content), after the program has started its window and sound.
TEST(ContentCheckCommandLine, AQuitEndsTheCheckAtOnceByItsSignal)
{
    const fs::path run = MZ_RUN_DIR;
    const fs::path set = fs::absolute("quit set");
    fs::remove_all(set);
    fs::create_directories(set / "Resource/Common");
    fs::create_symlink(run / "Tarvo.cfg", set / "Tarvo.cfg");
    for (const auto& e : fs::directory_iterator(run / "Resource"))
        if (e.path().filename() != "Common") fs::create_symlink(e.path(), set / "Resource" / e.path().filename());
    for (const auto& e : fs::directory_iterator(run / "Resource/Common"))
        if (e.path().filename() != "StageCommon.cfg") fs::create_symlink(e.path(), set / "Resource/Common" / e.path().filename());
    const fs::path first = set / "Resource/Common/StageCommon.cfg";
    fs::copy_file(run / "Resource/Common/StageCommon.cfg", first);

    for (int quit : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(quit));
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, first.c_str(), IN_OPEN), 0);

        const std::string out = (fs::current_path() / "quit-stdout.txt").string();
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        mztest::DefaultChildSignals(&attr);
        std::string exe = MZ_RUN_DIR "/MarzoletContentCheck", folder = set.string();
        char* argv[] = {exe.data(), folder.data(), nullptr};
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, exe.c_str(), &fa, &attr, argv, environ);
        posix_spawn_file_actions_destroy(&fa);
        posix_spawnattr_destroy(&attr);
        ASSERT_EQ(spawned, 0) << strerror(spawned);

        int status = 0;
        bool ended = false;
        auto reaped = [&] {
            if (!ended) ended = waitpid(pid, &status, WNOHANG) == pid;
            return ended;
        };
        const bool underWay = mztest::WaitUntil([&] {
            inotify_event events[4];
            return read(watch, events, sizeof events) > 0 || reaped();
        });
        close(watch);
        if (!underWay || ended) {
            ADD_FAILURE() << "the check did not reach its first script";
            if (!ended) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
            continue;
        }
        kill(pid, quit);
        if (!mztest::WaitUntil(reaped)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the check ran on after the signal";
            continue;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == quit)
            << (WIFEXITED(status) ? "exited with " + std::to_string(WEXITSTATUS(status))
                                  : "ended by " + std::string(strsignal(WTERMSIG(status))));
        EXPECT_EQ(mztest::ReadText(out).find("fault(s)"), std::string::npos) << "it ran on to its end";
    }
    fs::remove_all(set);
}

// SIGINT and SIGTERM as the quit request of a program that asked for it, in
// child processes of the test: through the event pump when the program pumps,
// and within the grace period when it is busy elsewhere (a long load), but
// never in the middle of a save.
#include "platform/QuitSignals.h"
#include "platform/TextFile.h"
#include "platform/win/Window.h"
#include "tests/support/ChildSignals.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

long NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// Runs `child` in a process of its own; once it says it is ready (a byte on a
// pipe), sends `signal`. The exit status, or -1 when it had to be killed after
// `boundMs`; `endedMs` gets the time from the signal to the end.
template <typename Child>
int RunChild(Child child, int signal, long boundMs, long* endedMs)
{
    int ready[2];
    if (pipe(ready) != 0) return -2;
    const pid_t pid = fork();
    if (pid == 0) {
        mztest::DefaultSignalsInThisChild();
        close(ready[0]);
        _exit(child(ready[1]));
    }
    close(ready[1]);
    char byte = 0;
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    const long sent = NowMs();
    if (started) kill(pid, signal);
    int status = 0;
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        if (!started || NowMs() - sent > boundMs) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(5000);
    }
    if (endedMs) *endedMs = NowMs() - sent;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

void Ready(int fd)
{
    const char byte = 1;
    (void)!write(fd, &byte, 1);
    close(fd);
}

}  // namespace

// A program that pumps its events sees the signal as its close request.
TEST(QuitSignals, APumpingProgramEndsThroughItsOwnClosePath)
{
    for (int signal : {SIGINT, SIGTERM}) {
        long ended = 0;
        const int status = RunChild(
            [](int fd) {
                EndOnQuitSignals(60000);
                Ready(fd);
                MSG m{};
                for (long start = NowMs(); NowMs() - start < 60000;) {
                    if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && m.message == WM_QUIT)
                        return GetQuitSignal() == SIGINT ? 21 : GetQuitSignal() == SIGTERM ? 22 : 23;
                    usleep(1000);
                }
                return 24;
            },
            signal, 20000, &ended);
        EXPECT_EQ(status, signal == SIGINT ? 21 : 22) << "signal " << signal;
        std::printf("signal %d: the pumping program ended %ld ms after it\n", signal, ended);
    }
}

// A program that does not get back to its pump (a scene loading for long) is
// ended once the grace period is over, after its last words, with status 0 or
// the failure's it was ending on (a failure box a slow close path follows).
TEST(QuitSignals, ABusyProgramIsEndedAfterTheGracePeriod)
{
    for (int failure : {0, 25}) {
        static int s_failure;
        s_failure = failure;
        long ended = 0;
        const int status = RunChild(
            [](int fd) {
                EndOnQuitSignals(300, [](int signal, int grace) {
                    const char words[] = "late\n";
                    if (signal == SIGTERM && grace == 300) (void)!write(2, words, sizeof words - 1);
                });
                if (s_failure) SetQuitStatus(s_failure);
                Ready(fd);
                for (long start = NowMs(); NowMs() - start < 60000;) usleep(1000);  // never pumps
                return 30;
            },
            SIGTERM, 20000, &ended);
        EXPECT_EQ(status, failure);
        EXPECT_GE(ended, 250) << "the grace period was not given";
        std::printf("the busy program ended %ld ms after SIGTERM (grace 300 ms)\n", ended);
    }
}

TEST(QuitSignals, ASignalTheProgramWasStartedToIgnoreStaysIgnored)
{
    const int status = RunChild(
        [](int fd) {
            std::signal(SIGINT, SIG_IGN);
            EndOnQuitSignals(300);
            raise(SIGINT);  // delivered at once to this thread, if at all
            Ready(fd);
            return GetQuitSignal() == 0 ? 40 : 41;
        },
        0, 20000, nullptr);
    EXPECT_EQ(status, 40);
}

// The signal is taken by the watch alone: a wait on any other thread of the
// program (here the main thread in poll, which no restart flag brings back)
// goes on as if nothing happened.
TEST(QuitSignals, NoOtherThreadsWaitIsCutShort)
{
    const int status = RunChild(
        [](int fd) {
            EndOnQuitSignals(60000);
            int wake[2];
            if (pipe(wake) != 0) return 52;
            std::thread([&wake] {
                while (!GetQuitSignal()) usleep(1000);
                (void)!write(wake[1], "w", 1);
            }).detach();
            Ready(fd);
            pollfd p{wake[0], POLLIN, 0};
            const int r = poll(&p, 1, -1);
            return r < 0 && errno == EINTR ? 51 : r == 1 ? 50 : 53;
        },
        SIGTERM, 20000, nullptr);
    EXPECT_EQ(status, 50) << "51: the signal interrupted the main thread's wait";
}

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder()
{
    const fs::path dir = fs::current_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string Temporaries(const fs::path& dir)
{
    std::string names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp") != std::string::npos) names += e.path().filename().string() + " ";
    return names;
}

int g_holdReached = -1;  // the child tells the test its save is held
int g_holdRelease = -1;  // and waits here until the test lets it go on
int g_endBegun = -1;     // the forced end tells the test it has begun

}  // namespace

// A save under way when the forced end comes is finished first: the file ends
// whole (the new bytes, not the old nor a cut) and its temporary is gone.
TEST(QuitSignals, TheForcedEndWaitsForASaveUnderWay)
{
    const fs::path dir = FreshFolder();
    const fs::path file = dir / "Replay.dat";
    std::ofstream(file) << "old";
    const std::string bytes(200000, 'R');
    int reached[2], release[2], begun[2];
    ASSERT_EQ(pipe(reached), 0);
    ASSERT_EQ(pipe(release), 0);
    ASSERT_EQ(pipe(begun), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        mztest::DefaultSignalsInThisChild();
        g_holdReached = reached[1];
        g_holdRelease = release[0];
        g_endBegun = begun[1];
        EndOnQuitSignals(0, [](int, int) { (void)!write(g_endBegun, "e", 1); }, 60000);
        HoldReplaceFileForTest([](const std::string&) {
            char byte = 0;
            (void)!write(g_holdReached, "h", 1);
            (void)!read(g_holdRelease, &byte, 1);
        });
        ReplaceFileWhole(file.string(), bytes);
        for (;;) pause();  // the forced end ends the process
    }
    // Each step waits for the child's word, within a bound for a loaded machine.
    auto heard = [](int fd) {
        pollfd p{fd, POLLIN, 0};
        char byte = 0;
        return poll(&p, 1, 60000) == 1 && read(fd, &byte, 1) == 1;
    };
    ASSERT_TRUE(heard(reached[0])) << "the save never began";
    kill(pid, SIGTERM);
    ASSERT_TRUE(heard(begun[0])) << "the forced end never began";
    siginfo_t info{};
    EXPECT_EQ(waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT), 0);
    EXPECT_EQ(info.si_pid, 0) << "the process ended with its save held";
    (void)!write(release[1], "r", 1);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream in(file, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(written == bytes) << written.size() << " bytes";
    EXPECT_EQ(Temporaries(dir), "");
}

// The temporaries of a file whose process has ended are removed by its next
// save; a live process's, another file's and other names stay.
TEST(ReplaceFileWhole, RemovesOnlyTheStaleTemporariesOfItsFile)
{
    const fs::path dir = FreshFolder();
    const pid_t dead = mztest::EndedPid();
    ASSERT_GT(dead, 0);
    mztest::WaitingChild live;
    ASSERT_GT(live.Pid(), 0);
    const std::string d = std::to_string(dead), l = std::to_string(live.Pid());
    struct Case {
        std::string name;
        bool stays;
    } cases[] = {
        {"Stage1Prop.cfg.tmp" + d + "_0", false},
        {"Stage1Prop.cfg.tmp" + d + "_12", false},
        {"Stage1Prop.cfg.tmp" + l + "_0", true},      // its process still runs
        {"Stage1Prop.cfg.tmp" + d, true},             // not the helper's form
        {"Stage1Prop.cfg.tmp" + d + "_0.bak", true},
        {"Stage1Prop.cfg.tmpx" + d + "_0", true},
        {"Stage1Prop.cfg.tmp0" + d + "_0", true},
        {"Stage2Prop.cfg.tmp" + d + "_0", true},      // another file's
        {"Stage1Prop.cfg.tmp" + d + "_0" + "x", true},
    };
    for (const auto& c : cases) std::ofstream(dir / c.name) << "partial";
    ASSERT_TRUE(ReplaceFileWhole((dir / "Stage1Prop.cfg").string(), "new"));
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir / c.name), c.stays) << c.name;
}

// SIGINT and SIGTERM as the quit request of a program that asked for it, in
// child processes of the test: through the event pump when the program pumps,
// and within the grace period when it is busy elsewhere (a long load).
#include "platform/QuitSignals.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <poll.h>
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
// ended once the grace period is over, with status 0, after its last words.
TEST(QuitSignals, ABusyProgramIsEndedAfterTheGracePeriod)
{
    long ended = 0;
    const int status = RunChild(
        [](int fd) {
            EndOnQuitSignals(300, [](int signal, int grace) {
                const char words[] = "late\n";
                if (signal == SIGTERM && grace == 300) (void)!write(2, words, sizeof words - 1);
            });
            Ready(fd);
            for (long start = NowMs(); NowMs() - start < 60000;) usleep(1000);  // never pumps
            return 30;
        },
        SIGTERM, 20000, &ended);
    EXPECT_EQ(status, 0);
    EXPECT_GE(ended, 250) << "the grace period was not given";
    std::printf("the busy program ended %ld ms after SIGTERM (grace 300 ms)\n", ended);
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

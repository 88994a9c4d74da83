/*
 * Starts a private Xvfb server and runs xdotool as child processes, spacing out in time every X
 * connection this process makes. Start spawns Xvfb with -displayfd, reads the display number it
 * writes to a pipe and points DISPLAY at it; the destructor stops a server the object still owns.
 * Xdo, XdoStart, VisibleWindow and Focus all launch xdotool through Spawn after PaceXConnection,
 * and mark its end with NoteXConnectionEnded. The time in g_lastConnection, shared under
 * g_paceLock, keeps 20 ms between one connection's close and the next one's opening.
 */
#include "tests/support/XDisplay.h"

#include "tests/support/ChildSignals.h"
#include "tests/support/Wait.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

extern char** environ;

namespace mztest {

namespace {

// argv points into the strings of `all`, which must stay alive until posix_spawnp returns; the
// program is looked up on PATH, and -1 is returned when the spawn fails.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, posix_spawn_file_actions_t* actions)
{
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    DefaultChildSignals(&attr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, program.c_str(), actions, &attr, argv.data(), environ) != 0) pid = -1;
    posix_spawnattr_destroy(&attr);
    return pid;
}

}  // namespace

PrivateDisplay::~PrivateDisplay()
{
    // m_pid is not positive when the server never started, or after StartForThisProcess gave it
    // up; there is nothing to stop then.
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    // SIGTERM first, polling without blocking until the patience runs out; a server still alive
    // then gets SIGKILL and a blocking wait, so no zombie is left.
    if (!WaitUntil([&] { return waitpid(m_pid, &status, WNOHANG) != 0; })) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
    }
}

bool PrivateDisplay::StartForThisProcess(std::string* why)
{
    // -terminate makes Xvfb end with its last client, and m_pid is cleared afterwards so the
    // destructor does not kill a server the toolkit still uses.
    m_terminate = true;
    if (!Start(why)) return false;
    m_pid = -1;
    return true;
}

bool PrivateDisplay::Start(std::string* why)
{
    int fds[2];
    if (pipe(fds) != 0) {
        *why = "no pipe";
        return false;
    }
    // The server writes its display number to the pipe once it takes clients.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // Xvfb's error output goes to xvfb.log in the current directory, emptied at each start.
    posix_spawn_file_actions_addopen(&actions, 2, "xvfb.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args{"-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
    if (m_terminate) args.push_back("-terminate");
    m_pid = Spawn("Xvfb", args, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end is closed so that, if Xvfb dies, read sees end of file instead of
    // waiting out the whole patience.
    close(fds[1]);
    if (m_pid <= 0) {
        close(fds[0]);
        *why = "Xvfb could not start (package xvfb)";
        return false;
    }
    std::string number;
    const long end = MonotonicMs() + kPatienceMs;
    // Reads one byte at a time, each poll bounded by the time left, until a newline, a timeout,
    // end of file or an error; "99\n" gives the number "99" and DISPLAY ":99".
    for (;;) {
        const long left = end - MonotonicMs();
        if (left <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char c = 0;
        if (read(fds[0], &c, 1) != 1) break;
        if (c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        *why = "Xvfb gave no display number (see xvfb.log)";
        return false;
    }
    m_name = ":" + number;
    setenv("DISPLAY", m_name.c_str(), 1);
    return true;
}

namespace {

std::mutex g_paceLock;
long g_lastConnection = 0;  // when this process last opened or closed one

}  // namespace

// The lock is held while sleeping, so concurrent callers queue up. If the last event was at 1000
// ms and it is now 1005, the thread sleeps 15 ms, then checks again in case the sleep ended early.
void PaceXConnection()
{
    constexpr long kGapMs = 20;
    std::lock_guard<std::mutex> guard(g_paceLock);
    for (long now = MonotonicMs(); g_lastConnection != 0 && now - g_lastConnection < kGapMs; now = MonotonicMs()) {
        timespec t{0, (kGapMs - (now - g_lastConnection)) * 1000000L};
        nanosleep(&t, nullptr);
    }
    g_lastConnection = MonotonicMs();
}

void NoteXConnectionEnded()
{
    std::lock_guard<std::mutex> guard(g_paceLock);
    g_lastConnection = MonotonicMs();
}

pid_t XdoStart(const std::vector<std::string>& args, const std::string& out)
{
    PaceXConnection();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!out.empty()) posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t pid = Spawn("xdotool", args, &actions);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// waitpid returns 0 while xdotool still runs; only a reaped process counts as ended and notes the
// closed connection. The status is -1 when it ended by a signal.
bool XdoEnded(pid_t pid, int* status)
{
    int s = 0;
    if (waitpid(pid, &s, WNOHANG) != pid) return false;
    NoteXConnectionEnded();
    if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return true;
}

int Xdo(const std::vector<std::string>& args, std::string* out)
{
    // mkstemp makes a unique file in the current directory; its descriptor is closed because
    // xdotool reopens the file by name for its output.
    char name[] = "xdotool-outXXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return -1;
    close(fd);
    const pid_t pid = XdoStart(args, name);
    int status = -1;
    if (pid > 0) waitpid(pid, &status, 0);
    NoteXConnectionEnded();
    if (out) {
        std::ifstream in(name);
        std::stringstream s;
        s << in.rdbuf();
        *out = s.str();
    }
    std::remove(name);
    return pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> TapArgs(const std::string& key, int ms)
{
    char pause[32];
    // A hold in seconds for xdotool's sleep: 50 ms gives "0.050", 1500 ms gives "1.500".
    std::snprintf(pause, sizeof pause, "%d.%03d", ms / 1000, ms % 1000);
    return {"keydown", key, "sleep", pause, "keyup", key};
}

std::string VisibleWindow(const std::string& name)
{
    std::string out;
    // search prints one window id per line; only the first is kept, and a nonzero exit, as when
    // nothing matches, gives "".
    if (Xdo({"search", "--onlyvisible", "--name", name}, &out) != 0) return "";
    return out.substr(0, out.find('\n'));
}

bool Focus(const std::string& window)
{
    // Each round runs xdotool twice, and each run is paced, so a round takes at least two 20 ms
    // gaps. The reported focus must equal `window` exactly.
    return WaitUntil([&] {
        std::string focus;
        Xdo({"windowfocus", window});
        return Xdo({"getwindowfocus"}, &focus) == 0 && focus.substr(0, focus.find('\n')) == window;
    });
}

}  // namespace mztest

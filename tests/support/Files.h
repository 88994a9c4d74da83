// Whole files as text or bytes, and counting in captured text: the small file
// work every test does.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace mztest {

namespace fs = std::filesystem;

// The built game, which no test may change: the working folder the layouts
// take the content from (MZ_TEST_RUN_DIR when set: a test that runs a test
// program over a copy of it) and the build's working and distribution folders.
fs::path RunDir();
// Whether `path`, its links followed, leads into the built game.
bool InBuiltGame(const fs::path& path);
// Makes `path` a place of the test's own to write, whatever an earlier case
// left on the way: each folder on the way below the current folder that is a
// link becomes a real folder holding links to what the linked one held, and a
// link at `path` itself goes (only the links, never what they lead to).
// Throws std::logic_error when the path still leads into the built game.
void OwnPath(const fs::path& path);

// The whole file; empty when it cannot be read.
std::string ReadText(const fs::path& path);
// A log file (UTF-8 on disk) as code page 932, the program's own text, so it
// compares with the program's literals; the bytes as they are when they are
// no UTF-8.
std::string ReadLog(const fs::path& path);
std::vector<uint8_t> ReadBytes(const fs::path& path);
// Replaces the file with exactly these bytes; throws std::logic_error, and
// writes nothing, when the path leads into the built game.
bool WriteText(const fs::path& path, std::string_view bytes);
bool WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes);

// How often `what` occurs in `text`, overlaps included.
size_t Count(std::string_view text, std::string_view what);
// Line feeds in `text`.
int LineCount(std::string_view text);

// Files may grow to `bytes` at most for its life, as on a full disk: a write
// past it fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Set() const { return m_set; }

private:
    bool m_set = false;
    unsigned long m_old = 0;
    void (*m_previous)(int) = nullptr;
};

// Runs body in a child process whose address space may grow by at most
// `headroom` bytes past what it holds at the fork, as on a machine without
// that memory: a reader that asks for what a file's header claims fails there.
// In a sanitizer build the room for AddressSanitizer's quarantine of freed
// blocks comes on top.
// The child's exit code is body's result (keep it below 100); -1 when the child
// ended otherwise (killed, aborted, or body threw: the exception is printed on
// standard error and the child ends there).
int RunWithAddressLimit(size_t headroom, const std::function<int()>& body);

// Temporaries named after a process: the pid of a child that has ended and
// been reaped, and a child that lives, waiting, until the object goes.
pid_t EndedPid();
class WaitingChild {
public:
    WaitingChild();
    ~WaitingChild();
    WaitingChild(const WaitingChild&) = delete;
    WaitingChild& operator=(const WaitingChild&) = delete;
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_release = -1;
};

// A FIFO in place of a file for the test's life. A reader that opens it and
// waits for the other side would hang the test: after the patience the trap
// opens and closes the other side again and again until the waiting call
// returns, and Sprung() tells that it had to (the code under test blocked).
// SIGPIPE is ignored from then on, so a released writer only sees EPIPE.
class FifoTrap {
public:
    explicit FifoTrap(const fs::path& path, int patienceSeconds = 20);
    ~FifoTrap();
    FifoTrap(const FifoTrap&) = delete;
    FifoTrap& operator=(const FifoTrap&) = delete;
    bool Made() const { return m_made; }
    bool Sprung() const { return m_sprung; }

private:
    fs::path m_path;
    bool m_made = false;
    std::atomic<bool> m_sprung{false};
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_watch;
};

// Standard error into a file for the object's life (a box that cannot show,
// or one cut to fit the screen, prints its whole text there).
class StderrToFile {
public:
    explicit StderrToFile(const fs::path& path);
    ~StderrToFile();
    StderrToFile(const StderrToFile&) = delete;
    StderrToFile& operator=(const StderrToFile&) = delete;

private:
    int m_saved = -1;
};

}  // namespace mztest

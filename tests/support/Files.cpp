/*
 * Tests use these to read whole files, write files only outside the built game, count in captured
 * text, and tie a resource limit, a signal setting, a child process or a descriptor to one
 * object's life. Every write passes InBuiltGame, which resolves links and refuses paths under the
 * run folder, the build's run folder or its dist sibling. OwnPath turns linked folders below the
 * current folder into real ones before that check. RunWithAddressLimit forks, so that a memory
 * cap, a crash or a throw stays in the child.
 */
#include "tests/support/Files.h"

#include "platform/Cp932.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mztest {

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ReadLog(const fs::path& path)
{
    const std::string utf8 = ReadText(path);
    std::string cp932;
    // When the text does not convert, the raw bytes are returned unchanged.
    return Utf8ToCp932(utf8, cp932) ? cp932 : utf8;
}

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

namespace {

// Whether `path` is `folder` or lies below it (both canonical).
bool Below(const fs::path& path, const fs::path& folder)
{
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    // The first case means every part of folder matched. The second covers a folder given with a
    // trailing separator, whose last part is empty: "/a/b/" and "/a/b/c" differ only at that empty
    // part.
    return f == folder.end() || (std::next(f) == folder.end() && f->empty());
}

}  // namespace

fs::path RunDir()
{
    const char* copy = std::getenv("MZ_TEST_RUN_DIR");
    // An empty MZ_TEST_RUN_DIR counts as unset.
    return copy && *copy ? fs::path(copy) : fs::path(MZ_RUN_DIR);
}

bool InBuiltGame(const fs::path& path)
{
    std::error_code ec;
    // weakly_canonical resolves links in the part of the path that exists, so a file not yet made
    // under a linked folder is judged where it would land. A path that cannot be resolved counts
    // as outside.
    const fs::path at = fs::weakly_canonical(fs::absolute(path), ec);
    if (ec) return false;
    const fs::path run = MZ_RUN_DIR;
    // A folder that fails to resolve is skipped, and the remaining ones are still checked.
    for (const fs::path& folder : {RunDir(), run, run.parent_path() / "dist"}) {
        const fs::path built = fs::weakly_canonical(folder, ec);
        if (!ec && Below(at, built)) return true;
    }
    return false;
}

void OwnPath(const fs::path& path)
{
    const fs::path here = fs::current_path();
    const fs::path whole = fs::absolute(path).lexically_normal();
    const fs::path below = whole.lexically_relative(here);
    // Only paths below the current folder are rebuilt; a path that climbs out with ".." is only
    // checked.
    if (!below.empty() && *below.begin() != "..") {
        fs::path at = here;
        for (const fs::path& part : below.parent_path()) {
            at /= part;
            if (!fs::is_symlink(at)) continue;
            // The target is read before the link is removed, since it is lost afterwards. The new
            // real folder gets one link per entry, so old content still reads through while new
            // files land in the real folder.
            const fs::path target = fs::canonical(at);
            fs::remove(at);
            fs::create_directory(at);
            for (const auto& e : fs::directory_iterator(target)) fs::create_symlink(e.path(), at / e.path().filename());
        }
        // A link at the path itself goes, so a later write makes a new file and does not follow
        // the link.
        if (fs::is_symlink(whole)) fs::remove(whole);
    }
    // The check comes after the rebuild, so it judges what the path leads to now.
    if (InBuiltGame(whole)) throw std::logic_error("a test would write into the built game: " + whole.string());
}

bool WriteText(const fs::path& path, std::string_view bytes)
{
    // The check comes before opening, because opening with trunc would already empty a built file.
    if (InBuiltGame(path)) throw std::logic_error("a test would write into the built game: " + fs::absolute(path).string());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

bool WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    return WriteText(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

size_t Count(std::string_view text, std::string_view what)
{
    size_t n = 0;
    // Searching again from at + 1 counts overlaps: "aa" occurs twice in "aaa". An empty `what`
    // matches at every position, which gives size + 1.
    for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

int LineCount(std::string_view text)
{
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

FileSizeLimit::FileSizeLimit(unsigned long bytes)
{
    struct rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
    m_old = limit.rlim_cur;
    // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG and not end the process. The
    // old handler is kept so the destructor can restore it. The hard limit stays as it was, so
    // asking for more than it allows fails and leaves Set() false.
    m_previous = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = bytes;
    m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    struct rlimit limit {};
    // Only the soft limit is restored, and only when the constructor actually set it.
    if (m_set && getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = m_old;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (m_previous) std::signal(SIGXFSZ, m_previous);
}

// AddressSanitizer keeps freed blocks mapped in its quarantine (256 MB unless
// ASAN_OPTIONS sets quarantine_size_mb) before it hands their room out again:
// a body that frees as it goes maps up to that much more than it holds.
static size_t SanitizerQuarantineBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    long mb = -1;
    const char* key = "quarantine_size_mb=";
    if (const char* options = std::getenv("ASAN_OPTIONS"))
        for (const char* at = std::strstr(options, key); at; at = std::strstr(at + 1, key))
            mb = std::strtol(at + std::strlen(key), nullptr, 10);  // the last one counts
    // The last quarantine_size_mb in ASAN_OPTIONS counts, and 256 applies when there is none:
    // "quarantine_size_mb=16" adds 16 << 20 = 16777216 bytes.
    return static_cast<size_t>(mb < 0 ? 256 : mb) << 20;
#else
    return 0;
#endif
}

int RunWithAddressLimit(size_t headroom, const std::function<int()>& body)
{
    headroom += SanitizerQuarantineBytes();
    unsigned long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The first field of statm is the process's whole virtual size, in pages.
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    if (pages == 0) return -1;
    const pid_t child = fork();
    if (child < 0) return -1;
    // The child's code when its body threw.
    constexpr int kThrew = 101;
    if (child == 0) {
        rlimit limit{};
        // The soft and hard limits are both set, so body cannot raise them: 50000 pages of 4096
        // bytes plus 64 MiB of headroom allows 271908864 bytes.
        limit.rlim_cur = limit.rlim_max = pages * static_cast<unsigned long>(sysconf(_SC_PAGESIZE)) + headroom;
        // Exit code 100 means the limit could not be set, and 101 means body threw; this is why
        // body's own results stay below 100.
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(100);
        // Nothing leaves the child but its exit: an exception caught by the
        // test framework would run the rest of the test program here again.
        try {
            // _exit skips atexit handlers and static destructors, so the child never runs the test
            // program's exit work.
            _exit(body());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "RunWithAddressLimit: the child threw: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "RunWithAddressLimit: the child threw.\n");
        }
        _exit(kThrew);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // A throw (101) and a death by signal both come back as -1.
    return WIFEXITED(status) && WEXITSTATUS(status) != kThrew ? WEXITSTATUS(status) : -1;
}

FifoTrap::FifoTrap(const fs::path& path, int patienceSeconds) : m_path(path)
{
    // SIGPIPE stays ignored for the whole process after this; it is not restored.
    std::signal(SIGPIPE, SIG_IGN);
    // Any file already at the path is removed first, because mkfifo fails on an existing path.
    fs::remove(path);
    m_made = ::mkfifo(path.c_str(), 0666) == 0;
    if (!m_made) return;
    m_watch = std::thread([this, patienceSeconds] {
        std::unique_lock<std::mutex> guard(m_lock);
        // When the destructor comes within the patience, the watcher leaves without ever touching
        // the FIFO.
        if (m_wake.wait_for(guard, std::chrono::seconds(patienceSeconds), [this] { return m_done; })) return;
        m_sprung = true;
        while (!m_wake.wait_for(guard, std::chrono::milliseconds(50), [this] { return m_done; })) {
            // On Linux, opening a FIFO with O_RDWR counts as both a reader and a writer, so a call
            // blocked in an open on either side completes. This repeats every 50 ms until the
            // destructor stops it.
            const int fd = ::open(m_path.c_str(), O_RDWR | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    });
}

FifoTrap::~FifoTrap()
{
    if (m_watch.joinable()) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // m_done is set under the lock, so the watcher's predicate cannot miss the notify.
            m_done = true;
        }
        m_wake.notify_all();
        m_watch.join();
    }
    std::error_code ignored;
    // The error_code form keeps the destructor from throwing.
    fs::remove(m_path, ignored);
}

pid_t EndedPid()
{
    const pid_t pid = fork();
    // The child exits at once and is reaped, so the returned pid names no process, not even a
    // zombie. A failed fork returns the negative value.
    if (pid == 0) _exit(0);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return pid;
}

WaitingChild::WaitingChild()
{
    int hold[2];
    if (pipe(hold) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
        char byte = 0;
        close(hold[1]);
        (void)!read(hold[0], &byte, 1);
        _exit(0);
    }
    close(hold[0]);
    m_release = hold[1];
}

WaitingChild::~WaitingChild()
{
    // The release end is closed before waitpid, because the child only exits once it sees end of
    // file; the reverse order would hang.
    if (m_release >= 0) close(m_release);
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
}

StderrToFile::StderrToFile(const fs::path& path)
{
    // Flushing first sends text that is still buffered to the old standard error.
    std::fflush(stderr);
    m_saved = dup(2);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    close(fd);
}

StderrToFile::~StderrToFile()
{
    // Flushing makes everything written during the object's life reach the file before descriptor
    // 2 is put back.
    std::fflush(stderr);
    dup2(m_saved, 2);
    close(m_saved);
}

}  // namespace mztest

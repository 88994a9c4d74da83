#include "platform/TextFile.h"

#include "platform/QuitSignals.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The line buffer getline grows, kept per thread from line to line; one that grew
// past a long line is given back rather than kept for the thread's life.
struct LineBuffer {
    char* data = nullptr;
    size_t size = 0;
    ~LineBuffer() { std::free(data); }
};
constexpr size_t kKeptLineBuffer = 64 * 1024;
}  // namespace

TextLineResult ReadTextLine(FILE* fp, std::string& line)
{
    line.clear();
    if (!fp) return TextLineResult::Error;
    // getline scans the stream's buffer for the line feed instead of a locked
    // call per byte; bytes after a NUL are kept, as the length says where the line ends.
    thread_local LineBuffer buffer;
    const ssize_t n = getline(&buffer.data, &buffer.size, fp);
    TextLineResult result = TextLineResult::Line;
    if (n < 0) {
        // Neither end nor stream error: getline could not grow its buffer.
        result = (std::feof(fp) && !std::ferror(fp)) ? TextLineResult::End : TextLineResult::Error;
    } else if ((n == 0 || buffer.data[n - 1] != '\n') && std::ferror(fp)) {
        result = TextLineResult::Error;  // the stream failed inside the line
    } else {
        size_t length = static_cast<size_t>(n);
        if (length > 0 && buffer.data[length - 1] == '\n') --length;
        if (length > 0 && buffer.data[length - 1] == '\r') --length;
        line.assign(buffer.data, length);
    }
    if (buffer.size > kKeptLineBuffer) {
        std::free(buffer.data);
        buffer.data = nullptr;
        buffer.size = 0;
    }
    return result;
}

namespace {
bool WriteWhole(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void (*g_holdBeforeReplace)(const std::string&) = nullptr;

// The process a temporary's name belongs to, from the part after ".tmp":
// "<pid>_<n>", or 0 when the tail is not of that form.
pid_t TemporaryOwner(const char* tail)
{
    const char* p = tail;
    if (*p == '0') return 0;  // never written with a leading zero
    long pid = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        pid = pid * 10 + (*p - '0');
        if (pid > INT_MAX) return 0;
    }
    if (*p != '_' || p == tail) return 0;
    const char* n = ++p;
    while (*p >= '0' && *p <= '9') ++p;
    return (*p == '\0' && p != n) ? static_cast<pid_t>(pid) : 0;
}

// The tail after "<file>.tmp" when the name is a temporary of that file.
const char* OwnTail(const char* name, const std::string& file)
{
    return std::strncmp(name, file.c_str(), file.size()) == 0 && std::strncmp(name + file.size(), ".tmp", 4) == 0
               ? name + file.size() + 4
               : nullptr;
}

// The tail after ".tmp" when the name is a temporary of some "<name><suffix>".
const char* SuffixTail(const char* name, const std::string& suffix)
{
    const std::string marked = suffix + ".tmp";
    const char* at = std::strstr(name, marked.c_str());
    if (!at || at == name) return nullptr;
    while (const char* next = std::strstr(at + 1, marked.c_str())) at = next;
    return at + marked.size();
}

// A save cut short by the end of its process leaves its temporary behind;
// the files of the folder whose name `tail` turns into "<pid>_<n>" go when
// that process is gone. Another process's live save keeps its temporary.
template <class Tail>
void RemoveStaleTemporaries(const std::string& folder, Tail tail)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const char* rest = tail(e->d_name);
        const pid_t owner = rest ? TemporaryOwner(rest) : 0;
        if (owner <= 0 || owner == ::getpid()) continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // still running, or not ours to know
        struct stat st;
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

// A new file beside the target, so the final rename stays on one file system.
int CreateTemporary(const std::string& target, std::string& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}
}  // namespace

void RemoveStaleTemporariesOfKind(const std::string& folder, const std::string& suffix)
{
    RemoveStaleTemporaries(folder, [&](const char* name) { return SuffixTail(name, suffix); });
}

void HoldReplaceFileForTest(void (*hold)(const std::string& temporary))
{
    g_holdBeforeReplace = hold;
}

bool ReplaceFileWhole(const std::string& path, const std::string& bytes, const char** step)
{
    // A quit signal's forced end waits for this save rather than cut it.
    SaveUnderWay saving;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
    RemoveStaleTemporaries(folder, [&](const char* name) { return OwnTail(name, file); });
    const char* failed = nullptr;
    std::string temporary;
    int fd = CreateTemporary(path, temporary);
    bool written = fd >= 0 && WriteWhole(fd, bytes);
    if (written && g_holdBeforeReplace) g_holdBeforeReplace(temporary);
    if (fd < 0) {
        failed = "open";
    } else if (!written || ::fsync(fd) != 0) {
        failed = "write";
        int saved = errno;
        ::close(fd);
        errno = saved;
    } else if (::close(fd) != 0) {
        failed = "close";
    } else if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        failed = "rename";
    }
    if (step) *step = failed;
    if (!failed) return true;
    if (fd >= 0) {
        int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
    }
    return false;
}

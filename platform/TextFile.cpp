#include "platform/TextFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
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

bool ReplaceFileWhole(const std::string& path, const std::string& bytes, const char** step)
{
    const char* failed = nullptr;
    std::string temporary;
    int fd = CreateTemporary(path, temporary);
    if (fd < 0) {
        failed = "open";
    } else if (!WriteWhole(fd, bytes) || ::fsync(fd) != 0) {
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

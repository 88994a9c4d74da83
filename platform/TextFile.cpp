#include "platform/TextFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

TextLineResult ReadTextLine(FILE* fp, std::string& line)
{
    line.clear();
    if (!fp) return TextLineResult::Error;
    bool any = false;
    for (;;) {
        int c = getc(fp);
        if (c == EOF) {
            if (ferror(fp)) {
                line.clear();
                return TextLineResult::Error;
            }
            if (!any) return TextLineResult::End;
            break;
        }
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return TextLineResult::Line;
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

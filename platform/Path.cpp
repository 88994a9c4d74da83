#include "platform/Path.h"
#include "platform/Cp932.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool exists(const std::string& p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

char asciiLower(unsigned char c)
{
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// Equal without regard to ASCII letter case. In code page 932 the trail byte of
// a character is never a letter, though it may look like one.
bool sameCaseless(const char* a, const char* b, bool cp932)
{
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (cp932 && IsCp932LeadByte(x)) {
            if (x != y || a[1] != b[1]) return false;
            if (!a[1]) return true;
            ++a, ++b;
            continue;
        }
        if (asciiLower(x) != asciiLower(y)) return false;
        if (!x) return true;
    }
}

// Finds an entry of dir that equals name without regard to letter case.
bool findCaseless(const std::string& dir, const std::string& name, bool cp932, std::string& found)
{
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool ok = false;
    while (dirent* e = readdir(d)) {
        if (sameCaseless(e->d_name, name.c_str(), cp932)) {
            found = e->d_name;
            ok = true;
            break;
        }
    }
    closedir(d);
    return ok;
}

// The exact path, else one whose components match without regard to letter case.
bool findOnDisk(const std::string& norm, bool cp932, std::string& out)
{
    if (norm.empty() || exists(norm)) {
        out = norm;
        return true;
    }
    std::string built;
    size_t pos = 0;
    if (norm[0] == '/') {
        built = "/";
        pos = 1;
    }
    while (pos <= norm.size()) {
        size_t next = norm.find('/', pos);
        if (next == std::string::npos) next = norm.size();
        std::string part = norm.substr(pos, next - pos);
        if (!part.empty()) {
            std::string candidate = built + part;
            if (!exists(candidate)) {
                std::string dir = built.empty() ? std::string(".") : built;
                std::string found;
                if (part == "." || part == ".." || !findCaseless(dir, part, cp932, found)) return false;
                candidate = built + found;
            }
            built = candidate;
            if (next < norm.size()) built += '/';
        }
        pos = next + 1;
    }
    out = built;
    return true;
}

} // namespace

std::string ResolvePath(const char* name)
{
    if (!name) return std::string();
    std::string norm(name);
    // A '\\' can be the trail byte of a CP932 character; only a single-byte one separates.
    for (size_t i = 0; i < norm.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(norm[i]);
        if (IsCp932LeadByte(c)) {
            ++i;
            continue;
        }
        if (c == '\\') norm[i] = '/';
    }
    std::string found;
    if (findOnDisk(norm, true, found)) return found;
    // Names in data are code page 932; files on disk are named in UTF-8.
    std::string utf8 = Cp932ToUtf8(norm);
    if (utf8 != norm && findOnDisk(utf8, false, found)) return found;
    return norm;
}

FILE* OpenRegularFile(const char* path, const char* mode)
{
    if (!path || !mode || !*mode) {
        errno = EINVAL;
        return nullptr;
    }
    const bool update = std::strchr(mode, '+') != nullptr;
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (mode[0]) {
    case 'r': flags |= update ? O_RDWR : O_RDONLY; break;
    case 'w': flags |= (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags |= (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return nullptr;
    }
    const int fd = ::open(path, flags, 0666);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = why;
        return nullptr;
    }
    // Only the open was to be quick: reads and writes of a file wait as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* f = fdopen(fd, mode);
    if (!f) {
        const int why = errno;
        ::close(fd);
        errno = why;
    }
    return f;
}

FILE* OpenResolved(const char* name, const char* mode)
{
    if (!name) return nullptr;
    return OpenRegularFile(ResolvePath(name).c_str(), mode);
}

#include "platform/Path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace {

bool exists(const std::string& p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

// Finds an entry of dir that equals name without regard to ASCII case.
bool findCaseless(const std::string& dir, const std::string& name, std::string& found)
{
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool ok = false;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            ok = true;
            break;
        }
    }
    closedir(d);
    return ok;
}

} // namespace

std::string ResolvePath(const char* name)
{
    if (!name) return std::string();
    std::string norm(name);
    // A '\\' can be the trail byte of a CP932 character; only a single-byte one separates.
    for (size_t i = 0; i < norm.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(norm[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            ++i;
            continue;
        }
        if (c == '\\') norm[i] = '/';
    }
    if (norm.empty() || exists(norm)) return norm;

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
                if (part == "." || part == ".." || !findCaseless(dir, part, found)) return norm;
                candidate = built + found;
            }
            built = candidate;
            if (next < norm.size()) built += '/';
        }
        pos = next + 1;
    }
    return built;
}

FILE* OpenResolved(const char* name, const char* mode)
{
    if (!name) return nullptr;
    return fopen(ResolvePath(name).c_str(), mode);
}

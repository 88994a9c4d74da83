#include "media/av/MediaPath.h"

#include "platform/Cp932.h"
#include "platform/Path.h"

#include <sys/stat.h>

std::string ResolveMediaPath(const char* name)
{
    // Separators are normalised on the CP932 text, where a '\\' can be a trail byte.
    std::string path = ResolvePath(name);
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return path;
    std::string utf8 = Cp932ToUtf8(path);
    if (utf8 == path) return path;
    return ResolvePath(utf8.c_str());
}

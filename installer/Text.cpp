#include "installer/Text.h"

#include "platform/Cp932.h"

#include <cstdarg>
#include <cstdio>

std::string U8(const char* cp932) { return Cp932ToUtf8(cp932 ? cp932 : ""); }

std::string FormatU8(const char* cp932Format, ...)
{
    // '%' is never the trail byte of a double-byte character, so the format
    // converts as a whole before the arguments go in.
    std::string format = U8(cp932Format);
    va_list ap;
    va_start(ap, cp932Format);
    va_list ap2;
    va_copy(ap2, ap);
    int n = vsnprintf(nullptr, 0, format.c_str(), ap);
    va_end(ap);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        vsnprintf(out.data(), out.size(), format.c_str(), ap2);
        out.resize(static_cast<size_t>(n));
    }
    va_end(ap2);
    return out;
}

std::string JoinU8(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

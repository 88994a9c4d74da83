/*
 * Converts text between CP932 bytes and UTF-8 through two process-wide iconv descriptors, one per
 * direction, each opened on first use and guarded by its own mutex. The shared loop run resets the
 * descriptor's shift state, converts through a fixed 1024-byte buffer, and on a bad sequence
 * either writes '?' and skips a byte or stops with false. Cp932NextCodePoint feeds one or two
 * bytes at a time through the same CP932-to-UTF-8 descriptor and then decodes the resulting UTF-8
 * sequence itself.
 */
#include "platform/Cp932.h"

#include <cerrno>
#include <iconv.h>
#include <mutex>

namespace {

// iconv descriptors carry shift state, so each use takes the lock.
struct Converter {
    iconv_t cd;
    std::mutex lock;
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Converter()
    {
        // iconv_open returns (iconv_t)-1 on failure, so only a descriptor that really opened is
        // closed.
        if (cd != (iconv_t)-1) iconv_close(cd);
    }
};

Converter& toUtf8()
{
    // A function-local static is built once, on the first call, with thread-safe initialization.
    static Converter c("UTF-8", "CP932");
    return c;
}

Converter& fromUtf8()
{
    static Converter c("CP932", "UTF-8");
    return c;
}

// Converts; on an invalid sequence either substitutes '?' and skips one byte,
// or fails, as asked.
bool run(Converter& c, const std::string& in, std::string& out, bool substitute)
{
    out.clear();
    if (c.cd == (iconv_t)-1) return false;
    std::lock_guard<std::mutex> guard(c.lock);
    // An all-null call resets the shift state, so a conversion that stopped partway earlier does
    // not affect this one.
    iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buf[1024];
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(c.cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, dst - buf);
        if (r == (size_t)-1) {
            // E2BIG only means the buffer filled; its bytes were already appended above, so
            // looping again resumes from the same src.
            if (errno == E2BIG) continue;
            if (!substitute) return false;
            out.push_back('?');
            ++src;
            --srcLeft;
        }
    }
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    // A null input flushes any closing shift sequence the target encoding needs.
    iconv(c.cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, dst - buf);
    return true;
}

} // namespace

std::string Cp932ToUtf8(const std::string& cp932)
{
    std::string out;
    run(toUtf8(), cp932, out, true);
    return out;
}

bool Utf8ToCp932(const std::string& utf8, std::string& out)
{
    return run(fromUtf8(), utf8, out, false);
}

char32_t Cp932NextCodePoint(const std::string& text, size_t& pos)
{
    if (pos >= text.size()) return 0;
    unsigned char c = static_cast<unsigned char>(text[pos]);
    // A lead byte in the last position is taken alone, so pos never passes text.size().
    size_t len = (IsCp932LeadByte(c) && pos + 1 < text.size()) ? 2 : 1;
    std::string utf8;
    bool ok = run(toUtf8(), text.substr(pos, len), utf8, false);
    pos += len;
    // A lead byte with no trail, such as a final 0x81, fails conversion and yields 0xFFFD, with
    // pos advanced by one.
    if (!ok || utf8.empty()) return 0xFFFD;
    // Decode the single UTF-8 sequence.
    const unsigned char* u = reinterpret_cast<const unsigned char*>(utf8.data());
    if (u[0] < 0x80) return u[0];
    if ((u[0] & 0xE0) == 0xC0 && utf8.size() >= 2) return ((u[0] & 0x1F) << 6) | (u[1] & 0x3F);
    if ((u[0] & 0xF0) == 0xE0 && utf8.size() >= 3)
        return ((u[0] & 0x0F) << 12) | ((u[1] & 0x3F) << 6) | (u[2] & 0x3F);
    if ((u[0] & 0xF8) == 0xF0 && utf8.size() >= 4)
        return ((u[0] & 0x07) << 18) | ((u[1] & 0x3F) << 12) | ((u[2] & 0x3F) << 6) | (u[3] & 0x3F);
    return 0xFFFD;
}

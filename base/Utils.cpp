/*
 * Implements the CGStr string, which keeps its text in a malloc'd buffer or holds no buffer at
 * all, and three small helpers. Set, Assign and operator= copy text through Store, which reuses
 * the current buffer when it is large enough and otherwise makes a new copy. The caller frees the
 * old buffer only when Store returned a different pointer. Append always builds a fresh buffer of
 * the joined length.
 */
#include "base/Utils.h"

#include "platform/Random.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

CUtils::~CUtils() = default;

namespace {
// Returns null when malloc fails; callers treat that as out of memory.
char* CopyText(const char* text, size_t len)
{
    char* p = static_cast<char*>(std::malloc(len + 1));
    if (!p) return nullptr;
    std::memcpy(p, text, len);
    p[len] = '\0';
    return p;
}
}

CGStr::CGStr() : m_buffer(nullptr) {}

CGStr::CGStr(const char* text) : m_buffer(nullptr)
{
    Set(text);
}

CGStr::CGStr(const CGStr& other) : m_buffer(nullptr)
{
    Assign(other);
}

CGStr::~CGStr()
{
    std::free(m_buffer);
}

char* CGStr::Store(const char* text, size_t len)
{
    // Token after token goes through the same string: reuse its room.
    if (m_buffer && len < malloc_usable_size(m_buffer)) {
        // memmove because the source may overlap this buffer, for example a suffix of this
        // string's own text. The strict less-than check leaves room for the NUL.
        std::memmove(m_buffer, text, len);
        m_buffer[len] = '\0';
        return m_buffer;
    }
    // Copy before freeing, so text may point into our own buffer.
    return CopyText(text, len);
}

int CGStr::Set(const char* text)
{
    if (!text) {
        Release();
        return 1;
    }
    char* p = Store(text, std::strlen(text));
    if (!p) return 0;
    // When Store reused the buffer, p equals m_buffer, and freeing it would drop the live text.
    if (p != m_buffer) std::free(m_buffer);
    m_buffer = p;
    return 1;
}

int CGStr::Release()
{
    std::free(m_buffer);
    m_buffer = nullptr;
    return 1;
}

int CGStr::Clear()
{
    return Release();
}

int CGStr::Assign(const CGStr& other)
{
    if (&other == this) return 1;
    // A source without a buffer leaves this one without a buffer too, not holding "".
    if (!other.m_buffer) return Release();
    char* p = Store(other.m_buffer, std::strlen(other.m_buffer));
    if (p != m_buffer) std::free(m_buffer);
    m_buffer = p;  // a failed copy leaves the string empty
    return p ? 1 : 0;
}

CGStr& CGStr::operator=(const char* text)
{
    // Assigning this string's own text is a no-op; a pointer into the middle of the buffer still
    // goes through Store.
    if (text == m_buffer) return *this;
    if (!text) {
        Release();
        return *this;
    }
    char* p = Store(text, std::strlen(text));
    if (p != m_buffer) std::free(m_buffer);
    m_buffer = p;  // a failed copy leaves the string empty
    return *this;
}

CGStr& CGStr::operator=(const CGStr& other)
{
    Assign(other);
    return *this;
}

int CGStr::GetLength() const
{
    return m_buffer ? static_cast<int>(std::strlen(m_buffer)) : 0;
}

int CGStr::Append(const char* text)
{
    if (!text) return 1;
    size_t a = m_buffer ? std::strlen(m_buffer) : 0;
    size_t b = std::strlen(text);
    char* p = static_cast<char*>(std::malloc(a + b + 1));
    // On failure the old text is kept and 0 is returned. "ab" plus "cd" allocates 5 bytes.
    if (!p) return 0;
    if (a) std::memcpy(p, m_buffer, a);
    std::memcpy(p + a, text, b);
    p[a + b] = '\0';
    std::free(m_buffer);
    m_buffer = p;
    return 1;
}

int CGStr::Append(const CGStr& other)
{
    return Append(other.m_buffer);
}

CGStr& CGStr::operator+=(const char* text)
{
    Append(text);
    return *this;
}

CGStr& CGStr::operator+=(const CGStr& other)
{
    Append(other);
    return *this;
}

CGStr CGStr::operator+(const CGStr& other) const
{
    CGStr result(*this);
    result.Append(other);
    return result;
}

bool CGStr::operator==(const char* text) const
{
    // Two strings without buffers are equal, but no buffer never equals "".
    if (!text || !m_buffer) return !text && !m_buffer;
    return std::strcmp(m_buffer, text) == 0;
}

bool CGStr::operator==(const CGStr& other) const
{
    return *this == other.m_buffer;
}

bool CGStr::operator!=(const char* text) const
{
    return !(*this == text);
}

bool CGStr::operator!=(const CGStr& other) const
{
    return !(*this == other);
}

int CGStr::StartsWith(const char* prefix) const
{
    if (!m_buffer || !prefix) return 0;
    // An empty prefix matches any string that has a buffer.
    return std::strncmp(m_buffer, prefix, std::strlen(prefix)) == 0 ? 1 : 0;
}

CGStr GetTimeStamp()
{
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char text[64];
    // Month is zero-based and the year counts from 1900 in tm, hence the corrections.
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return CGStr(text);
}

double GetPI()
{
    return 3.141592653589793;
}

float RandomFloat(float value, float offset, float width)
{
    // With MzRand returning 32767, value 1, offset 2 and width 4 give 1 + 2 + 4 = 7.
    float r = static_cast<float>(MzRand()) / 32767.0f;
    float base = value + offset;
    float spread = width * r;
    return base + spread;
}

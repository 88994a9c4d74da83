#include "base/NumText.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace {
locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}

double ParseDecimalDouble(const char* text)
{
    if (!text) return 0.0;
    const char* p = text;
    while (IsSpace(*p)) ++p;
    const char* digits = p;
    if (*digits == '+' || *digits == '-') ++digits;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return 0.0;
    return strtod_l(p, nullptr, CLocale());
}

int64_t ParseDecimalInteger(const char* text)
{
    if (!text) return 0;
    errno = 0;
    long long v = std::strtoll(text, nullptr, 10);
    return static_cast<int64_t>(v);
}

uint32_t ParseHex32(const char* text)
{
    if (!text || text[0] != '0' || text[1] != 'x') return 0;
    uint64_t v = 0;
    for (const char* p = text + 2;; ++p) {
        int d;
        if (*p >= '0' && *p <= '9') d = *p - '0';
        else if (*p >= 'a' && *p <= 'f') d = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F') d = *p - 'A' + 10;
        else break;
        v = v * 16 + static_cast<uint64_t>(d);
        if (v > 0xFFFFFFFFu) return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(v);
}

int32_t ClampToInt32(int64_t value)
{
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

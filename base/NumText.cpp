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

// Scripts write numbers like "-3.000000": digits, a point, digits and nothing
// else. Such a number whose digits fit in 53 bits with at most 22 after the
// point is m / 10^k of two exact doubles, one correctly rounded division: the
// very double strtod gives, without its cost. Anything else goes to strtod.
bool ParsePlainDecimal(const char* p, double& value)
{
    static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    uint64_t mantissa = 0;
    int digits = 0, fraction = 0;
    bool point = false;
    for (;; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (++digits > 19) return false;  // the mantissa could overflow
            mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
            if (point) ++fraction;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (*p != '\0' || digits == 0 || fraction > 22 || mantissa > (uint64_t{1} << 53)) return false;
    const double v = static_cast<double>(mantissa) / kPowers[fraction];
    value = negative ? -v : v;
    return true;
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
    double value;
    if (ParsePlainDecimal(p, value)) return value;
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

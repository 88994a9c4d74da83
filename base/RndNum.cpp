/*
 * Evaluates and prints the four random-value kinds. Each Evaluate returns the plain value when the
 * width is 0; otherwise it takes r = MzRand() / 32767 and returns value + offset + width * r,
 * using the one generator shared by every draw. ToString gives the bare value for a constant and
 * the "rnd( ... )" form otherwise.
 */
#include "base/RndNum.h"

#include "platform/Random.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {
float NextR()
{
    return static_cast<float>(MzRand()) / 32767.0f;
}

// Example: value 10, width 4, offset 1 and r 0.5 give 11 + 2 = 13. The value and offset are added
// in 64 bits first, so 2147483647 + 1 cannot wrap before the float conversion.
int32_t EvaluateInteger(int32_t value, int32_t width, int32_t offset)
{
    if (width == 0) return value;
    float r = NextR();
    float base = static_cast<float>(static_cast<int64_t>(value) + offset);
    float sum = base + static_cast<float>(width) * r;
    // Truncation toward zero, kept inside the 32-bit range.
    if (!(sum > -2147483648.0f)) return INT32_MIN;
    // A sum at or beyond 2^31 cannot be cast to int32_t, so it saturates; the check above also
    // catches NaN.
    if (sum >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(sum);
}

CGStr IntegerText(int32_t value, int32_t width, int32_t offset)
{
    char text[96];
    if (width == 0) {
        std::snprintf(text, sizeof text, "%d", value);
    } else {
        // Lists the three fields in field order, for example "rnd( 10 , 4 , 1 )".
        std::snprintf(text, sizeof text, "rnd( %d , %d , %d )", value, width, offset);
    }
    return CGStr(text);
}

// "%f" without the locale: six decimals, correctly rounded.
void AppendFixed(CGStr& out, float value)
{
    char text[128];
    // The end is one byte short of the buffer so the NUL written at result.ptr always fits; 1.5f
    // gives "1.500000".
    auto result = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, 6);
    *result.ptr = '\0';
    out.Append(text);
}
}

int32_t CGRndLong::Evaluate() const
{
    return EvaluateInteger(m_value, m_width, m_offset);
}

CGStr CGRndLong::ToString() const
{
    return IntegerText(m_value, m_width, m_offset);
}

int CGRndInt::Evaluate() const
{
    return EvaluateInteger(m_value, m_width, m_offset);
}

CGStr CGRndInt::ToString() const
{
    return IntegerText(m_value, m_width, m_offset);
}

float CGRndFloat::Evaluate() const
{
    // A width of exactly 0 returns without drawing, so the shared generator does not advance.
    if (m_width == 0.0f) return m_value;
    float r = NextR();
    float base = m_value + m_offset;
    float spread = m_width * r;
    return base + spread;
}

CGStr CGRndFloat::ToString() const
{
    CGStr text("");
    if (m_width == 0.0f) {
        AppendFixed(text, m_value);
        return text;
    }
    text.Append("rnd( ");
    AppendFixed(text, m_value);
    text.Append(" , ");
    AppendFixed(text, m_width);
    text.Append(" , ");
    AppendFixed(text, m_offset);
    text.Append(" )");
    return text;
}

int CGRndBOOL::Evaluate() const
{
    if (m_width == 0) return m_value;
    // When random, the stored value is ignored and only the generator's low bit decides.
    return MzRand() & 1;
}

CGStr CGRndBOOL::ToString() const
{
    // Only 1 prints as TRUE; any other value prints as FALSE.
    const char* value = m_value == 1 ? "TRUE" : "FALSE";
    if (m_width == 0) return CGStr(value);
    CGStr text("rnd( ");
    text.Append(value);
    text.Append(" , TRUE )");
    return text;
}

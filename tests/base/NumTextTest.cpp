// Number texts: the plain-decimal shortcut gives strtod's double bit for bit.
#include "base/NumText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <locale.h>
#include <random>
#include <string>

namespace {

double Reference(const std::string& text)
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(text.c_str(), nullptr, c);
}

uint64_t Bits(double d)
{
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

TEST(NumTextTest, DecimalsAreStrtodsDoubleBitForBit)
{
    // Forms on both sides of the shortcut: signs, bare points, 2^53 and just past
    // it, 19 and 20 digits, 22 and 23 places, exponents, trailing text, blanks.
    const char* const forms[] = {"0", "-0", "+0", "-0.000000", "0.1", "-3.000000", "440.000000", "3.141593", "5.",
                                 ".5", "+.25", "-.", ".", "", "-", "9007199254740992", "9007199254740993",
                                 "90071992547409.93", "1234567890123456789", "12345678901234567890",
                                 "0.0000000000000000000001", "0.00000000000000000000001", "1e3", "2.5E-3", "1.2.3",
                                 "7abc", "  7.5", "inf", "-nan", "00000000000000000012.5", "0.30000000000000004"};
    for (const char* f : forms) {
        SCOPED_TRACE(f);
        EXPECT_EQ(Bits(ParseDecimalDouble(f)), Bits(Reference(f)));
    }
    EXPECT_EQ(ParseDecimalDouble("0x10"), 0.0);

    // Random plain decimals of 1 to 20 digits, the point anywhere or nowhere.
    std::mt19937 random(123456);
    for (int n = 0; n < 20000; ++n) {
        const int digits = 1 + static_cast<int>(random() % 20);
        const int point = static_cast<int>(random() % (digits + 2)) - 1;  // -1: none
        std::string text = random() % 3 == 0 ? "-" : "";
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (point == digits) text += '.';
        ASSERT_EQ(Bits(ParseDecimalDouble(text.c_str())), Bits(Reference(text))) << text;
    }
}

}  // namespace

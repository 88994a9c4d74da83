/*
 * Tests the random-number values CGRndLong, CGRndInt, CGRndFloat and CGRndBOOL, each built from a
 * value, a width and an offset. With width 0, Evaluate returns the value and draws nothing.
 * Otherwise it draws once from MzRand and returns value + offset + width × draw / 32767. ToString
 * prints a plain number or "rnd( value , width , offset )".
 */
#include "base/RndNum.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Seeds whose first draw is known (computed outside the code under test:
// seed = (s1 - 2531011) * inverse(214013) mod 2^32 for the wanted state s1).
constexpr uint32_t kSeedFirstDrawZero = 2708534849u;    // first draw 0
constexpr uint32_t kSeedFirstDrawMax = 4028364353u;     // first draw 32767
// Seed 123456 draws 9977, 22818, 10150, 16017, 7706, 20368, 21548, 8141, 828, 19946.
const int kReference[10] = {9977, 22818, 10150, 16017, 7706, 20368, 21548, 8141, 828, 19946};

TEST(RndNumTest, ConstantsEvaluateAndPrint)
{
    // Width 0 makes a constant that returns 7 on every call.
    CGRndLong l(7, 0, 0);
    CGRndInt i(7, 0, 0);
    CGRndFloat f(7, 0, 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(l.Evaluate(), 7);
        EXPECT_EQ(i.Evaluate(), 7);
        EXPECT_EQ(f.Evaluate(), 7.0f);
    }
    EXPECT_STREQ(l.ToString().GetText(), "7");
    EXPECT_STREQ(i.ToString().GetText(), "7");
    // Floats print with six decimals; a width of 0 prints the bare value, even with a nonzero
    // offset.
    EXPECT_STREQ(f.ToString().GetText(), "7.000000");
    EXPECT_STREQ(CGRndLong(10, 5, -2).ToString().GetText(), "rnd( 10 , 5 , -2 )");
    EXPECT_STREQ(CGRndFloat(1.5f, 2, -0.5f).ToString().GetText(), "rnd( 1.500000 , 2.000000 , -0.500000 )");
    EXPECT_STREQ(CGRndFloat(-0.1f, 0, 0).ToString().GetText(), "-0.100000");
}

TEST(RndNumTest, FlagTextReadsBackAsScript)
{
    struct Case {
        int value, width;
        const char* text;
    };
    // A random flag must print the form the block reader accepts, never "rnd()".
    const std::vector<Case> cases = {
        {0, 1, "rnd( FALSE , TRUE )"}, {1, 1, "rnd( TRUE , TRUE )"}, {1, 0, "TRUE"}, {0, 0, "FALSE"}, {5, 0, "FALSE"},
    };
    for (const Case& c : cases) {
        // The value 5 with width 0 prints FALSE: only 1 prints TRUE.
        EXPECT_STREQ(CGRndBOOL(c.value, c.width, 0).ToString().GetText(), c.text);
    }
}

TEST(RndNumTest, ConstantsDrawNothingAndRandomsDrawOnce)
{
    MzSrand(123456);
    CGRndFloat f(2.5f, 0.0f, 9.0f);
    CGRndLong l(3, 0, 4);
    CGRndBOOL b(1, 0, 0);
    f.Evaluate();
    l.Evaluate();
    b.Evaluate();
    // Offsets alone make no draw, so the next draw is still the reference sequence's first.
    EXPECT_EQ(MzRand(), kReference[0]);

    // Random flags are the low bits of the reference sequence, one draw each.
    MzSrand(123456);
    CGRndBOOL flag(0, 1, 0);
    // Each random flag takes one draw and returns its lowest bit.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(flag.Evaluate(), kReference[k] & 1) << k;

    MzSrand(123456);
    CGRndLong rl(0, 1, 0);
    CGRndFloat rf(0, 1, 0);
    rl.Evaluate();
    rf.Evaluate();
    // One draw each for rl and rf leaves the third reference number next.
    EXPECT_EQ(MzRand(), kReference[2]);
}

TEST(RndNumTest, IntegerSpreadBoundsAndTruncation)
{
    struct Case {
        int32_t value, width, offset;
        uint32_t seed;
        int32_t expected;
    };
    // For 10,5,-2: draw 0 gives 10 - 2 = 8 and draw 32767 gives 8 + 5 = 13. The last case shows
    // the result stays at 2147483647 instead of wrapping.
    const std::vector<Case> cases = {
        {10, 5, -2, kSeedFirstDrawZero, 8},
        {10, 5, -2, kSeedFirstDrawMax, 13},
        {-3, 1, 0, kSeedFirstDrawZero, -3},
        {-3, 1, 0, kSeedFirstDrawMax, -2},
        {-3, 1, 0, 123456, -2},  // -3 + 0.30... truncates toward zero
        {2147483647, 10, 0, kSeedFirstDrawMax, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << "," << c.width << "," << c.offset << " seed " << c.seed);
        MzSrand(c.seed);
        EXPECT_EQ(CGRndLong(c.value, c.width, c.offset).Evaluate(), c.expected);
        MzSrand(c.seed);
        EXPECT_EQ(CGRndInt(c.value, c.width, c.offset).Evaluate(), c.expected);
    }
    MzSrand(kSeedFirstDrawMax);
    // For floats, 1 - 4 + 8 × 32767 / 32767 = 5, and draw 0 gives 1 - 4 = -3.
    EXPECT_EQ(CGRndFloat(1.0f, 8.0f, -4.0f).Evaluate(), 5.0f);
    MzSrand(kSeedFirstDrawZero);
    EXPECT_EQ(CGRndFloat(1.0f, 8.0f, -4.0f).Evaluate(), -3.0f);
}

TEST(RndNumTest, InitializeCopyAndSet)
{
    CGRndFloat f(1, 2, 3);
    CGRndFloat g;
    // Copy assignment carries all three fields over.
    g = f;
    EXPECT_EQ(g.GetValue(), 1.0f);
    EXPECT_EQ(g.GetWidth(), 2.0f);
    EXPECT_EQ(g.GetOffset(), 3.0f);
    EXPECT_EQ(g.Initialize(), 1);
    // Initialize resets both the width and the value to zero and returns 1.
    EXPECT_EQ(g.GetWidth(), 0.0f);
    EXPECT_EQ(g.GetValue(), 0.0f);

    CGRndBOOL b(1, 1, 0);
    CGRndNum<int>& base = b;
    CGRndBOOL other(0, 0, 0);
    // Assigning through the base reference still replaces the flag's value and width, so it prints
    // the constant "FALSE".
    base = other;
    EXPECT_STREQ(b.ToString().GetText(), "FALSE");
    EXPECT_EQ(b.Set(1, 0, 0), 1);
    EXPECT_STREQ(b.ToString().GetText(), "TRUE");
    EXPECT_EQ(b.Release(), 1);
    EXPECT_EQ(b.GetValue(), 0);
}

}  // namespace

#include "base/Utils.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The four kinds of text a CGStr meets: no buffer, "", "a", and a null pointer
// (which, set into a CGStr, gives no buffer again).
enum Kind { NoBuffer, EmptyText, A, Null };
const char* KindText(Kind k)
{
    switch (k) {
    case EmptyText: return "";
    case A: return "a";
    default: return nullptr;
    }
}
CGStr Make(Kind k)
{
    return k == NoBuffer ? CGStr() : CGStr(KindText(k));
}

TEST(CGStrTest, EqualityTableOverNoBufferEmptyAndText)
{
    // Expected equality of a string of kind `left` with the text/string of kind `right`.
    struct Case {
        Kind left, right;
        int equal;
    };
    const std::vector<Case> cases = {
        {NoBuffer, NoBuffer, 1}, {NoBuffer, EmptyText, 0}, {NoBuffer, A, 0},  {NoBuffer, Null, 1},
        {EmptyText, NoBuffer, 0}, {EmptyText, EmptyText, 1}, {EmptyText, A, 0}, {EmptyText, Null, 0},
        {A, NoBuffer, 0},        {A, EmptyText, 0},        {A, A, 1},         {A, Null, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "left " << c.left << " right " << c.right);
        CGStr left = Make(c.left);
        if (c.right != NoBuffer) {
            EXPECT_EQ(left == KindText(c.right), c.equal);
            EXPECT_EQ(left != KindText(c.right), 1 - c.equal);
        }
        CGStr right = Make(c.right);
        EXPECT_EQ(left == right, c.equal);
        EXPECT_EQ(left != right, 1 - c.equal);
    }
}

TEST(CGStrTest, SelfAssignAndSelfAppendKeepText)
{
    for (Kind k : {NoBuffer, EmptyText, A}) {
        SCOPED_TRACE(k);
        CGStr s = Make(k);
        CGStr& alias = s;
        s = alias;
        EXPECT_EQ(s == KindText(k), 1);
        EXPECT_EQ(s.Assign(alias), 1);
        EXPECT_EQ(s == KindText(k), 1);
        // Assigning our own buffer as a C string must not read freed memory.
        s = s.GetText();
        EXPECT_EQ(s == KindText(k), 1);
        EXPECT_EQ(s.Set(s.GetText()), 1);
        EXPECT_EQ(s == KindText(k), 1);

        EXPECT_EQ(s.Append(alias), 1);
        std::string twice = std::string(KindText(k) ? KindText(k) : "") + (KindText(k) ? KindText(k) : "");
        if (k == NoBuffer) {
            EXPECT_EQ(s.GetText(), nullptr);
        } else {
            EXPECT_STREQ(s.GetText(), twice.c_str());
        }
        s += s.GetText();
        EXPECT_EQ(s.GetLength(), static_cast<int>(twice.size() * 2));
    }
}

TEST(CGStrTest, AppendLengthAndConcatenation)
{
    CGStr s;
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.Append(static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(s.Append(CGStr()), 1);
    EXPECT_EQ(s.GetText(), nullptr);  // still no buffer
    EXPECT_EQ(s.Append("ab"), 1);
    s += CGStr("cd");
    EXPECT_STREQ(s.GetText(), "abcd");
    EXPECT_EQ(s.GetLength(), 4);
    CGStr t = s + CGStr("ef");
    EXPECT_STREQ(t.GetText(), "abcdef");
    EXPECT_STREQ(s.GetText(), "abcd");
    EXPECT_EQ(s.Set(nullptr), 1);
    EXPECT_EQ(s == nullptr, 1);
    EXPECT_EQ(s.StartsWith("0x"), 0);
    s = "0x1F";
    EXPECT_EQ(s.StartsWith("0x"), 1);
    EXPECT_EQ(s.StartsWith("0X"), 0);
    CGStr copy(s);
    EXPECT_STREQ(copy.GetText(), "0x1F");
    EXPECT_NE(copy.GetText(), s.GetText());
}

TEST(CGValueTest, ApproachTable)
{
    struct Case {
        int from, target, step;
        std::vector<int> values;  // value after each call until reached
    };
    std::vector<int> down;
    for (int v = 248; v >= 32; v -= 2) down.push_back(v);
    const std::vector<Case> cases = {
        {250, 32, 2, down},
        {31, 32, 5, {32}},
        {31, 32, -5, {32}},
        {40, 32, -5, {35, 32}},
        {5, 5, 3, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.target << " step " << c.step);
        CGInt v;
        v.SetValue(c.from);
        for (size_t i = 0; i < c.values.size(); ++i) {
            int reached = v.Approach(c.target, c.step);
            EXPECT_EQ(v.GetValue(), c.values[i]);
            EXPECT_EQ(reached, i + 1 == c.values.size() ? 1 : 0);
        }
    }
    // A step of 0 reports the target as reached without moving.
    CGLong l;
    l.SetValue(10);
    EXPECT_EQ(l.Approach(20, 0), 1);
    EXPECT_EQ(l.GetValue(), 10);
    EXPECT_EQ(l.IsEqual(10), 1);
    EXPECT_EQ(l.IsEqual(11), 0);
}

TEST(UtilsTest, TimeStampIsLocalTimeInFourteenDigits)
{
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::time_t before = std::time(nullptr);
        CGStr stamp = GetTimeStamp();
        std::time_t after = std::time(nullptr);
        if (before != after) continue;  // the second turned over; try again
        std::tm t{};
        localtime_r(&before, &t);
        char expected[32];
        std::snprintf(expected, sizeof expected, "%04d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                      t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
        EXPECT_STREQ(stamp.GetText(), expected);
        EXPECT_EQ(stamp.GetLength(), 14);
        return;
    }
    FAIL() << "clock kept turning over";
}

TEST(UtilsTest, PiAndRandomFloat)
{
    EXPECT_EQ(GetPI(), 3.141592653589793);
    // Seed 123456 draws 32767 at some point: find it with an independent copy of
    // the generator, then check RandomFloat(0, -4, 8) gives exactly 4 there.
    uint32_t state = 123456;
    int draws = 0;
    for (;; ++draws) {
        state = state * 214013u + 2531011u;
        if (((state >> 16) & 0x7FFF) == 32767) break;
        ASSERT_LT(draws, 10000000);
    }
    MzSrand(123456);
    for (int i = 0; i < draws; ++i) MzRand();
    EXPECT_EQ(RandomFloat(0.0f, -4.0f, 8.0f), 4.0f);

    // Exactly one number per call (seed 123456 draws 9977, then 22818).
    MzSrand(123456);
    RandomFloat(0, 0, 1);
    EXPECT_EQ(MzRand(), 22818);
}

TEST(RandomTest, Seed123456ReferenceSequence)
{
    // Computed outside the code under test (Python: s=(s*214013+2531011)%2**32; (s>>16)&0x7fff).
    const int expected[10] = {9977, 22818, 10150, 16017, 7706, 20368, 21548, 8141, 828, 19946};
    MzSrand(123456);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(MzRand(), expected[i]) << "draw " << i;
}

}  // namespace

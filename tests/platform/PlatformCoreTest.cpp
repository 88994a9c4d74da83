/*
 * Unit tests for the platform layer: the seeded generator against fixed reference sequences and
 * its range, the line reader on mixed line ends and very long lines, the path resolver's separator
 * and letter-case matching, CP932 lead-byte classification and conversion to and from UTF-8, and
 * the millisecond timer. The path test makes a temporary tree, switches the working directory into
 * it so the resolver's relative names are matched there, then switches back and removes the tree.
 */
#include "platform/Cp932.h"
#include "platform/Path.h"
#include "platform/Random.h"
#include "platform/TextFile.h"
#include "platform/win/Time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(Random, SequenceMatchesTheClassicGenerator)
{
    // Reference values of the 15-bit LCG, computed independently.
    MzSrand(123456);
    const int expected[] = {9977, 22818, 10150, 16017, 7706, 20368, 21548, 8141, 828, 19946};
    // Each call advances the generator once, so this list is the exact sequence after seeding with
    // 123456.
    for (int e : expected) EXPECT_EQ(MzRand(), e);

    // Reseeding restarts the sequence from the new seed.
    MzSrand(1);
    EXPECT_EQ(MzRand(), 41);
    EXPECT_EQ(MzRand(), 18467);
    EXPECT_EQ(MzRand(), 6334);
}

TEST(Random, StaysInRange)
{
    MzSrand(7);
    // ASSERT stops at the first value outside 0..MZ_RAND_MAX instead of reporting thousands of
    // failures.
    for (int i = 0; i < 100000; ++i) {
        int r = MzRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, MZ_RAND_MAX);
    }
}

TEST(TextFile, ReadsLinesOfAnyLengthWithEitherLineEnd)
{
    std::string longLine(100000, 'x');
    // Covers CRLF, a bare LF, an empty CRLF line, a 100000-character line and a last line with no
    // terminator that must still come back as a line: five lines in all.
    std::string text = "first\r\nsecond\n\r\n" + longLine + "\nlast";
    FILE* fp = tmpfile();
    fwrite(text.data(), 1, text.size(), fp);
    rewind(fp);
    std::vector<std::string> lines;
    std::string line;
    while (ReadTextLine(fp, line) == TextLineResult::Line) lines.push_back(line);
    fclose(fp);
    // ASSERT so the indexing below never runs past the vector.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], "second");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], longLine);
    EXPECT_EQ(lines[4], "last");
}

TEST(TextFile, CarriageReturnInsideALineStays)
{
    FILE* fp = tmpfile();
    // Only the CR directly before the LF belongs to the line end; the lone CR between a and b is
    // content.
    fputs("a\rb\r\n", fp);
    rewind(fp);
    std::string line;
    ASSERT_EQ(ReadTextLine(fp, line), TextLineResult::Line);
    EXPECT_EQ(line, "a\rb");
    // After the last line the reader reports End rather than another empty line.
    EXPECT_EQ(ReadTextLine(fp, line), TextLineResult::End);
    fclose(fp);
}

TEST(Path, ResolvesSeparatorsAndLetterCase)
{
    // The process id keeps concurrent runs from sharing one folder.
    fs::path root = fs::temp_directory_path() / ("mzpath" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Resource" / "Stage1");
    std::ofstream(root / "Resource" / "Stage1" / "EneMap.cfg") << "x";
    fs::path old = fs::current_path();
    // ResolvePath works on relative names, so the cases below resolve against this temporary tree.
    fs::current_path(root);

    struct Case {
        const char* written;
        const char* expected;
    } cases[] = {
        {"Resource/Stage1/EneMap.cfg", "Resource/Stage1/EneMap.cfg"},
        {"Resource\\Stage1\\EneMap.cfg", "Resource/Stage1/EneMap.cfg"},
        {"resource\\STAGE1\\enemap.CFG", "Resource/Stage1/EneMap.cfg"},
        {"Resource/Stage2/EneMap.cfg", "Resource/Stage2/EneMap.cfg"},  // absent: normalised only
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolvePath(c.written), c.expected) << c.written;

    // OpenResolved uses the same matching, so this mixed-case, backslashed name opens the real
    // file.
    FILE* fp = OpenResolved("RESOURCE\\stage1\\EneMap.cfg", "rb");
    EXPECT_NE(fp, nullptr);
    if (fp) fclose(fp);
    fs::current_path(old);
    fs::remove_all(root);
}

TEST(Path, BackslashAsTrailByteIsNotASeparator)
{
    // 0x95 0x5C is one CP932 character whose trail byte equals '\'.
    std::string name = "a\x95\x5C" "b\\c";
    // Only the second backslash, which stands outside the two-byte character, becomes '/'.
    EXPECT_EQ(ResolvePath(name.c_str()), std::string("a\x95\x5C" "b/c"));
}

TEST(Cp932, LeadBytesAndConversion)
{
    // Lead-byte ranges are checked at their edges: 0x81 to 0x9F and 0xE0 to 0xFC are leads, while
    // 0x80 and 0xA0 just outside them are not.
    EXPECT_TRUE(IsCp932LeadByte(0x81));
    EXPECT_TRUE(IsCp932LeadByte(0x9F));
    EXPECT_TRUE(IsCp932LeadByte(0xE0));
    EXPECT_TRUE(IsCp932LeadByte(0xFC));
    EXPECT_FALSE(IsCp932LeadByte(0x80));
    EXPECT_FALSE(IsCp932LeadByte(0xA0));
    EXPECT_FALSE(IsCp932LeadByte(0xDF));  // half-width katakana are single bytes
    EXPECT_FALSE(IsCp932LeadByte('{'));

    // "ボ" is 0x83 0x7B in CP932; U+30DC in UTF-8.
    EXPECT_EQ(Cp932ToUtf8("\x83\x7B"), "\xE3\x83\x9C");
    std::string back;
    // Utf8ToCp932 reports success through its return value; ASSERT keeps back from being read
    // after a failure.
    ASSERT_TRUE(Utf8ToCp932("\xE3\x83\x9C", back));
    EXPECT_EQ(back, "\x83\x7B");
    // The wave dash differs between CP932 and Shift_JIS mappings: CP932 maps 0x81 0x60 to U+FF5E.
    EXPECT_EQ(Cp932ToUtf8("\x81\x60"), "\xEF\xBD\x9E");

    size_t pos = 0;
    std::string s = "A\x83\x7B";
    // Each call moves pos past one character, one byte for 'A' and two for U+30DC, so pos ends at
    // the string's size.
    EXPECT_EQ(Cp932NextCodePoint(s, pos), U'A');
    EXPECT_EQ(Cp932NextCodePoint(s, pos), U'\u30DC');
    EXPECT_EQ(pos, s.size());
}

TEST(Cp932, NarrowLiteralsAreCompiledToCp932)
{
    // The build turns UTF-8 source literals into CP932 bytes.
    EXPECT_EQ(std::string("ボ"), std::string("\x83\x7B"));
}

TEST(Time, TimerAdvancesWithSleep)
{
    DWORD a = timeGetTime();
    Sleep(20);
    DWORD b = timeGetTime();
    // The difference is taken as a DWORD so it stays correct across a counter wrap; 19 rather than
    // 20 allows one millisecond for the timer's rounding.
    EXPECT_GE(static_cast<DWORD>(b - a), 19u);
}

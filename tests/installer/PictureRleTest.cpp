// Run-length pictures (RLE8 and RLE4) are decoded by the installer itself, never
// by the toolkit: runs, absolute runs, ends of line, moves and the end code give
// their pixels; a run longer than its row is cut at the row's end; anything
// that would write outside the picture is refused.
#include "installer/DIBitmap.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

using namespace testtree;

namespace {

std::string le(uint32_t v, int bytes)
{
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// Colour i of the table: distinct for the first 16 entries.
uint32_t colour(int i) { return (uint32_t(i * 16 + 5) << 16) | (uint32_t(250 - i * 9) << 8) | uint32_t(i * 3); }

// A bottom-up run-length BMP with a 16-colour table and the given data.
std::string rleBmp(int bits, int32_t width, int32_t height, const std::string& data, uint32_t compression = 0)
{
    const uint32_t offset = 14 + 40 + 16 * 4;
    std::string s = "BM" + le(offset + uint32_t(data.size()), 4) + le(0, 4) + le(offset, 4);
    s += le(40, 4) + le(uint32_t(width), 4) + le(uint32_t(height), 4) + le(1, 2) + le(uint32_t(bits), 2);
    s += le(compression ? compression : (bits == 8 ? 1 : 2), 4) + le(uint32_t(data.size()), 4) + le(2835, 4) +
         le(2835, 4) + le(16, 4) + le(0, 4);
    for (int i = 0; i < 16; ++i) s += le(colour(i), 4);
    return s + data;
}

std::string bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int v : b) s += static_cast<char>(v);
    return s;
}

} // namespace

TEST(PictureRle, RunLengthPicturesDecodeToTheirPixels)
{
    struct Case {
        const char* name;
        std::string file;
        int width, height;
        std::vector<int> want; // colour indexes, rows top first
    } cases[] = {
        {"RLE8 runs, absolute run, end of line and end",
         rleBmp(8, 4, 2, bytes({4, 1, 0, 0, 0, 3, 2, 3, 4, 0, 1, 7, 0, 1})), 4, 2, {2, 3, 4, 7, 1, 1, 1, 1}},
        {"RLE8 move skips pixels, which keep colour 0",
         rleBmp(8, 4, 3, bytes({1, 5, 0, 2, 2, 1, 1, 6, 0, 1})), 4, 3, {0, 0, 0, 0, 0, 0, 0, 6, 5, 0, 0, 0}},
        {"RLE4 odd width: alternating nibbles and an absolute run",
         rleBmp(4, 5, 2, bytes({5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1})), 5, 2, {3, 4, 5, 6, 7, 1, 2, 1, 2, 1}},
        {"RLE8 run longer than its row is cut there",
         rleBmp(8, 3, 2, bytes({200, 9, 0, 0, 2, 4, 0, 1})), 3, 2, {4, 4, 0, 9, 9, 9}},
        {"RLE4 run of 255 in a row of 3", rleBmp(4, 3, 1, bytes({255, 0xAB, 0, 1})), 3, 1, {10, 11, 10}},
        {"data ending without the end code", rleBmp(8, 2, 1, bytes({2, 3})), 2, 1, {3, 3}},
        {"RLE8 absolute run of 255 in a row of 2", rleBmp(8, 2, 1, bytes({0, 255}) + std::string(256, '\x05')), 2, 1,
         {5, 5}},
        {"RLE4 absolute run of 250 in a row of 3", rleBmp(4, 3, 1, bytes({0, 250}) + std::string(126, '\x67')), 3, 1,
         {6, 7, 6}},
    };
    TempDir t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(t / "rle.bmp", c.file);
        CDIBitmap pic;
        ASSERT_EQ(pic.Load(t / "rle.bmp"), 1);
        ASSERT_EQ(pic.GetImage().GetWidth(), c.width);
        ASSERT_EQ(pic.GetImage().GetHeight(), c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(pic.GetImage().GetPixel(x, y), colour(c.want[size_t(y * c.width + x)])) << x << "," << y;
    }
}

TEST(PictureRle, PicturesThatWouldWriteOutsideThemselvesOrHideOtherFormatsAreRefused)
{
    // The sizes crash reports came with: a 125-byte RLE4 and a 1,090-byte RLE8
    // picture whose runs overrun their rows line after line.
    std::string overrun4, overrun8;
    for (int i = 0; i < 20; ++i) overrun4 += bytes({255, 0x11});
    for (int i = 0; i < 3; ++i) overrun4 += bytes({0, 0});
    for (int i = 0; i < 480; ++i) overrun8 += bytes({255, 1});
    struct Case {
        const char* name;
        std::string file;
        bool loads;
    } cases[] = {
        {"125-byte RLE4 overrunning every row", rleBmp(4, 4, 2, overrun4.substr(0, 125 - 118)), true},
        {"RLE4 rows overrun past the last line", rleBmp(4, 4, 2, overrun4 + bytes({4, 0x11})), false},
        {"1,090-byte RLE8 overrunning every row", rleBmp(8, 8, 4, overrun8.substr(0, 1090 - 118)), true},
        {"end of line past the last row, then a pixel", rleBmp(8, 2, 1, bytes({0, 0, 1, 1})), false},
        {"move below the picture, then a pixel", rleBmp(8, 2, 2, bytes({0, 2, 0, 5, 1, 1})), false},
        {"colour beyond the table", rleBmp(8, 2, 1, bytes({1, 16, 0, 1})), false},
        {"absolute run longer than the data", rleBmp(8, 8, 1, bytes({0, 8, 1, 2, 3})), false},
        {"move cut short", rleBmp(8, 8, 1, bytes({0, 2, 1})), false},
        {"RLE8 code with 4 bits a pixel", rleBmp(4, 2, 1, bytes({2, 1, 0, 1}), 1), false},
        {"embedded JPEG", rleBmp(8, 2, 1, bytes({0xFF, 0xD8}), 4), false},
        {"embedded PNG", rleBmp(8, 2, 1, bytes({0x89, 'P'}), 5), false},
    };
    TempDir t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(t / "rle.bmp", c.file);
        CDIBitmap pic;
        EXPECT_EQ(pic.Load(t / "rle.bmp"), c.loads ? 1 : 0);
        EXPECT_EQ(pic.IsLoaded(), c.loads);
    }
}

// The installer's picture: BMP files of every header version and row order
// load with the right pixels; hostile or broken headers are refused before
// anything is allocated for them.
#include "installer/DIBitmap.h"
#include "tests/support/Files.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace testtree;

namespace {

// Appends v least significant byte first, so put(s, 0x0102, 2) appends 0x02 and then 0x01.
void put(std::string& s, uint32_t v, int bytes)
{
    // Fields wider than four bytes are zero above the value.
    for (int i = 0; i < bytes; ++i) s += static_cast<char>(i < 4 ? (v >> (8 * i)) & 0xFF : 0);
}

// Colour of pixel (x, y), y counted from the top.
uint32_t sample(int x, int y) { return (uint32_t(40 * x + 10) << 16) | (uint32_t(60 * y + 20) << 8) | uint32_t(7 * (x + y)); }

// A BMP of the given header size, rows in file order as the height's sign says.
std::string makeBmp(uint32_t headerSize, int32_t width, int32_t height, int bitCount)
{
    // A negative height only marks top-down row order, so the row count is its magnitude.
    int rows = height < 0 ? -height : height;
    std::string palette;
    // Palette entry i gets sample(i % width, i / width), so the index y * width + x written for
    // pixel (x, y) below maps back to sample(x, y); with width 5 and 3 rows only indexes 0 to 14
    // are used.
    if (bitCount == 8)
        for (int i = 0; i < 256; ++i) put(palette, sample(i % width, i / width), 4); // B, G, R, 0
    // Rows are padded to a multiple of four bytes, as the RowBytesTable cases show: 24 bits × 5
    // pixels = 15 bytes, stored as 16.
    uint32_t rowBytes = static_cast<uint32_t>(CDIBitmap::GetRowBytes(bitCount, width));
    // 14-byte file header, then the info header, then the palette; an 8-bit picture with a 40-byte
    // header gives 14 + 40 + 1024 = 1078.
    uint32_t offset = 14 + headerSize + static_cast<uint32_t>(palette.size());
    std::string s = "BM";
    // Whole file size: pixel offset plus every padded row.
    put(s, offset + rowBytes * rows, 4);
    put(s, 0, 4);
    put(s, offset, 4);
    // The header size is what tells a reader which header version follows (40, 108 or 124).
    put(s, headerSize, 4);
    put(s, static_cast<uint32_t>(width), 4);
    put(s, static_cast<uint32_t>(height), 4);
    put(s, 1, 2);
    put(s, static_cast<uint32_t>(bitCount), 2);
    put(s, 0, 4); // no compression
    // Size of the pixel data, padded rows included.
    put(s, rowBytes * rows, 4);
    put(s, 2835, 4);
    put(s, 2835, 4);
    put(s, 0, 4); // colours used: all
    put(s, 0, 4);
    // The colour space type follows the 16 mask bytes, at byte 56 of a V4 or V5 header.
    if (headerSize >= 108) {
        put(s, 0, 16);         // channel masks, unused without bit fields
        put(s, 0x73524742, 4); // 'sRGB'
    }
    // Zero-fills the rest of a V4 or V5 header to its declared size; a 40-byte header is already
    // 54 bytes long here, so nothing changes.
    s.resize(14 + headerSize, '\0');
    s += palette;
    for (int r = 0; r < rows; ++r) {
        // File row r holds image row r when top-down, else row rows - 1 - r: with 3 rows, the
        // first row in a bottom-up file is y = 2.
        int y = height < 0 ? r : rows - 1 - r;
        std::string row;
        for (int x = 0; x < width; ++x) {
            if (bitCount == 8) {
                row += static_cast<char>(y * width + x);
            } else {
                // 24-bit pixels are stored blue, green, red.
                uint32_t c = sample(x, y);
                put(row, c & 0xFF, 1);
                put(row, (c >> 8) & 0xFF, 1);
                put(row, c >> 16, 1);
            }
        }
        // Pads the row with zeros up to the size GetRowBytes gives.
        row.resize(rowBytes, '\0');
        s += row;
    }
    return s;
}

} // namespace

// Each expected size is the row's bits rounded up to whole bytes and then to a multiple of four: 4
// bits × 9 = 36 bits = 5 bytes, giving 8; 1 bit × 33 also gives 8.
TEST(Picture, RowBytesTable)
{
    struct {
        int bits, width;
        uint64_t bytes;
    } cases[] = {{4, 9, 8}, {8, 10, 12}, {24, 3, 12}, {1, 1, 4}, {1, 33, 8}, {16, 3, 8}, {32, 5, 20}, {24, 4096, 12288}};
    // GetRowBytes is static, so it is checked without any picture loaded.
    for (auto& c : cases) EXPECT_EQ(CDIBitmap::GetRowBytes(c.bits, c.width), c.bytes) << c.bits << " x " << c.width;
}

TEST(Picture, EveryHeaderVersionAndRowOrderLoadsWithItsPixels)
{
    struct {
        const char* name;
        uint32_t header;
        int32_t height;
        int bits;
    } cases[] = {
        {"info header, bottom-up", 40, 3, 24},
        {"V4 header", 108, 3, 24},
        {"V5 header", 124, 3, 24},
        {"top-down", 40, -3, 24},
        {"V5 top-down", 124, -3, 24},
        {"8-bit with the full palette", 40, 3, 8},
    };
    TempDir t;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use width 5, and each 3 rows tall whatever the sign of the height.
        writeFile(t / "p.bmp", makeBmp(c.header, 5, c.height, c.bits));
        CDIBitmap pic;
        ASSERT_EQ(pic.Load(t / "p.bmp"), 1);
        ASSERT_TRUE(pic.IsLoaded());
        EXPECT_EQ(pic.GetImage().GetWidth(), 5);
        EXPECT_EQ(pic.GetImage().GetHeight(), 3);
        // GetPixel counts y from the top, so bottom-up and top-down files must give the same
        // pixels.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(pic.GetImage().GetPixel(x, y), sample(x, y)) << x << "," << y;
        // After Free the picture reports not loaded, and the next case starts from a fresh object.
        pic.Free();
        EXPECT_FALSE(pic.IsLoaded());
    }
}

TEST(Picture, BrokenAndHostileFilesAreRefused)
{
    // The 5 × 3 24-bit picture has 16-byte rows and a pixel offset of 54, 102 bytes in all.
    std::string good = makeBmp(40, 5, 3, 24);
    // Copies the good file and overwrites one field in place. The offsets used are 10 for the
    // pixel offset, 14 for the header size, 18 for the width, 22 for the height, 28 for the bit
    // count and 30 for the compression.
    auto patched = [&](size_t at, uint32_t v, int bytes) {
        std::string s = good;
        std::string p;
        put(p, v, bytes);
        std::copy(p.begin(), p.end(), s.begin() + static_cast<std::ptrdiff_t>(at));  // the field, in place
        return s;
    };
    struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not BM", "XY" + good.substr(2)},
        {"empty", ""},
        {"header cut short", good.substr(0, 30)},
        {"100000 x 100000", patched(22, 100000, 4).replace(18, 4, std::string("\xA0\x86\x01\x00", 4))},
        {"too wide", patched(18, CDIBitmap::kMaxSide + 1, 4)},
        {"zero width", patched(18, 0, 4)},
        {"negative width", patched(18, 0xFFFFFFFB, 4)},
        {"zero height", patched(22, 0, 4)},
        {"most negative height", patched(22, 0x80000000, 4)},
        {"unknown header size", patched(14, 20, 4)},
        {"odd bit count", patched(28, 7, 2)},
        {"pixels cut short", good.substr(0, good.size() - 4)},
        {"pixel offset beyond the file", patched(10, 100000, 4)},
        {"pixel offset inside the header", patched(10, 20, 4)},
        {"run-length and top-down", patched(30, 1, 4).replace(22, 4, std::string("\xFD\xFF\xFF\xFF", 4))},
    };
    TempDir t;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(t / "bad.bmp", c.bytes);
        CDIBitmap pic;
        // Every case must fail with 0 and leave the picture unloaded.
        EXPECT_EQ(pic.Load(t / "bad.bmp"), 0);
        EXPECT_FALSE(pic.IsLoaded());
    }
    // One object is reused for a missing path, a folder and a FIFO, and each must return 0.
    CDIBitmap pic;
    EXPECT_EQ(pic.Load(t / "missing.bmp"), 0);
    EXPECT_EQ(pic.Load(t.path()), 0) << "a folder";
    // The last check fails with a message saying the picture waited on a FIFO.
    mztest::FifoTrap fifo(t / "fifo.bmp");
    ASSERT_TRUE(fifo.Made());
    EXPECT_EQ(pic.Load(t / "fifo.bmp"), 0);
    EXPECT_FALSE(fifo.Sprung()) << "the picture waited on a FIFO";
}

// Image headers that declare more than the file holds: each is refused before
// the reader allocates what the header asks for, and damaged JPEGs stop at the
// first corrupt data instead of being decoded whole.
#include "platform/d3d/ImageFile.h"
#include "tests/platform/AllocationCap.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace {

constexpr size_t kCap = 16u << 20;

// An 18-byte TGA header of the given type, size and depth, then `data`.
std::vector<uint8_t> Tga(uint8_t type, uint32_t w, uint32_t h, uint8_t bpp, std::vector<uint8_t> data)
{
    std::vector<uint8_t> b(18, 0);
    b[2] = type;
    b[12] = static_cast<uint8_t>(w), b[13] = static_cast<uint8_t>(w >> 8);
    b[14] = static_cast<uint8_t>(h), b[15] = static_cast<uint8_t>(h >> 8);
    b[16] = bpp;
    b.resize(18 + data.size());
    std::copy(data.begin(), data.end(), b.begin() + 18);
    return b;
}

long PeakRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// A 16 x 16 JPEG, baseline or progressive, whose frame header then claims
// the largest picture read: its data ends after the first block row.
std::vector<uint8_t> BigJpeg(bool progressive)
{
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = 16;
    c.image_height = 16;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(16 * 3, 0x80);
    for (int y = 0; y < 16; ++y) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> b(mem, mem + size);
    free(mem);
    const uint8_t sof = progressive ? 0xC2 : 0xC0;
    for (size_t i = 0; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == sof) {
            b[i + 5] = static_cast<uint8_t>(kMaxImageSide >> 8), b[i + 6] = static_cast<uint8_t>(kMaxImageSide);
            b[i + 7] = b[i + 5], b[i + 8] = b[i + 6];
            return b;
        }
    return {};
}

} // namespace

TEST(ImageBounds, TgaHeadersBeyondTheSideLimitOrTheirDataAreRefusedBeforeAllocating)
{
    std::vector<uint8_t> rowPast(kMaxImageSide + 1, 0x40);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"65535 x 65535 raw, header only", Tga(2, 65535, 65535, 32, {})},
        {"65535 x 65535 run-length, one packet", Tga(10, 65535, 65535, 32, {0xFF, 1, 2, 3, 4})},
        {"one past the side limit x 1 grey, every pixel present", Tga(3, kMaxImageSide + 1, 1, 8, rowPast)},
        {"4000 x 4000 grey run-length, ten packets", Tga(11, 4000, 4000, 8, std::vector<uint8_t>(20, 0xFF))},
        {"2000 x 2000 raw, one byte short", Tga(3, 2000, 2000, 8, std::vector<uint8_t>(2000 * 2000 - 1, 7))},
    };
    for (const Case& c : cases) {
        DecodedImage img;
        ImageStatus s;
        {
            AllocationCap cap(kCap);
            s = DecodeImage(c.bytes.data(), c.bytes.size(), img);
            EXPECT_FALSE(cap.Refused()) << c.name;
            EXPECT_LT(cap.Peak(), 1u << 20) << c.name;
        }
        EXPECT_EQ(s, ImageStatus::Invalid) << c.name;
        EXPECT_TRUE(img.argb.empty()) << c.name;
    }
    // The largest run-length picture its bytes can hold still reads.
    std::vector<uint8_t> runs;
    for (UINT i = 0; i < kMaxImageSide / 128; ++i) runs.insert(runs.end(), {0xFF, 0x22});
    auto edge = Tga(11, kMaxImageSide, 1, 8, runs);
    DecodedImage img;
    ASSERT_EQ(DecodeImage(edge.data(), edge.size(), img), ImageStatus::Ok);
    EXPECT_EQ(img.width, kMaxImageSide);
    EXPECT_EQ(img.argb.back(), 0xFF222222u);
}

TEST(ImageBounds, DamagedJpegsClaimingHugePicturesStopAtTheirFirstCorruptData)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"baseline", BigJpeg(false)}, {"progressive", BigJpeg(true)}};
    for (const Case& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.name;
        ASSERT_LT(c.bytes.size(), 1000u) << c.name;
        long before = PeakRssKb();
        DecodedImage img;
        ImageStatus s;
        {
            AllocationCap cap(kCap);
            s = DecodeImage(c.bytes.data(), c.bytes.size(), img);
            EXPECT_FALSE(cap.Refused()) << c.name;
        }
        EXPECT_EQ(s, ImageStatus::Invalid) << c.name;
        EXPECT_TRUE(img.argb.empty()) << c.name;
        // libjpeg's own memory is not ours to cap: the process's peak tells.
        EXPECT_LT(PeakRssKb() - before, 300 * 1024) << c.name;
    }
}

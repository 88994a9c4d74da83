// The renderer's pixel conversion on frames laid out as GStreamer delivers
// them (rows top-down, 4-byte aligned), into textures with padded rows.
#include "media/av/MovieTextureRenderer.h"
#include "tests/media/av/AVTestKit.h"
#include "tests/media/av/MovieTestKit.h"

#include <gtest/gtest.h>

using namespace mztest;

namespace {

// View points into bytes without owning them, so the Frame must outlive the MovieFrame it returns.
struct Frame {
    int width, height, stride;
    std::vector<uint8_t> bytes;
    MovieFrame View() const { return MovieFrame{bytes.data(), width, height, stride}; }
};

// Blue = x, green = y, red = x + y (each mod 256), rows padded like GStreamer's.
Frame Pattern(int w, int h)
{
    // The stride rounds w × 3 up to a multiple of 4: 321 × 3 = 963 gives 964. Padding bytes hold
    // 0xEE, unlike any part of the pattern's layout.
    Frame f{w, h, (w * 3 + 3) & ~3, {}};
    f.bytes.assign(static_cast<size_t>(f.stride) * h, 0xEE);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &f.bytes[static_cast<size_t>(y) * f.stride + x * 3];
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = static_cast<uint8_t>(x + y);
        }
    return f;
}

// X8R8G8B8 forces full alpha. A1R5G5B5 keeps the top 5 bits of each channel with the alpha bit
// set, so x=10, y=20 gives 0x8000 | 3<<10 | 2<<5 | 1 = 0x8C41.
uint32_t Expected(int format, int x, int y)
{
    uint32_t b = x & 0xFF, g = y & 0xFF, r = (x + y) & 0xFF;
    if (format == kMovieFormatX8R8G8B8) return 0xFF000000u | (r << 16) | (g << 8) | b;
    return 0x8000u | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
}

uint32_t Pixel(const MemoryTextureTarget::Texture& t, int x, int y)
{
    const uint8_t* p = &t.bits[static_cast<size_t>(y) * t.pitch];
    // Texel bytes are read back little-endian into one word.
    if (t.format == kMovieFormatX8R8G8B8) return p[4 * x] | (p[4 * x + 1] << 8) | (p[4 * x + 2] << 16) | (uint32_t{p[4 * x + 3]} << 24);
    return p[2 * x] | (p[2 * x + 1] << 8);
}

// Every texel inside w x h holds the converted pattern; every other byte,
// the row padding included, still holds the fill.
void CheckTexture(const MemoryTextureTarget::Texture& t, int w, int h, const std::string& what)
{
    const int bpp = t.format == kMovieFormatX8R8G8B8 ? 4 : 2;
    int wrong = 0, touched = 0;
    for (int y = 0; y < t.height; ++y)
        for (int byte = 0; byte < t.pitch; ++byte) {
            int x = byte / bpp;
            // Bytes past width × bpp are row padding and count as outside. Only each texel's first
            // byte triggers the word comparison.
            bool inside = x < w && y < h && byte < t.width * bpp;
            if (inside) {
                if (byte % bpp == 0 && Pixel(t, x, y) != Expected(t.format, x, y)) ++wrong;
            } else if (t.bits[static_cast<size_t>(y) * t.pitch + byte] != MemoryTextureTarget::kFill) {
                ++touched;
            }
        }
    EXPECT_EQ(wrong, 0) << what;
    EXPECT_EQ(touched, 0) << what;
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override { SetMovieTextureTarget(&target); }
    void TearDown() override { SetMovieTextureTarget(nullptr); }
    MemoryTextureTarget target;
};

TEST_F(RendererTest, WidthsAndFormatsGiveExactPixelWords)
{
    for (int format : {kMovieFormatX8R8G8B8, kMovieFormatA1R5G5B5}) {
        // Widths 320 to 323 give 0, 1, 2 and 3 padding bytes per frame row (960, 963, 966 and 969
        // rounded up). The 512-wide texture holds every width.
        for (int w = 320; w <= 323; ++w) {
            std::string name = "t";
            name += std::to_string(format) + "_" + std::to_string(w);
            int32_t index = target.Add(name.c_str(), 512, 256, format);
            CMovieTextureRenderer r;
            ASSERT_EQ(r.ApplyTexture(name.c_str()), 1);
            EXPECT_EQ(r.GetTextureIndex(), index);
            Frame f = Pattern(w, 240);
            // A height of -240 still writes 240 rows, the check being made with 240.
            ASSERT_TRUE(r.SetMediaType(w, -240, f.stride)) << "the height is taken as its absolute value";
            ASSERT_TRUE(r.DoRenderSample(f.View()));
            CheckTexture(target.Snapshot(index), w, 240, name);
        }
    }
}

TEST_F(RendererTest, OversizedFramesAreClippedToTheTexture)
{
    for (int format : {kMovieFormatX8R8G8B8, kMovieFormatA1R5G5B5}) {
        int32_t index = target.Add("small", 100, 50, format);
        CMovieTextureRenderer r;
        ASSERT_EQ(r.ApplyTexture("small"), 1);
        // A 131×77 frame with stride 396 must write only the texture's 100×50 corner. Every other
        // byte must be left as kFill.
        Frame f = Pattern(131, 77);
        ASSERT_TRUE(r.SetMediaType(131, 77, f.stride));
        ASSERT_TRUE(r.DoRenderSample(f.View()));
        CheckTexture(target.Snapshot(index), 100, 50, "clipped, format " + std::to_string(format));
    }
}

TEST_F(RendererTest, ARefusedTextureFormatAndAnUnknownTexture)
{
    LogCapture logs("renderer");
    target.Add("r5g6b5", 64, 64, 23);
    CMovieTextureRenderer r;
    ASSERT_EQ(r.ApplyTexture("r5g6b5"), 1);
    // The frame is 64 pixels × 3 bytes = stride 192, but the texture's format 23 makes
    // SetMediaType fail.
    EXPECT_FALSE(r.SetMediaType(64, 64, 192));
    EXPECT_EQ(logs.Errors(), "[error] Texture is format we can't handle!");

    LogCapture again("renderer2");
    CMovieTextureRenderer unknown;
    EXPECT_EQ(unknown.ApplyTexture("nope"), 0);
    // A texture that is not found leaves the index at -1.
    EXPECT_EQ(unknown.GetTextureIndex(), -1);
    EXPECT_EQ(again.Errors(), "[error] CMovieTextureRenderer::ApplyTexture : テクスチャ[nope]が見つかりませんでした");
}

TEST_F(RendererTest, FramesAreDroppedWhileTheDeviceIsNotReady)
{
    int32_t index = target.Add("tex", 64, 64, kMovieFormatX8R8G8B8);
    CMovieTextureRenderer r;
    ASSERT_EQ(r.ApplyTexture("tex"), 1);
    Frame f = Pattern(64, 64);
    ASSERT_TRUE(r.SetMediaType(64, 64, f.stride));
    target.ready = 0;
    // A device that is not ready takes no lock. Checking a 0×0 area demands that every byte is
    // still kFill.
    EXPECT_TRUE(r.DoRenderSample(f.View())) << "a dropped frame is no error";
    EXPECT_EQ(target.locks, 0);
    CheckTexture(target.Snapshot(index), 0, 0, "untouched");
    target.ready = 1;
    EXPECT_TRUE(r.DoRenderSample(f.View()));
    // Once the device is ready again, exactly one lock/unlock pair writes the whole 64×64 frame.
    EXPECT_EQ(target.locks, 1);
    EXPECT_EQ(target.unlocks, 1);
    CheckTexture(target.Snapshot(index), 64, 64, "written once the device is back");
}

} // namespace

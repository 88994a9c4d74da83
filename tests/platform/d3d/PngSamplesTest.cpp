// PNG files of every colour type and bit depth, with palettes, transparency
// chunks, interlace and gamma or colour-space chunks, decode to the file's own
// samples: the expected pixels are computed here from the samples written.
#include "platform/d3d/ImageFile.h"
#include "tests/platform/AllocationCap.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kW = 11, kH = 9; // odd sizes: every interlace pass is partial

// One generated file: its colour type, bit depth, Adam7 or not, whether a tRNS chunk is written,
// and which single gamma or colour-space chunk it carries.
struct PngCase {
    int colorType;
    int depth;
    bool interlace;
    bool trns;
    enum Chunk { None, Gamma, Srgb, Chroma, Icc } chunk;
};

// Builds the label streamed into every assertion; chunks[] is indexed by the enum value, so its
// order must follow the Chunk enumerators.
std::string Name(const PngCase& c)
{
    static const char* chunks[] = {"", " gAMA", " sRGB", " cHRM", " iCCP"};
    return "type " + std::to_string(c.colorType) + " depth " + std::to_string(c.depth) + (c.interlace ? " interlaced" : "") +
           (c.trns ? " tRNS" : "") + chunks[c.chunk];
}

// Samples per pixel as written into a row: a palette pixel is one index sample, and the default
// covers RGB with alpha (4).
int Channels(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_PALETTE: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    default: return 4;
    }
}

// Sample c of pixel (x, y) at the file's depth: spread over the whole range, the
// channels of one pixel all different.
uint32_t Sample(const PngCase& k, uint32_t x, uint32_t y, int c)
{
    // Largest sample the depth holds; palette indices are capped at 15 so they never pass the 16
    // entries written. Example for grey at depth 4, pixel (2, 1), channel 0: 14 + 13 = 27, and 27
    // % 16 = 11.
    uint32_t max = (1u << k.depth) - 1;
    if (k.colorType == PNG_COLOR_TYPE_PALETTE) max = std::min<uint32_t>(max, 15); // 16 palette entries
    uint32_t v = (x * 7 + y * 13 + static_cast<uint32_t>(c) * 5) % (max + 1);
    // 16-bit samples: whole multiples of 257 and 257 itself (1 of 255), so the
    // 8-bit value of the file is exact.
    if (k.depth == 16) v = ((x * 7 + y * 13 + static_cast<uint32_t>(c) * 5) % 256) * 257;
    return v;
}

// Widens a sample to 8 bits by the PNG scaling: depth 2 value 3 gives 255, depth 4 value 11 gives
// 187; at 16 bits 27 * 257 = 6939 divides back to exactly 27.
uint32_t To8(uint32_t v, int depth)
{
    switch (depth) {
    case 1: return v * 255;
    case 2: return v * 85;
    case 4: return v * 17;
    case 16: return v / 257;
    default: return v;
    }
}

// Packs entry i as 0xRRGGBB; for i up to 15 each part stays in 0..255 (i = 15 gives 240, 120, 78).
// The writer and Expected both call it, so they agree.
uint32_t PaletteEntry(uint32_t i) { return (i * 16) << 16 | (255 - i * 9) << 8 | (i * 5 + 3); }

// The transparent colour of a tRNS chunk without alpha channel.
uint32_t TransparentSample(const PngCase& k) { return Sample(k, 3, 2, 0); }

// Writes the case into memory and returns the bytes, or an empty vector if libpng raised an error.
std::vector<uint8_t> WritePngCase(const PngCase& k)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> out;
    // libpng reports errors by longjmp to this point; the partly written output is dropped and the
    // caller's non-empty check fails.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // Every chunk libpng emits is appended to out, reached through the io pointer; no flush
    // callback is needed for a vector.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_benign_errors(png, 1);
    png_set_IHDR(png, info, kW, kH, k.depth, k.colorType, k.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (k.colorType == PNG_COLOR_TYPE_PALETTE) {
        // All 16 entries are built but only n are written: 2 at depth 1, 4 at depth 2, 16 at
        // depths 4 and 8. Sample keeps every index below n.
        png_color pal[16];
        png_byte alpha[16];
        for (uint32_t i = 0; i < 16; ++i) {
            uint32_t e = PaletteEntry(i);
            pal[i] = {static_cast<png_byte>(e >> 16), static_cast<png_byte>(e >> 8), static_cast<png_byte>(e)};
            // The tRNS alpha falls by 16 per entry, from 255 down to 15, so transparency differs
            // per index; Expected repeats this formula.
            alpha[i] = static_cast<png_byte>(255 - i * 16);
        }
        int n = std::min(16, 1 << k.depth);
        png_set_PLTE(png, info, pal, n);
        if (k.trns) png_set_tRNS(png, info, alpha, n, nullptr);
    } else if (k.trns) {
        // One struct serves both grey and RGB files; libpng reads gray for grey types and red,
        // green and blue for colour types, so both fields are set.
        png_color_16 t{};
        t.gray = t.red = static_cast<png_uint_16>(TransparentSample(k));
        t.green = static_cast<png_uint_16>(Sample(k, 3, 2, 1));
        t.blue = static_cast<png_uint_16>(Sample(k, 3, 2, 2));
        png_set_tRNS(png, info, nullptr, 0, &t);
    }
    switch (k.chunk) {
    case PngCase::Gamma: png_set_gAMA_fixed(png, info, 100000); break; // a file gamma of 1.0
    case PngCase::Srgb: png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL); break;
    case PngCase::Chroma: png_set_cHRM_fixed(png, info, 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000); break;
    case PngCase::Icc: {
        // A minimal profile header: libpng checks its length and tag count only.
        std::vector<png_byte> icc(132, 0);
        icc[3] = 132;
        std::memcpy(&icc[12], "mntr", 4);
        // The profile's colour space is chosen to match the image's colour type.
        std::memcpy(&icc[16], k.colorType & PNG_COLOR_MASK_COLOR ? "RGB " : "GRAY", 4);
        std::memcpy(&icc[20], "XYZ ", 4);
        std::memcpy(&icc[36], "acsp", 4);
        icc[68] = 0, icc[69] = 0, icc[70] = 0xF6, icc[71] = 0xD6; // D50 white point
        icc[72] = 0, icc[73] = 1, icc[74] = 0, icc[75] = 0;
        icc[76] = 0, icc[77] = 0, icc[78] = 0xD3, icc[79] = 0x2D;
        png_set_iCCP(png, info, "test", 0, icc.data(), static_cast<png_uint_32>(icc.size()));
        break;
    }
    default: break;
    }
    png_write_info(png, info);
    if (k.depth == 16) png_set_swap(png); // our rows hold 16-bit samples little-endian
    // Returns 7 for Adam7 and 1 otherwise; each pass is handed every full row and libpng picks out
    // that pass's pixels.
    int passes = png_set_interlace_handling(png);
    const int ch = Channels(k.colorType);
    // Bits per row rounded up to whole bytes, plus slack: 11 grey pixels at depth 1 need 2 bytes,
    // and RGBA at 16 bits needs 88.
    std::vector<uint8_t> row((kW * ch * k.depth + 7) / 8 + 8);
    for (int p = 0; p < passes; ++p)
        for (uint32_t y = 0; y < kH; ++y) {
            // Sub-byte samples are ORed in, so the row must start at zero for each row of each
            // pass.
            std::fill(row.begin(), row.end(), 0);
            for (uint32_t x = 0; x < kW; ++x)
                for (int c = 0; c < ch; ++c) {
                    uint32_t v = Sample(k, x, y, c);
                    size_t bit = (static_cast<size_t>(x) * ch + c) * k.depth;
                    if (k.depth == 16) {
                        row[bit / 8] = static_cast<uint8_t>(v);
                        row[bit / 8 + 1] = static_cast<uint8_t>(v >> 8);
                    } else {
                        // Sub-byte samples are packed from the high bit down. Example at depth 2,
                        // pixel 1, channel 0: bit 2, shift 8 - 2 - 2 = 4.
                        row[bit / 8] |= static_cast<uint8_t>(v << (8 - k.depth - bit % 8));
                    }
                }
            png_write_row(png, row.data());
        }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The ARGB value the decoder must produce, built from the same Sample calls the writer used rather
// than read back from the file.
uint32_t Expected(const PngCase& k, uint32_t x, uint32_t y)
{
    uint32_t s0 = Sample(k, x, y, 0);
    if (k.colorType == PNG_COLOR_TYPE_PALETTE) {
        uint32_t a = k.trns ? 255 - s0 * 16 : 255;
        return a << 24 | PaletteEntry(s0);
    }
    uint32_t r, g, b, a = 255;
    if (k.colorType & PNG_COLOR_MASK_COLOR) {
        r = To8(s0, k.depth), g = To8(Sample(k, x, y, 1), k.depth), b = To8(Sample(k, x, y, 2), k.depth);
        if (k.colorType & PNG_COLOR_MASK_ALPHA) a = To8(Sample(k, x, y, 3), k.depth);
        else if (k.trns && s0 == TransparentSample(k) && Sample(k, x, y, 1) == Sample(k, 3, 2, 1) &&
                 Sample(k, x, y, 2) == Sample(k, 3, 2, 2))
            a = 0;
    } else {
        r = g = b = To8(s0, k.depth);
        if (k.colorType & PNG_COLOR_MASK_ALPHA) a = To8(Sample(k, x, y, 1), k.depth);
        else if (k.trns && s0 == TransparentSample(k)) a = 0;
    }
    return a << 24 | r << 16 | g << 8 | b;
}

// Every colour type with each depth it allows, each with and without interlace; tRNS is added only
// where the type has no alpha channel. That makes 52 cases, plus 16 chunk cases.
std::vector<PngCase> AllCases()
{
    std::vector<PngCase> cases;
    struct {
        int type;
        std::vector<int> depths;
        bool trns;
    } kinds[] = {{PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}, true},
                 {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}, true},
                 {PNG_COLOR_TYPE_RGB, {8, 16}, true},
                 {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}, false},
                 {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}, false}};
    for (auto& kind : kinds)
        for (int depth : kind.depths)
            for (bool interlace : {false, true})
                for (bool trns : {false, true}) {
                    // Types with an alpha channel get no tRNS variant.
                    if (trns && !kind.trns) continue;
                    cases.push_back({kind.type, depth, interlace, trns, PngCase::None});
                }
    // Gamma and colour-space chunks change nothing.
    for (auto chunk : {PngCase::Gamma, PngCase::Srgb, PngCase::Chroma, PngCase::Icc}) {
        cases.push_back({PNG_COLOR_TYPE_RGB, 8, false, false, chunk});
        cases.push_back({PNG_COLOR_TYPE_RGB_ALPHA, 16, true, false, chunk});
        cases.push_back({PNG_COLOR_TYPE_GRAY, 16, false, false, chunk});
        cases.push_back({PNG_COLOR_TYPE_PALETTE, 4, true, true, chunk});
    }
    return cases;
}

} // namespace

TEST(PngSamples, EveryColourTypeDepthAndChunkDecodesToTheFilesOwnSamples)
{
    for (const PngCase& k : AllCases()) {
        std::vector<uint8_t> file = WritePngCase(k);
        ASSERT_FALSE(file.empty()) << Name(k);
        DecodedImage img;
        ASSERT_EQ(DecodeImage(file.data(), file.size(), img), ImageStatus::Ok) << Name(k);
        ASSERT_EQ(img.width, kW) << Name(k);
        ASSERT_EQ(img.height, kH) << Name(k);
        // An alpha channel or a tRNS chunk must both give the A8R8G8B8 format; all other files
        // give X8R8G8B8.
        const bool alpha = (k.colorType & PNG_COLOR_MASK_ALPHA) || k.trns;
        EXPECT_EQ(img.hasAlpha, alpha) << Name(k);
        EXPECT_EQ(img.format, alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8) << Name(k);
        // Reports at most three wrong pixels per case so that one broken case does not flood the
        // log; any mismatch still fails the test.
        int wrong = 0;
        for (uint32_t y = 0; y < kH; ++y)
            for (uint32_t x = 0; x < kW; ++x)
                if (img.argb[y * kW + x] != Expected(k, x, y) && wrong++ < 3)
                    ADD_FAILURE() << Name(k) << " at (" << x << ", " << y << "): " << std::hex << img.argb[y * kW + x]
                                  << " instead of " << Expected(k, x, y);
    }
}

// Patches the IHDR of a valid 11 by 9 file to claim far more pixels than its few hundred bytes of
// data can hold.
TEST(PngSamples, HeadersAskingForMorePixelsThanTheDataCanHoldAreRefused)
{
    PngCase k{PNG_COLOR_TYPE_RGB, 8, false, false, PngCase::None};
    std::vector<uint8_t> file = WritePngCase(k);
    // The 8-byte signature, IHDR length and type put width at 16, height at 20 and the CRC at 29,
    // so the file must be longer than 33 bytes.
    ASSERT_GT(file.size(), 33u);
    struct Case {
        const char* name;
        uint32_t w, h;
    } cases[] = {{"one past the side limit", kMaxImageSide + 1, 1},
                 {"the largest picture from a few hundred bytes", kMaxImageSide, kMaxImageSide}};
    for (const Case& c : cases) {
        std::vector<uint8_t> f = file;
        // IHDR's width and height, then its CRC made right again.
        for (int i = 0; i < 4; ++i) f[16 + i] = static_cast<uint8_t>(c.w >> (24 - 8 * i));
        for (int i = 0; i < 4; ++i) f[20 + i] = static_cast<uint8_t>(c.h >> (24 - 8 * i));
        // The CRC covers the chunk type and its 13 data bytes, 17 bytes from offset 12, written
        // big-endian like the sizes.
        uint32_t crc = static_cast<uint32_t>(crc32(0, &f[12], 17));
        for (int i = 0; i < 4; ++i) f[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        DecodedImage img;
        // With the cap in scope, Refused() must stay false afterwards, so the Invalid answer has
        // to come before any allocation the cap would turn down.
        AllocationCap cap(16u << 20);
        EXPECT_EQ(DecodeImage(f.data(), f.size(), img), ImageStatus::Invalid) << c.name;
        EXPECT_FALSE(cap.Refused()) << c.name;
        EXPECT_TRUE(img.argb.empty()) << c.name;
    }
}

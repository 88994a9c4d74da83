// Image files into pixels and textures: every format we read, damaged files,
// sizes and the colour key.
#include "platform/d3d/ImageFile.h"
#include "tests/support/Files.h"
#include "tests/support/Offscreen.h"
#include "tests/support/PngBomb.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

using namespace mztest;

namespace {

// 5 x 3 pattern with distinct colours.
std::vector<uint32_t> Pattern()
{
    std::vector<uint32_t> px(15);
    for (int i = 0; i < 15; ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i * 17) << 16 | static_cast<uint32_t>(255 - i * 13) << 8 | static_cast<uint32_t>(i * 5);
    return px;
}

void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// 24-bit bottom-up, or 32-bit top-down when `top32`.
std::vector<uint8_t> MakeBmp(UINT w, UINT h, const std::vector<uint32_t>& px, bool top32)
{
    UINT bpp = top32 ? 32 : 24;
    UINT stride = ((w * bpp + 31) / 32) * 4;
    std::vector<uint8_t> b{'B', 'M'};
    Put32(b, 54 + stride * h);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, w);
    Put32(b, top32 ? static_cast<uint32_t>(-static_cast<int32_t>(h)) : h);
    Put16(b, 1);
    Put16(b, bpp);
    for (int i = 0; i < 6; ++i) Put32(b, 0);
    for (UINT r = 0; r < h; ++r) {
        UINT y = top32 ? r : h - 1 - r;
        size_t start = b.size();
        for (UINT x = 0; x < w; ++x) {
            uint32_t p = px[y * w + x];
            b.push_back(static_cast<uint8_t>(p));
            b.push_back(static_cast<uint8_t>(p >> 8));
            b.push_back(static_cast<uint8_t>(p >> 16));
            if (top32) b.push_back(0);
        }
        while (b.size() - start < stride) b.push_back(0);
    }
    return b;
}

// 8-bit palette BMP: index = pixel number.
std::vector<uint8_t> MakeBmp8(UINT w, UINT h, const std::vector<uint32_t>& px)
{
    UINT stride = (w + 3) & ~3u;
    UINT n = w * h;
    std::vector<uint8_t> b{'B', 'M'};
    Put32(b, 54 + n * 4 + stride * h);
    Put32(b, 0);
    Put32(b, 54 + n * 4);
    Put32(b, 40);
    Put32(b, w);
    Put32(b, h);
    Put16(b, 1);
    Put16(b, 8);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, n);
    Put32(b, 0);
    for (uint32_t p : px) Put32(b, p & 0xFFFFFF);
    for (UINT r = 0; r < h; ++r) {
        UINT y = h - 1 - r;
        for (UINT x = 0; x < stride; ++x) b.push_back(x < w ? static_cast<uint8_t>(y * w + x) : 0);
    }
    return b;
}

// 32-bit uncompressed top-left origin, or 24-bit run-length bottom-left.
std::vector<uint8_t> MakeTga(UINT w, UINT h, const std::vector<uint32_t>& px, bool rle)
{
    std::vector<uint8_t> b(18, 0);
    b[2] = rle ? 10 : 2;
    b[12] = static_cast<uint8_t>(w), b[13] = static_cast<uint8_t>(w >> 8);
    b[14] = static_cast<uint8_t>(h), b[15] = static_cast<uint8_t>(h >> 8);
    b[16] = rle ? 24 : 32;
    b[17] = rle ? 0 : (0x20 | 8);
    for (UINT r = 0; r < h; ++r) {
        UINT y = rle ? h - 1 - r : r;
        if (rle) b.push_back(static_cast<uint8_t>(w - 1));  // one raw packet per row
        for (UINT x = 0; x < w; ++x) {
            uint32_t p = px[y * w + x];
            b.push_back(static_cast<uint8_t>(p));
            b.push_back(static_cast<uint8_t>(p >> 8));
            b.push_back(static_cast<uint8_t>(p >> 16));
            if (!rle) b.push_back(static_cast<uint8_t>(p >> 24));
        }
    }
    return b;
}

// A PNG chunk as it lies in the file: the length the header claims, the type,
// the bytes present and the CRC over type and bytes.
std::vector<uint8_t> PngChunk(const char* type, uint32_t claimed, const std::string& body)
{
    std::vector<uint8_t> c;
    // Room for the whole chunk first: GCC 12 at -O3 takes the growing copies for overflows.
    c.reserve(12 + body.size());
    for (int s = 24; s >= 0; s -= 8) c.push_back(static_cast<uint8_t>(claimed >> s));
    c.insert(c.end(), type, type + 4);
    c.insert(c.end(), body.begin(), body.end());
    const uLong crc = crc32(0, c.data() + 4, static_cast<uInt>(c.size() - 4));
    for (int s = 24; s >= 0; s -= 8) c.push_back(static_cast<uint8_t>(crc >> s));
    return c;
}

} // namespace

// Text and other chunks libpng holds whole in memory: one whose header claims
// more than any real one is refused before libpng reads it, naming the chunk,
// so a file of a few hundred bytes never costs the gigabytes it claims.
TEST(ImageFiles, ChunksPastTheLimitAreRefusedBeforeTheyAreHeld)
{
    ASSERT_TRUE(WritePng(TempPath("plain16.png"), 16, 16, BlockPattern(16, 16, 0xFFFF0000, 0xFF0000FF), false));
    const auto png = ReadBytes(TempPath("plain16.png"));
    ASSERT_GT(png.size(), 33u);
    const std::vector<uint8_t> head(png.begin(), png.begin() + 33);  // signature and IHDR
    auto withChunk = [&](const std::vector<uint8_t>& chunk, bool whole) {
        std::vector<uint8_t> b = head;
        b.insert(b.end(), chunk.begin(), chunk.end());
        if (whole) b.insert(b.end(), png.begin() + 33, png.end());
        return b;
    };
    const std::string text(200, 'a');
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* chunk;  // the chunk the refusal names; null: the file loads
    } cases[] = {
        {"claims1g.png", withChunk(PngChunk("tEXt", 1u << 30, text), false), "tEXt"},
        {"claims2g.png", withChunk(PngChunk("iTXt", 0x7FFFFFFFu, text), false), "iTXt"},
        {"claimsz.png", withChunk(PngChunk("zTXt", 0x30000000u, text), false), "zTXt"},
        {"wordy.png", withChunk(PngChunk("tEXt", 9u << 20, "Comment" + std::string(1, '\0') + std::string((9u << 20) - 8, 'w')), true), "tEXt"},
        {"noted.png", withChunk(PngChunk("tEXt", 65536, "Comment" + std::string(1, '\0') + std::string(65536 - 8, 'n')), true), nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteBytes(TempPath(c.name), c.bytes));
        const std::string path = TempPath(c.name);
        // Less room than any of the claims: a reader that believed one would fail
        // its allocation here, or die of it.
        const int result = RunWithAddressLimit(192u << 20, [&] {
            DecodedImage img;
            const ImageStatus s = DecodeImageFile(path.c_str(), img);
            if (!c.chunk) return s == ImageStatus::Ok && img.width == 16 && LastImageProblem().empty() ? 0 : 1;
            if (s != ImageStatus::Invalid || !img.argb.empty()) return 2;
            return LastImageProblem().find(c.chunk) != std::string::npos ? 0 : 3;
        });
        EXPECT_EQ(result, 0) << c.name;
    }
}

// A BMP header of a w x h picture at `bpp` bits, the file made as long as its
// pixels would be (sparse: it holds only zeros).
bool WriteSparseBmp(const std::string& path, UINT w, UINT h, UINT bpp)
{
    const uint64_t stride = ((static_cast<uint64_t>(w) * bpp + 31) / 32) * 4;
    std::vector<uint8_t> b{'B', 'M'};
    Put32(b, static_cast<uint32_t>(54 + stride * h));
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, w);
    Put32(b, h);
    Put16(b, 1);
    Put16(b, static_cast<uint16_t>(bpp));
    for (int i = 0; i < 6; ++i) Put32(b, 0);
    if (!WriteBytes(path, b)) return false;
    std::error_code ec;
    fs::resize_file(path, 54 + stride * h, ec);
    return !ec;
}

// A picture past the bound on a side is refused from its header, whatever its
// format, and a file past the bound in bytes by its size before it is read:
// the bombs of the game's title (a 16384 x 16384 PNG in a few kilobytes, a
// sparse 768 MB BMP) never cost what they claim. The largest picture reads.
TEST(ImageFiles, PicturesPastTheBoundAreRefusedFromTheirHeaderOrSize)
{
    const UINT past = kMaxImageSide + 1;
    const std::vector<uint32_t> row(past, 0xFF204060u);
    ASSERT_TRUE(WritePngBomb(TempPath("bomb.png"), 16384, 16384, 1));
    ASSERT_TRUE(WritePng(TempPath("wide.png"), past, 1, row, false));
    ASSERT_TRUE(WriteJpeg(TempPath("wide.jpg"), past, 8, std::vector<uint32_t>(past * 8, 0xFF204060u)));
    ASSERT_TRUE(WriteBytes(TempPath("tall.tga"), MakeTga(1, past, row, false)));
    ASSERT_TRUE(WriteBytes(TempPath("wide.bmp"), MakeBmp(past, 1, row, false)));
    ASSERT_TRUE(WriteSparseBmp(TempPath("huge.bmp"), 16384, 16384, 24));
    ASSERT_TRUE(WriteSparseBmp(TempPath("edge.bmp"), kMaxImageSide, kMaxImageSide, 32));
    const std::string side = " が、読める大きさ(" + std::to_string(kMaxImageSide) + " x " + std::to_string(kMaxImageSide) + ")を超えています。";
    struct Case {
        const char* name;
        std::string problem;  // empty: the picture reads
    } cases[] = {
        {"bomb.png", "画像の大きさ 16384 x 16384" + side},
        {"wide.png", "画像の大きさ " + std::to_string(past) + " x 1" + side},
        {"wide.jpg", "画像の大きさ " + std::to_string(past) + " x 8" + side},
        {"tall.tga", "画像の大きさ 1 x " + std::to_string(past) + side},
        {"wide.bmp", "画像の大きさ " + std::to_string(past) + " x 1" + side},
        {"huge.bmp", "ファイルは 805306422 バイトあり、画像として読める大きさ(" + std::to_string(kMaxImageFileBytes) +
                         " バイト)を超えています。"},
        {"edge.bmp", ""},
    };
    for (const Case& c : cases) {
        const std::string path = TempPath(c.name);
        // Room for the largest picture's file and pixels, far less than any bomb's.
        const int result = RunWithAddressLimit(192u << 20, [&] {
            DecodedImage img;
            const ImageStatus s = DecodeImageFile(path.c_str(), img);
            if (c.problem.empty()) return s == ImageStatus::Ok && img.width == kMaxImageSide ? 0 : 1;
            if (s != ImageStatus::Invalid || !img.argb.empty()) return 2;
            return LastImageProblem() == c.problem ? 0 : 3;
        });
        EXPECT_EQ(result, 0) << c.name;
        fs::remove(path);
    }
}

TEST(ImageFiles, EveryFormatReadsToTheSamePixels)
{
    auto px = Pattern();
    auto alphaPx = px;
    alphaPx[3] = (alphaPx[3] & 0xFFFFFF) | 0x40000000u;
    ASSERT_TRUE(WritePng(TempPath("rgb.png"), 5, 3, px, false));
    ASSERT_TRUE(WritePng(TempPath("rgba.png"), 5, 3, alphaPx, true));
    ASSERT_TRUE(WriteBytes(TempPath("b24.bmp"), MakeBmp(5, 3, px, false)));
    ASSERT_TRUE(WriteBytes(TempPath("b32.bmp"), MakeBmp(5, 3, px, true)));
    ASSERT_TRUE(WriteBytes(TempPath("b8.bmp"), MakeBmp8(5, 3, px)));
    ASSERT_TRUE(WriteBytes(TempPath("t32.tga"), MakeTga(5, 3, alphaPx, false)));
    ASSERT_TRUE(WriteBytes(TempPath("t24.tga"), MakeTga(5, 3, px, true)));
    struct Case {
        const char* file;
        const std::vector<uint32_t>* want;
        bool alpha;
        D3DXIMAGE_FILEFORMAT kind;
    } cases[] = {{"rgb.png", &px, false, D3DXIFF_PNG},  {"rgba.png", &alphaPx, true, D3DXIFF_PNG},
                 {"b24.bmp", &px, false, D3DXIFF_BMP},  {"b32.bmp", &px, false, D3DXIFF_BMP},
                 {"b8.bmp", &px, false, D3DXIFF_BMP},   {"t32.tga", &alphaPx, true, D3DXIFF_TGA},
                 {"t24.tga", &px, false, D3DXIFF_TGA}};
    for (const Case& c : cases) {
        DecodedImage img;
        ASSERT_EQ(DecodeImageFile(TempPath(c.file).c_str(), img), ImageStatus::Ok) << c.file;
        EXPECT_EQ(img.width, 5u) << c.file;
        EXPECT_EQ(img.height, 3u) << c.file;
        EXPECT_EQ(img.hasAlpha, c.alpha) << c.file;
        EXPECT_EQ(img.fileFormat, c.kind) << c.file;
        EXPECT_EQ(img.argb, *c.want) << c.file;
    }
    // JPEG is lossy: a block pattern comes back within a few steps.
    auto blocks = BlockPattern(32, 32, 0xFFC03010, 0xFF1040E0);
    ASSERT_TRUE(WriteJpeg(TempPath("blocks.jpg"), 32, 32, blocks));
    DecodedImage img;
    ASSERT_EQ(DecodeImageFile(TempPath("blocks.jpg").c_str(), img), ImageStatus::Ok);
    ASSERT_EQ(img.argb.size(), blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) EXPECT_TRUE(Near(img.argb[i], blocks[i], 6)) << i;
}

// Where a file's pixels begin: after a PNG's chunks before its first IDAT, a
// JPEG's first scan header, a BMP's offset to its bits, a TGA's id and colour map.
size_t PixelsStart(const std::vector<uint8_t>& b)
{
    auto be16 = [&](size_t at) { return static_cast<size_t>(b[at] << 8 | b[at + 1]); };
    auto le16 = [&](size_t at) { return static_cast<size_t>(b[at] | b[at + 1] << 8); };
    if (b[0] == 0x89) {
        size_t at = 8;
        while (at + 8 <= b.size() && memcmp(&b[at + 4], "IDAT", 4) != 0)
            at += 12 + (be16(at) << 16 | be16(at + 2));
        return at;
    }
    if (b[0] == 0xFF) {
        size_t at = 2;
        while (at + 4 <= b.size() && b[at + 1] != 0xDA) at += 2 + be16(at + 2);
        return at + 2 + be16(at + 2);
    }
    if (b[0] == 'B') return le16(10) | le16(12) << 16;
    return 18 + b[0] + (b[1] ? le16(5) * ((b[7] + 7u) / 8) : 0);
}

// A caller with room for fewer pixels than a picture has (the graphics layer's
// bound) has it refused from the header of every format, before any pixel is
// decoded, and learns its size: a file cut where its pixels begin is refused for
// the room, where a decoder that read the pixels first would find it cut short.
// A picture of exactly the room reads.
TEST(ImageFiles, APictureOfMorePixelsThanTheRoomGivenIsRefusedFromItsHeader)
{
    const auto px = BlockPattern(8, 6, 0xFFC03010, 0xFF1040E0);
    ASSERT_TRUE(WritePng(TempPath("room.png"), 8, 6, px, false));
    ASSERT_TRUE(WriteJpeg(TempPath("room.jpg"), 8, 6, px));
    ASSERT_TRUE(WriteBytes(TempPath("room.bmp"), MakeBmp(8, 6, px, false)));
    ASSERT_TRUE(WriteBytes(TempPath("room8.bmp"), MakeBmp8(8, 6, px)));
    ASSERT_TRUE(WriteBytes(TempPath("room.tga"), MakeTga(8, 6, px, true)));
    for (const char* file : {"room.png", "room.jpg", "room.bmp", "room8.bmp", "room.tga"}) {
        const std::string whole = TempPath(file), cut = TempPath(std::string("cut_") + file);
        const auto bytes = ReadBytes(whole);
        const size_t pixels = PixelsStart(bytes);
        ASSERT_LT(pixels, bytes.size()) << file;
        ASSERT_TRUE(WriteBytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(pixels))));
        DecodedImage img;
        EXPECT_EQ(DecodeImageFile(cut.c_str(), img, 8 * 6 - 1), ImageStatus::OverLimit) << file;
        EXPECT_EQ(img.width, 8u) << file;
        EXPECT_EQ(img.height, 6u) << file;
        EXPECT_TRUE(img.argb.empty()) << file;
        EXPECT_EQ(LastImageProblem(), "画像の大きさ 8 x 6 が、読み込める画素数(47)を超えています。") << file;
        // With room, the same cut file is damaged: its pixels are missing.
        EXPECT_EQ(DecodeImageFile(cut.c_str(), img, 8 * 6), ImageStatus::Invalid) << file;
        EXPECT_EQ(DecodeImageFile(whole.c_str(), img, 8 * 6), ImageStatus::Ok) << file;
        EXPECT_EQ(img.argb.size(), px.size()) << file;
    }
}

TEST(ImageFiles, DamagedAndForeignFilesFailCleanly)
{
    auto px = BlockPattern(16, 16, 0xFFFF0000, 0xFF00FF00);
    ASSERT_TRUE(WritePng(TempPath("whole.png"), 16, 16, px, false));
    ASSERT_TRUE(WriteJpeg(TempPath("whole.jpg"), 16, 16, px));
    auto png = ReadBytes(TempPath("whole.png"));
    auto jpg = ReadBytes(TempPath("whole.jpg"));
    auto bmp = MakeBmp(5, 3, Pattern(), false);
    auto tga = MakeTga(5, 3, Pattern(), true);
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(jpg.empty());
    std::vector<uint8_t> hugeBmp = bmp;
    hugeBmp[18] = 0xFF, hugeBmp[19] = 0xFF, hugeBmp[20] = 0xFF, hugeBmp[21] = 0x7F;  // width 2^31 - 1
    std::vector<uint8_t> runOver = tga;
    runOver[18] = 0xFF;  // a run of 128 pixels in a 15-pixel image
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"zero.png", {}},
        {"half.png", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"half.jpg", std::vector<uint8_t>(jpg.begin(), jpg.begin() + static_cast<long>(jpg.size() / 2))},
        {"half.bmp", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 60)},
        {"header.png", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"huge.bmp", hugeBmp},
        {"run.tga", runOver},
        {"half.tga", std::vector<uint8_t>(tga.begin(), tga.begin() + 25)},
        {"gif.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
        {"text.bmp", {'B', 'M', 'x', 'y'}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteBytes(TempPath(c.name), c.bytes));
        DecodedImage img;
        EXPECT_EQ(DecodeImageFile(TempPath(c.name).c_str(), img), ImageStatus::Invalid) << c.name;
        EXPECT_TRUE(img.argb.empty()) << c.name;
    }
    DecodedImage img;
    EXPECT_EQ(DecodeImageFile(TempPath("missing.png").c_str(), img), ImageStatus::Unreadable);
    D3DXIMAGE_INFO info{};
    EXPECT_EQ(D3DXGetImageInfoFromFileA(TempPath("missing.png").c_str(), &info), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(D3DXGetImageInfoFromFileA(TempPath("half.jpg").c_str(), &info), D3DXERR_INVALIDDATA);
}

class TextureFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        hwnd = MakeWindow(32, 32);
        ASSERT_NE(hwnd, nullptr);
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS pp = WindowedParams(hwnd, 32, 32);
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, hwnd, 0x44, &pp, &dev), D3D_OK);
    }
    void TearDown() override
    {
        if (dev) {
            EXPECT_EQ(dev->Release(), 0u);
        }
        if (d3d) d3d->Release();
        DestroyGameWindow(hwnd);
    }
    HWND hwnd = nullptr;
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* dev = nullptr;
};

TEST_F(TextureFiles, SizesFollowTheRequestAndTheColourKeyClearsExactMatches)
{
    std::vector<uint32_t> px(100 * 60, 0xFF204060);
    px[0] = 0xFFFF00FF;       // the key
    px[1] = 0xFEFF00FF;       // differs in alpha only: kept
    px[100 * 59 + 99] = 0xFFFF00FF;
    ASSERT_TRUE(WritePng(TempPath("keyed.png"), 100, 60, px, true));
    struct Case {
        UINT w, h;
        UINT texW, texH;
    } cases[] = {{D3DX_DEFAULT, D3DX_DEFAULT, 128, 64}, {D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 100, 60}};
    for (const Case& c : cases) {
        IDirect3DTexture9* t = nullptr;
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(D3DXCreateTextureFromFileExA(dev, TempPath("KEYED.PNG").c_str(), c.w, c.h, D3DX_DEFAULT, 0,
                                               D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE,
                                               0xFFFF00FF, &info, nullptr, &t),
                  D3D_OK);
        EXPECT_EQ(info.Width, 100u);
        EXPECT_EQ(info.Height, 60u);
        EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
        D3DSURFACE_DESC d{};
        t->GetLevelDesc(0, &d);
        EXPECT_EQ(d.Width, c.texW);
        EXPECT_EQ(d.Height, c.texH);
        EXPECT_EQ(d.Format, D3DFMT_A8R8G8B8);
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(t->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
        auto row = [&](UINT y) { return reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch); };
        EXPECT_EQ(row(0)[0], 0u);
        EXPECT_EQ(row(0)[1], 0xFEFF00FFu);
        EXPECT_EQ(row(0)[2], 0xFF204060u);
        EXPECT_EQ(row(59)[99], 0u);
        if (c.texW > 100) {
            EXPECT_EQ(row(0)[100], 0u);  // padding, image unscaled
        }
        t->UnlockRect(0);
        EXPECT_EQ(t->Release(), 0u);
    }
    // Damaged files and sizes the device refuses come back as failures.
    IDirect3DTexture9* t = reinterpret_cast<IDirect3DTexture9*>(1);
    ASSERT_TRUE(WriteBytes(TempPath("empty.png"), {}));
    EXPECT_EQ(D3DXCreateTextureFromFileExA(dev, TempPath("empty.png").c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                           D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0,
                                           nullptr, nullptr, &t),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(D3DXCreateTextureFromFileExA(dev, TempPath("keyed.png").c_str(), 1u << 20, 4, 1, 0, D3DFMT_UNKNOWN,
                                           D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &t),
              D3DERR_INVALIDCALL);
}

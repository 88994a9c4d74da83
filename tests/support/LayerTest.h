// A fixture for tests of the real graphics layer: a W x H layer on the
// offscreen driver, the case in a folder of its own with its error log, and
// helpers to draw a frame and look at its pixels.
#pragma once
#include "media/graphics/ScreenMode.h"
#include "tests/support/Logs.h"
#include "tests/support/OffscreenLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace mztest {

// ctest runs the cases of one program side by side in one folder: each case
// works in a folder of its own, so files it writes (images, meshes, the error
// log) are never another case's.
class CaseFolder {
public:
    CaseFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string dir = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : dir)
            if (c == '/') c = '_';  // parameterised cases: Prefix/Suite.Test/0
        mkdir(dir.c_str(), 0755);
        EXPECT_EQ(chdir(dir.c_str()), 0);
    }
    ~CaseFolder() { EXPECT_EQ(chdir(".."), 0); }
};

// Ink: pixels that differ from the background, and their bounding box.
struct Box {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1, count = 0;
    bool Empty() const { return count == 0; }
};

template <int W, int H, bool Gdi = false>
class LayerTest : public ::testing::Test {
protected:
    static constexpr int kW = W, kH = H;

    void SetUp() override
    {
        ASSERT_TRUE(offscreen.Open(W, H, Gdi));
        hwnd = offscreen.window;
        layer = offscreen.layer;
        dev = offscreen.Device();
        log.Take();
    }
    void TearDown() override { offscreen.Close(); }

    std::vector<uint32_t> Pixels() { return ReadTarget(dev); }
    static uint32_t At(const std::vector<uint32_t>& px, int x, int y)
    {
        return px.at(static_cast<size_t>(y) * W + x) & 0xFFFFFF;
    }
    static Box Ink(const std::vector<uint32_t>& px, uint32_t background = 0)
    {
        Box b;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (At(px, x, y) != background) {
                    b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y);
                    b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
                    ++b.count;
                }
        return b;
    }
    // A texture from a PNG written on the spot; `key` is its colour key.
    int AddPng(const char* name, UINT w, UINT h, const std::vector<uint32_t>& argb, D3DCOLOR key = 0)
    {
        std::string path = TempPath(std::string(name) + ".png");
        EXPECT_TRUE(WritePng(path, w, h, argb, true));
        return layer->AddTexture(name, path.c_str(), key, FALSE);
    }
    // A 3D object: a square of one colour in the XY plane facing -z, `half`
    // on each side of the origin, with normals.
    int Square(const char* name, float half, uint32_t colour)
    {
        struct V {
            float x, y, z, nx, ny, nz;
            D3DCOLOR c;
        };
        int o = layer->Add3DObject(name);
        int p = layer->AddAPrimitive(o);
        const float xs[6] = {-half, -half, half, -half, half, half}, ys[6] = {half, -half, half, -half, -half, half};
        for (int i = 0; i < 6; ++i) {
            V v{xs[i], ys[i], 0, 0, 0, -1, colour};
            layer->AddVertex(o, p, sizeof v, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE, &v);
        }
        return o;
    }
    // One frame: cleared to black, drawn by f, read back.
    template <typename F>
    std::vector<uint32_t> Frame(F f)
    {
        layer->Clear();
        EXPECT_EQ(layer->StartToDraw(), 1);
        f();
        EXPECT_EQ(layer->EndToDraw(), 1);
        return Pixels();
    }

    CaseFolder folder;  // before the log, which lives in it
    ErrorLog log;
    OffscreenLayer offscreen;
    HWND hwnd = nullptr;
    CDGControlBody* layer = nullptr;
    IDirect3DDevice9* dev = nullptr;
};

// Texel (x, y) of a coded image: red and green carry the coordinates.
inline uint32_t Coded(int x, int y)
{
    return 0xFF000000u | static_cast<uint32_t>(x & 255) << 16 | static_cast<uint32_t>(y & 255) << 8 | 0x40;
}

inline std::vector<uint32_t> CodedImage(int w, int h)
{
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = Coded(x, y);
    return px;
}

}  // namespace mztest

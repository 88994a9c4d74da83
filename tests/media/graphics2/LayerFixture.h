// A graphics layer on the offscreen driver for the sprite, text and mesh
// tests, with the error log captured and images written on the spot.
#pragma once
#include "base/LogFile.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/ScreenMode.h"
#include "tests/platform/d3d/D3DTestUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace g2test {

using namespace d3dtest;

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

class ErrorLog {
public:
    ErrorLog()
    {
        std::remove("error.log");
        Arm();
        SetErrorLog(&m_log);
    }
    ~ErrorLog() { SetErrorLog(nullptr); }
    // What was logged since the last call.
    std::string Take()
    {
        m_log.Close();
        auto bytes = ReadBytes("error.log");
        std::remove("error.log");
        Arm();
        return std::string(bytes.begin(), bytes.end());
    }

private:
    void Arm()
    {
        m_log.SetFilename("error.log");
        m_log.SetLevel(1);
    }
    CLogFile m_log;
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
        hwnd = MakeWindow(W, H);
        ASSERT_NE(hwnd, nullptr);
        CGScreenMode* s = GetScreenMode();
        s->SetWidth(W);
        s->SetHeight(H);
        s->SetSurfaceWidth(W);
        s->SetSurfaceHeight(H);
        s->SetDestRect(0, 0, W, H);
        layer = static_cast<CDGControlBody*>(GetDGControl());
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->Initialize(hwnd, FALSE, W, H, 60, 0, FALSE, Gdi, FALSE, s->GetDestRect()), 1);
        dev = layer->GetDeviceInfo()->pDevice;
        log.Take();
    }
    void TearDown() override
    {
        ReleaseDGControl();
        ReleaseScreenMode();
        DestroyGameWindow(hwnd);
    }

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
    int AddPng(const char* name, UINT w, UINT h, const std::vector<uint32_t>& argb)
    {
        std::string path = TempPath(std::string(name) + ".png");
        EXPECT_TRUE(WritePng(path, w, h, argb, true));
        return layer->AddTexture(name, path.c_str(), 0, FALSE);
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

    CaseFolder folder; // before the log, which lives in it
    ErrorLog log;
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

} // namespace g2test

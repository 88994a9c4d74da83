// A movie texture of the real graphics layer on the offscreen GL driver: the
// streaming thread fills it, the main thread draws it, and the drawn picture
// moves. While the device is lost the frames are dropped and play goes on.
#include "media/graphics/2DObject.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/DGTexture.h"
#include "media/graphics/ScreenMode.h"
#include "tests/media/av/MovieTestKit.h"
#include "tests/support/OffscreenLayer.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <set>

using namespace mztest;

namespace {

constexpr int kW = 64, kH = 48;

class MovieOnLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        UseAudioDriver("dummy");
        ASSERT_TRUE(MakeTestMovie("movie.ogv", kW, kH, 25));
        ASSERT_TRUE(offscreen.Open(kW, kH, false, GameLikeProc));
        layer = offscreen.layer;
        control.SetWindow(offscreen.window, WM_APP + 1);
    }
    void TearDown() override
    {
        control.Release();
        offscreen.Close();
    }
    // One frame of the main loop: movie duties, then the texture drawn over
    // the whole back buffer; the pixels read back.
    std::vector<uint32_t> Frame(int texture)
    {
        Pump(control, 20);
        layer->Clear();
        layer->StartToDraw();
        C2DObject quad;
        EXPECT_EQ(quad.Create(layer->GetDeviceInfo(), layer->GetTexture(texture)), 1);
        RECT src{0, 0, kW - 1, kH - 1};
        quad.Draw(layer->GetDeviceInfo(), &src, kW / 2, kH / 2, 0xFFFFFFFF, 0.0f);
        layer->EndToDraw();
        return mztest::ReadTarget(layer->GetDeviceInfo()->pDevice);
    }

    OffscreenLayer offscreen;
    CDGControlBody* layer = nullptr;
    CDShowControl& control = *GetDShowControl();
};

TEST_F(MovieOnLayer, TheDrawnTextureMovesWithTheMovie)
{
    int tex = layer->AddTextureForMovie("movtex", kW, kH);
    ASSERT_GE(tex, 0);
    int32_t i = control.AddMovieTexture("movie.ogv", "movtex", 1);
    ASSERT_EQ(i, 0);
    ASSERT_EQ(control.Play(i), 1);
    std::set<std::vector<uint32_t>> pictures;
    size_t lit = 0;
    EXPECT_TRUE(WaitUntil([&] { return pictures.size() >= 8; }, [&] {
        auto px = Frame(tex);
        for (uint32_t p : px) lit += (p & 0xFFFFFF) != 0;
        pictures.insert(std::move(px));
    })) << "new frames reach the screen";
    EXPECT_GT(lit, 0u) << "the ball is drawn";
}

// The layer's own movie target, counting the frames the streaming thread
// offers it: each one first asks whether the device is ready.
class CountingTarget : public CMovieTextureTarget {
public:
    explicit CountingTarget(CMovieTextureTarget* layer) : layer_(layer) {}
    int32_t GetTextureIndex(const char* name) override { return layer_->GetTextureIndex(name); }
    int32_t GetTextureWidth(int32_t i) override { return layer_->GetTextureWidth(i); }
    int32_t GetTextureHeight(int32_t i) override { return layer_->GetTextureHeight(i); }
    int32_t GetTextureFormat(int32_t i) override { return layer_->GetTextureFormat(i); }
    int IsDeviceReady() override
    {
        ++offered;
        return layer_->IsDeviceReady();
    }
    int LockTextureRect(int32_t i, D3DLOCKED_RECT* locked) override { return layer_->LockTextureRect(i, locked); }
    int UnlockTextureRect(int32_t i) override { return layer_->UnlockTextureRect(i); }

    std::atomic<int> offered{0};

private:
    CMovieTextureTarget* layer_;
};

TEST_F(MovieOnLayer, FramesAreDroppedWhileTheDeviceIsLost)
{
    CountingTarget counting(GetMovieTextureTarget());
    SetMovieTextureTarget(&counting);
    // The graph goes before the target does, whatever fails.
    struct Release {
        CDShowControl& control;
        ~Release()
        {
            control.Release();
            SetMovieTextureTarget(nullptr);
        }
    } release{control};
    int tex = layer->AddTextureForMovie("movtex", kW, kH);
    // Looping, so that frames never run out however slow the machine.
    ASSERT_EQ(control.AddMovieTexture("movie.ogv", "movtex", 1), 0);
    ASSERT_EQ(control.Play(0), 1);
    Frame(tex);
    auto texture = [&] {
        D3DLOCKED_RECT lr{};
        EXPECT_EQ(layer->LockTextureRect(tex, &lr, nullptr, 0), 1);
        std::vector<uint8_t> bits(static_cast<uint8_t*>(lr.pBits), static_cast<uint8_t*>(lr.pBits) + lr.Pitch * kH);
        layer->UnlockTextureRect(tex);
        return bits;
    };
    auto offeredMore = [&](int frames) {
        const int from = counting.offered;
        return PumpUntil(control, [&] { return counting.offered >= from + frames; });
    };
    layer->GetDeviceInfo()->pDevice->SetLostStateForTest(D3DERR_DEVICELOST);
    ASSERT_EQ(layer->IsDeviceReady(), 0);
    // A frame that asked just before the loss may still be written.
    ASSERT_TRUE(offeredMore(2));
    const auto before = texture();
    ASSERT_TRUE(offeredMore(8)) << "frames go on arriving";
    const auto after = texture();
    EXPECT_EQ(before, after) << "nothing written while lost";
    EXPECT_TRUE(PumpUntil(control, [&] { return control.IsPlay(0) == 1; })) << "the movie keeps running";
    layer->GetDeviceInfo()->pDevice->SetLostStateForTest(D3D_OK);
    EXPECT_TRUE(PumpUntil(control, [&] { return texture() != after; })) << "frames arrive again";
}

} // namespace

TEST_F(MovieOnLayer, AMovieInTheWindowShowsOverThePicture)
{
    ASSERT_EQ(control.AddMovie("movie.ogv", 1), 0);
    ASSERT_EQ(control.Play(0), 1);
    auto bind = reinterpret_cast<void (*)(GLenum, GLuint)>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    ASSERT_NE(bind, nullptr);
    std::set<std::vector<uint8_t>> pictures;
    EXPECT_TRUE(WaitUntil([&] { return pictures.size() >= 8; }, [&] {
        Pump(control, 20);
        layer->Clear();
        layer->StartToDraw();
        layer->EndToDraw();
        EXPECT_EQ(layer->Flip(), 1);
        bind(GL_FRAMEBUFFER, 0);
        std::vector<uint8_t> window(static_cast<size_t>(kW) * kH * 4);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
        pictures.insert(std::move(window));
    })) << "the movie's frames reach the window";

    // Once the graph is gone the window shows the game's picture alone.
    control.RemoveAll();
    layer->Clear();
    ASSERT_EQ(layer->Flip(), 1);
    bind(GL_FRAMEBUFFER, 0);
    std::vector<uint8_t> window(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    std::set<uint32_t> colours;
    for (size_t i = 0; i < window.size(); i += 4)
        colours.insert((uint32_t(window[i]) << 16) | (uint32_t(window[i + 1]) << 8) | window[i + 2]);
    EXPECT_EQ(colours.size(), 1u);
}

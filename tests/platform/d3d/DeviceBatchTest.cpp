// Draws gathered into one GL draw: a run of list draws in one vertex format,
// primitive, texture and state reaches GL as one call, and the picture is the
// one the draws make one by one. And work that would change no pixel left
// out: draws of alpha 0 that keep the target as it is, a clear repeated with
// nothing drawn since. GL's draw and clear calls are counted where the device
// makes them: this program is linked with glDrawArrays, glDrawElements and
// glClear wrapped (-Wl,--wrap).
#include "tests/support/Offscreen.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace mztest;

namespace {
int g_glDraws = 0, g_glClears = 0;
}  // namespace

extern "C" {
void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
void __real_glClear(GLbitfield mask);
void __wrap_glClear(GLbitfield mask)
{
    ++g_glClears;
    __real_glClear(mask);
}
void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    ++g_glDraws;
    __real_glDrawArrays(mode, first, count);
}
void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    ++g_glDraws;
    __real_glDrawElements(mode, count, type, indices);
}
}

namespace {

constexpr UINT kW = 64, kH = 48;

struct LVertex {
    float x, y, z;
    D3DCOLOR c;
};
constexpr DWORD kLFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;

class Batch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(offscreen.Open(kW, kH));
        dev = offscreen.device;
        SetUpStates();
        ASSERT_EQ(dev->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr), D3D_OK);
        Fill(tex, 0x80FFFFFF);
    }
    // Unlit, both faces, blended by source alpha, no depth, the texture
    // modulated by the vertex colour.
    void SetUpStates()
    {
        dev->SetRenderState(D3DRS_LIGHTING, FALSE);
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        dev->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    }
    void TearDown() override
    {
        dev->SetTexture(0, nullptr);
        if (tex) tex->Release();
        EXPECT_EQ(offscreen.Close(), 0u);
    }
    static void Fill(IDirect3DTexture9* t, uint32_t argb)
    {
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x * 4, &argb, 4);
        ASSERT_EQ(t->UnlockRect(0), D3D_OK);
    }
    void DrawQuad(float x1, float y1, float x2, float y2, D3DCOLOR c)
    {
        TLVertex q[6];
        Quad(q, x1, y1, x2, y2, c);
        dev->SetFVF(kTLFVF);
        EXPECT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, q, sizeof(TLVertex)), D3D_OK);
    }
    // A frame of the steps with its GL draws counted; split ends the scene
    // after every step, so each step's draws reach GL on their own.
    std::vector<uint32_t> Frame(const std::vector<std::function<void()>>& steps, bool split, int* draws)
    {
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
        const int before = g_glDraws;
        EXPECT_EQ(dev->BeginScene(), D3D_OK);
        for (const auto& step : steps) {
            step();
            if (split) {
                EXPECT_EQ(dev->EndScene(), D3D_OK);
                EXPECT_EQ(dev->BeginScene(), D3D_OK);
            }
        }
        EXPECT_EQ(dev->EndScene(), D3D_OK);
        *draws = g_glDraws - before;
        return ReadTarget(dev);
    }

    OffscreenDevice offscreen;
    IDirect3DDevice9* dev = nullptr;
    IDirect3DTexture9* tex = nullptr;
};

}  // namespace

TEST_F(Batch, RunsInOneStateAreOneGLDrawAndThePictureIsTheOneDrawnDrawByDraw)
{
    D3DXMATRIX left, right;
    D3DXMatrixTranslation(&left, -0.5f, 0.0f, 0.5f);
    D3DXMatrixTranslation(&right, 0.25f, -0.5f, 0.5f);
    const LVertex tri[3] = {{0, 0, 0, 0x80FF0000}, {0.5f, 0, 0, 0x80FF0000}, {0, 0.5f, 0, 0x80FF0000}};
    const TLVertex fan[4] = {{40, 30, 0, 1, 0xC000FF00, 0, 0}, {60, 30, 0, 1, 0xC000FF00, 1, 0},
                             {60, 46, 0, 1, 0xC000FF00, 1, 1}, {40, 46, 0, 1, 0xC000FF00, 0, 1}};
    const TLVertex corners[4] = {{30, 2, 0, 1, 0x800000FF, 0, 0}, {44, 2, 0, 1, 0x800000FF, 1, 0},
                                 {30, 16, 0, 1, 0x800000FF, 0, 1}, {44, 16, 0, 1, 0x800000FF, 1, 1}};
    const uint16_t quadIndices[6] = {0, 1, 2, 2, 1, 3};
    // Each step with the GL draws it may start: overlapping translucent
    // quads, so any change of order or state shows in the picture.
    struct Step {
        std::function<void()> draw;
        int newDraws;
    };
    const std::vector<Step> steps = {
        {[&] { dev->SetTexture(0, tex), DrawQuad(0, 0, 20, 20, 0xFFFF0000); }, 1},
        {[&] { DrawQuad(10, 10, 30, 30, 0xFF00FF00); }, 0},
        {[&] { DrawQuad(5, 15, 25, 35, 0xFF0000FF); }, 0},
        // A state changed: the waiting quads go first.
        {[&] { dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE), DrawQuad(15, 5, 35, 25, 0xFF808000); }, 1},
        // Changed and changed back before the next draw, as text draws do.
        {[&] {
             dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE), dev->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
             dev->SetTexture(0, nullptr), dev->SetTexture(0, tex);
             DrawQuad(20, 20, 40, 40, 0xFF00FFFF);
         },
         0},
        // Indexed quads join each other, not the plain ones.
        {[&] {
             dev->SetFVF(kTLFVF);
             dev->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, quadIndices, D3DFMT_INDEX16, corners,
                                         sizeof(TLVertex));
         },
         1},
        {[&] {
             TLVertex lower[4];
             for (int i = 0; i < 4; ++i) lower[i] = corners[i], lower[i].y += 10, lower[i].x += 4;
             dev->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, quadIndices, D3DFMT_INDEX16, lower,
                                         sizeof(TLVertex));
         },
         0},
        // A fan cannot be put end to end with anything: drawn at once.
        {[&] { dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, fan, sizeof(TLVertex)); }, 1},
        // Transformed draws join while the transforms stay, not across a new world.
        {[&] {
             dev->SetTexture(0, nullptr), dev->SetFVF(kLFVF), dev->SetTransform(D3DTS_WORLD, &left);
             dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(LVertex));
         },
         1},
        {[&] { dev->SetTransform(D3DTS_WORLD, &left), dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(LVertex)); },
         0},
        {[&] { dev->SetTransform(D3DTS_WORLD, &right), dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(LVertex)); },
         1},
        // A pre-transformed quad after it: a new format.
        {[&] { dev->SetTexture(0, tex), DrawQuad(0, 30, 12, 46, 0xFFFFFF00); }, 1},
    };
    std::vector<std::function<void()>> draws;
    int expected = 0;
    for (const Step& s : steps) draws.push_back(s.draw), expected += s.newDraws;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    auto reset = [&] {
        SetUpStates();
        dev->SetTransform(D3DTS_WORLD, &identity);
        dev->SetTransform(D3DTS_VIEW, &identity);
        dev->SetTransform(D3DTS_PROJECTION, &identity);
    };
    int alone = 0, together = 0;
    reset();
    const std::vector<uint32_t> oneByOne = Frame(draws, true, &alone);
    reset();
    const std::vector<uint32_t> batched = Frame(draws, false, &together);
    EXPECT_EQ(alone, static_cast<int>(steps.size()));
    EXPECT_EQ(together, expected);
    ASSERT_EQ(batched.size(), oneByOne.size());
    int differ = 0;
    for (size_t i = 0; i < batched.size(); ++i) differ += batched[i] != oneByOne[i];
    EXPECT_EQ(differ, 0);
    // The picture is not empty: every step left colour somewhere.
    EXPECT_NE(batched[5 * kW + 5], batched[45 * kW + 30]);
}

TEST_F(Batch, WhatADrawReadsIsTakenWhenItIsMadeAndEverythingWaitingIsDrawnBeforeItIsRead)
{
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    Fill(tex, 0xFFFFFFFF);
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    dev->SetTexture(0, tex);
    dev->SetFVF(kTLFVF);
    // The caller's vertices rewritten at once after its draw.
    TLVertex q[6];
    Quad(q, 0, 0, 8, 8, 0xFFFF0000);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, q, sizeof(TLVertex));
    Quad(q, 8, 0, 16, 8, 0xFF00FF00);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, q, sizeof(TLVertex));
    // The texture's picture replaced between two draws: each keeps its own.
    Fill(tex, 0xFF808080);
    DrawQuad(16, 0, 24, 8, 0xFFFFFFFF);
    // Read back in the middle of the scene.
    const auto middle = ReadTarget(dev);
    // A render target taken between two draws: the waiting one stays on the
    // back buffer.
    DrawQuad(24, 0, 32, 8, 0xFF0000FF);
    IDirect3DTexture9* rt = nullptr;
    ASSERT_EQ(dev->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &rt, nullptr),
              D3D_OK);
    IDirect3DSurface9 *surface = nullptr, *back = nullptr;
    ASSERT_EQ(rt->GetSurfaceLevel(0, &surface), D3D_OK);
    ASSERT_EQ(dev->GetRenderTarget(0, &back), D3D_OK);
    ASSERT_EQ(dev->SetRenderTarget(0, surface), D3D_OK);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    DrawQuad(0, 0, 4, 4, 0xFFFFFF00);
    const auto inner = ReadSurface(surface);
    ASSERT_EQ(dev->SetRenderTarget(0, back), D3D_OK);
    ASSERT_EQ(dev->EndScene(), D3D_OK);
    const auto px = ReadTarget(dev);
    auto at = [](const std::vector<uint32_t>& p, int x, int y) { return p.at(static_cast<size_t>(y) * kW + x) & 0xFFFFFF; };
    EXPECT_EQ(at(middle, 4, 4), 0xFF0000u);
    EXPECT_EQ(at(middle, 12, 4), 0x00FF00u);
    EXPECT_EQ(at(middle, 20, 4), 0x808080u);
    EXPECT_EQ(at(px, 28, 4), 0x000080u);
    EXPECT_EQ(at(px, 2, 2), 0xFF0000u);
    EXPECT_EQ(inner.at(2 * 16 + 2) & 0xFFFFFF, 0x808000u);
    EXPECT_EQ(inner.at(8 * 16 + 8) & 0xFFFFFF, 0u);
    surface->Release();
    back->Release();
    EXPECT_EQ(rt->Release(), 0u);
}

TEST_F(Batch, DrawsOfAlphaZeroThatKeepTheTargetAsItIsAreLeftOut)
{
    // Each case: states on top of the fixture's (blending by source alpha),
    // the quad's alpha, whether GL draws it, and the colour left at its centre
    // on the dark clear colour.
    struct Case {
        const char* what;
        std::function<void()> states;
        uint8_t alpha;
        int draws;
        uint32_t centre;
    };
    const uint32_t clear = 0x203040;
    const std::vector<Case> cases = {
        {"over the target", [] {}, 0, 0, clear},
        {"added to the target", [&] { dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE); }, 0, 0, clear},
        {"alpha 1 of 255", [] {}, 1, 1, 0x213040},
        {"not blended", [&] { dev->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE); }, 0, 1, 0xFFFFFF},
        {"the texture's alpha alone", [&] { dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1); }, 0, 1,
         0x8F979F},
        {"the source's colour as factor",
         [&] { dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCCOLOR); }, 0, 1, 0xFFFFFF},
    };
    Fill(tex, 0x80FFFFFF);
    for (const Case& c : cases) {
        SetUpStates();
        c.states();
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000 | clear, 1.0f, 0);
        ASSERT_EQ(dev->BeginScene(), D3D_OK);
        dev->SetTexture(0, tex);
        const int before = g_glDraws;
        DrawQuad(8, 8, 24, 24, static_cast<D3DCOLOR>(c.alpha) << 24 | 0xFFFFFF);
        ASSERT_EQ(dev->EndScene(), D3D_OK);
        EXPECT_EQ(g_glDraws - before, c.draws) << c.what;
        EXPECT_TRUE(Near(ReadTarget(dev).at(16 * kW + 16) & 0xFFFFFF, c.centre, 1))
            << c.what << ": " << std::hex << (ReadTarget(dev).at(16 * kW + 16) & 0xFFFFFF);
    }
    // With depth writes the invisible quad still hides what lies behind it.
    SetUpStates();
    dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    dev->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000 | clear, 1.0f, 0);
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    dev->SetTexture(0, nullptr);
    TLVertex q[6];
    Quad(q, 8, 8, 24, 24, 0x00FFFFFF, 0, 0, 1, 1, 0.2f);
    dev->SetFVF(kTLFVF);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, q, sizeof(TLVertex));
    Quad(q, 0, 0, 32, 32, 0xFFFF0000, 0, 0, 1, 1, 0.5f);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, q, sizeof(TLVertex));
    ASSERT_EQ(dev->EndScene(), D3D_OK);
    const auto px = ReadTarget(dev);
    EXPECT_EQ(px.at(16 * kW + 16) & 0xFFFFFF, clear);
    EXPECT_EQ(px.at(2 * kW + 2) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(Batch, AClearRepeatedWithNothingDrawnSinceIsLeftOutAndAnyOtherIsMade)
{
    D3DVIEWPORT9 whole{0, 0, kW, kH, 0.0f, 1.0f}, part{8, 8, 16, 16, 0.0f, 1.0f};
    auto clears = [&](std::function<void()> between, DWORD flags, D3DCOLOR colour) {
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
        between();
        const int before = g_glClears;
        dev->Clear(0, nullptr, flags, colour, 1.0f, 0);
        return g_glClears - before;
    };
    dev->SetViewport(&whole);
    // Again with nothing between: left out; fewer kinds or a smaller viewport too.
    EXPECT_EQ(clears([] {}, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030), 0);
    EXPECT_EQ(clears([] {}, D3DCLEAR_TARGET, 0xFF102030), 0);
    EXPECT_EQ(clears([&] { dev->SetViewport(&part); }, D3DCLEAR_TARGET, 0xFF102030), 0);
    dev->SetViewport(&whole);
    // Another colour, a larger viewport, or a draw between: made.
    EXPECT_EQ(clears([] {}, D3DCLEAR_TARGET, 0xFF102031), 1);
    dev->SetViewport(&part);
    EXPECT_EQ(clears([&] { dev->SetViewport(&whole); }, D3DCLEAR_TARGET, 0xFF102030), 1);
    dev->SetViewport(&whole);
    EXPECT_EQ(clears(
                  [&] {
                      dev->BeginScene();
                      DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
                      dev->EndScene();
                  },
                  D3DCLEAR_TARGET, 0xFF102030),
              1);
    EXPECT_EQ(ReadTarget(dev).at(2 * kW + 2) & 0xFFFFFF, 0x102030u);
    // Pixels written through a lock: made.
    EXPECT_EQ(clears(
                  [&] {
                      IDirect3DSurface9* back = nullptr;
                      dev->GetRenderTarget(0, &back);
                      D3DLOCKED_RECT lr{};
                      ASSERT_EQ(back->LockRect(&lr, nullptr, 0), D3D_OK);
                      static_cast<uint32_t*>(lr.pBits)[0] = 0xFFFFFFFF;
                      back->UnlockRect();
                      back->Release();
                  },
                  D3DCLEAR_TARGET, 0xFF102030),
              1);
    EXPECT_EQ(ReadTarget(dev).at(0) & 0xFFFFFF, 0x102030u);
}

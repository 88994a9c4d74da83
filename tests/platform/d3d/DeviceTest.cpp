// The device over GL, judged by pixels read back from the offscreen driver.
#include "tests/support/Offscreen.h"

#include <SDL.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace mztest;

namespace {

constexpr UINT kW = 64, kH = 48;

class Device : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(offscreen.Open(kW, kH, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED));
        hwnd = offscreen.window;
        dev = offscreen.device;
        dev->SetRenderState(D3DRS_LIGHTING, FALSE);
        dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }
    void TearDown() override { EXPECT_EQ(offscreen.Close(), 0u); }
    // A render-target texture, its surface and the back buffer, each a
    // reference of the caller's.
    void RenderTarget(UINT w, UINT h, IDirect3DTexture9*& rt, IDirect3DSurface9*& surface, IDirect3DSurface9*& back)
    {
        ASSERT_EQ(dev->CreateTexture(w, h, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &rt, nullptr),
                  D3D_OK);
        ASSERT_EQ(rt->GetSurfaceLevel(0, &surface), D3D_OK);
        ASSERT_EQ(dev->GetRenderTarget(0, &back), D3D_OK);
    }
    uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px.at(static_cast<size_t>(y) * kW + x) & 0xFFFFFF; }

    void DrawTL(const TLVertex* v, UINT triangles)
    {
        dev->SetFVF(kTLFVF);
        ASSERT_EQ(dev->BeginScene(), D3D_OK);
        ASSERT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, triangles, v, sizeof(TLVertex)), D3D_OK);
        ASSERT_EQ(dev->EndScene(), D3D_OK);
    }

    OffscreenDevice offscreen;
    HWND hwnd = nullptr;
    IDirect3DDevice9* dev = nullptr;
};

struct LVertex {
    float x, y, z;
    D3DCOLOR c;
};
constexpr DWORD kLFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;

struct NVertex {
    float x, y, z, nx, ny, nz;
    D3DCOLOR c;
};
constexpr DWORD kNFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;

} // namespace

TEST_F(Device, ClearStaysInsideTheViewport)
{
    ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0), D3D_OK);
    D3DVIEWPORT9 vp{10, 5, 20, 10, 0.0f, 1.0f};
    ASSERT_EQ(dev->SetViewport(&vp), D3D_OK);
    ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    auto px = ReadTarget(dev);
    struct Case {
        int x, y;
        uint32_t want;
    } cases[] = {{10, 5, 0xFF0000}, {29, 14, 0xFF0000}, {9, 5, 0x102030}, {30, 14, 0x102030},
                 {10, 4, 0x102030}, {10, 15, 0x102030}, {0, 0, 0x102030}, {63, 47, 0x102030}};
    for (const Case& c : cases) EXPECT_EQ(At(px, c.x, c.y), c.want) << c.x << "," << c.y;
    // Viewports outside the target are refused and change nothing.
    D3DVIEWPORT9 bad{60, 0, 10, 10, 0.0f, 1.0f};
    EXPECT_EQ(dev->SetViewport(&bad), D3DERR_INVALIDCALL);
    D3DVIEWPORT9 now{};
    dev->GetViewport(&now);
    EXPECT_EQ(now.X, 10u);
}

TEST_F(Device, PretransformedQuadCoversWholePixelsAndTexelsLandOnPixels)
{
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(dev->CreateTexture(4, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr), D3D_OK);
    const uint32_t texels[8] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                0xFF00FFFF, 0xFFFF00FF, 0xFF808080, 0xFFFFFFFF};
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    for (int y = 0; y < 2; ++y) memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch, texels + y * 4, 16);
    ASSERT_EQ(tex->UnlockRect(0), D3D_OK);
    dev->SetTexture(0, tex);
    // The rule every sprite relies on: corners on whole pixels, u from (l + 0.5) / W
    // to (r + 1.5) / W, so each texel centre falls on one pixel centre.
    TLVertex q[6];
    Quad(q, 10, 20, 14, 22, 0xFFFFFFFF, 0.5f / 4, 0.5f / 2, 4.5f / 4, 2.5f / 2);
    DrawTL(q, 2);
    auto px = ReadTarget(dev);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(At(px, 10 + x, 20 + y), texels[y * 4 + x] & 0xFFFFFF) << x << "," << y;
    for (auto [x, y] : {std::pair{9, 20}, {14, 20}, {10, 19}, {10, 22}}) EXPECT_EQ(At(px, x, y), 0u) << x << "," << y;
    dev->SetTexture(0, nullptr);
    EXPECT_EQ(tex->Release(), 0u);
}

TEST_F(Device, CullModesKeepTheFacesDirect3DKeeps)
{
    // A triangle clockwise on the screen is a front face in Direct3D.
    struct Case {
        DWORD cull;
        bool clockwise;
        bool drawn;
    } cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_NONE, false, true}, {D3DCULL_CCW, true, true},
                 {D3DCULL_CCW, false, false}, {D3DCULL_CW, true, false}, {D3DCULL_CW, false, true}};
    D3DXMATRIX proj, view, world;
    D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 2, 4.0f / 3.0f, 1.0f, 100.0f);
    D3DXMatrixIdentity(&view);
    D3DXMatrixIdentity(&world);
    for (const Case& c : cases) {
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        dev->SetRenderState(D3DRS_CULLMODE, c.cull);
        // Pre-transformed path.
        TLVertex a{10, 10, 0, 1, 0xFFFF0000, 0, 0}, b{30, 10, 0, 1, 0xFFFF0000, 0, 0}, d{10, 30, 0, 1, 0xFFFF0000, 0, 0};
        TLVertex tri[3] = {a, b, d};
        if (!c.clockwise) std::swap(tri[1], tri[2]);
        DrawTL(tri, 1);
        // Transformed path, left-handed camera at the origin looking down +z:
        // +x is right and +y up on the screen.
        dev->SetTransform(D3DTS_PROJECTION, &proj);
        dev->SetTransform(D3DTS_VIEW, &view);
        dev->SetTransform(D3DTS_WORLD, &world);
        LVertex p{0.2f, 0.5f, 2, 0xFF00FF00}, q{1.5f, 0.5f, 2, 0xFF00FF00}, r{0.2f, -0.8f, 2, 0xFF00FF00};
        LVertex t3[3] = {p, q, r};  // right, then down: clockwise on the screen
        if (!c.clockwise) std::swap(t3[1], t3[2]);
        dev->SetFVF(kLFVF);
        dev->BeginScene();
        ASSERT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, t3, sizeof(LVertex)), D3D_OK);
        dev->EndScene();
        auto px = ReadTarget(dev);
        EXPECT_EQ(At(px, 14, 14) == 0xFF0000, c.drawn) << "pretransformed cull " << c.cull << " cw " << c.clockwise;
        EXPECT_EQ(At(px, 42, 24) == 0x00FF00, c.drawn) << "transformed cull " << c.cull << " cw " << c.clockwise;
    }
}

TEST_F(Device, DepthTestKeepsTheNearerSurfaceAndAcceptsEqualDepth)
{
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    TLVertex near[6], far[6], same[6];
    Quad(near, 0, 0, 32, 48, 0xFFFF0000, 0, 0, 1, 1, 0.25f);
    Quad(far, 16, 0, 48, 48, 0xFF00FF00, 0, 0, 1, 1, 0.75f);
    Quad(same, 0, 0, 8, 48, 0xFF0000FF, 0, 0, 1, 1, 0.25f);
    DrawTL(near, 2);
    DrawTL(far, 2);
    DrawTL(same, 2);
    auto px = ReadTarget(dev);
    EXPECT_EQ(At(px, 20, 10), 0xFF0000u);  // the far quad lost
    EXPECT_EQ(At(px, 40, 10), 0x00FF00u);
    EXPECT_EQ(At(px, 4, 10), 0x0000FFu);   // LESSEQUAL, as Direct3D's default
    dev->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    DrawTL(far, 2);
    px = ReadTarget(dev);
    EXPECT_EQ(At(px, 20, 10), 0x00FF00u);
}

TEST_F(Device, BlendModesMixAsDirect3DDoes)
{
    struct Case {
        DWORD dest;
        uint32_t want;
    } cases[] = {{D3DBLEND_INVSRCALPHA, 0x96323C}, {D3DBLEND_ONE, 0xC86478}};
    for (const Case& c : cases) {
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF646478, 1.0f, 0);
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        dev->SetRenderState(D3DRS_DESTBLEND, c.dest);
        TLVertex q[6];
        Quad(q, 0, 0, 64, 48, 0x80C80000);
        DrawTL(q, 2);
        auto px = ReadTarget(dev);
        // 128/255 of (200, 0, 0) over (100, 100, 120).
        EXPECT_TRUE(Near(At(px, 5, 5), c.want, 1)) << std::hex << At(px, 5, 5) << " want " << c.want;
    }
}

TEST_F(Device, DirectionalLightShadesAsComputedByHandAndStaysInTheWorld)
{
    D3DXMATRIX proj, view, world;
    D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 2, 4.0f / 3.0f, 1.0f, 100.0f);
    D3DXMatrixIdentity(&world);
    dev->SetTransform(D3DTS_PROJECTION, &proj);
    dev->SetTransform(D3DTS_WORLD, &world);
    dev->SetRenderState(D3DRS_LIGHTING, TRUE);
    dev->SetRenderState(D3DRS_AMBIENT, 0xFF202020);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 0.5f, 1.0f, 1.0f};
    light.Ambient = {0.1f, 0.1f, 0.1f, 1.0f};
    D3DXVECTOR3 dir(0.0f, -1.0f, 1.0f);
    D3DXVec3Normalize(&dir, &dir);
    light.Direction = dir;
    ASSERT_EQ(dev->SetLight(0, &light), D3D_OK);
    ASSERT_EQ(dev->LightEnable(0, TRUE), D3D_OK);
    D3DMATERIAL9 mat{};
    mat.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    dev->SetMaterial(&mat);
    // A quad facing -z at z = 5; vertex colour (200, 160, 80) is the diffuse.
    NVertex v[6];
    float xs[6] = {-3, 3, -3, -3, 3, 3}, ys[6] = {3, 3, -3, -3, 3, -3};
    for (int i = 0; i < 6; ++i) v[i] = NVertex{xs[i], ys[i], 5, 0, 0, -1, 0xFFC8A050};
    // By hand: N.L = (0,0,-1).(-dir) = 1/sqrt 2; colour = Cd Ld N.L + Ca (Ga + La).
    float nl = 1.0f / std::sqrt(2.0f);
    auto expect = [&](float cd, float ld) {
        float ambient = 32.0f / 255.0f + 0.1f;
        return static_cast<int>(std::lround(std::min(1.0f, cd / 255.0f * ld * nl + ambient) * 255.0f));
    };
    uint32_t want = static_cast<uint32_t>(expect(200, 1.0f) << 16 | expect(160, 0.5f) << 8 | expect(80, 1.0f));
    // Two cameras on the same quad: the shade must not follow the camera.
    D3DXVECTOR3 up(0, 1, 0), at(0, 0, 5);
    D3DXVECTOR3 eyes[2] = {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(3, 1, 0)};
    for (const D3DXVECTOR3& eye : eyes) {
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        dev->SetTransform(D3DTS_VIEW, &view);
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        dev->SetFVF(kNFVF);
        dev->BeginScene();
        ASSERT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(NVertex)), D3D_OK);
        dev->EndScene();
        auto px = ReadTarget(dev);
        EXPECT_TRUE(Near(At(px, 32, 24), want, 2)) << std::hex << At(px, 32, 24) << " want " << want;
    }
    // Switched off, the light adds nothing: ambient only.
    dev->LightEnable(0, FALSE);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    dev->BeginScene();
    dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(NVertex));
    dev->EndScene();
    auto px = ReadTarget(dev);
    EXPECT_TRUE(Near(At(px, 32, 24), 0x202020, 1)) << std::hex << At(px, 32, 24);
}

TEST_F(Device, LinearFogBlendsByEyeDistance)
{
    D3DXMATRIX proj, view, world;
    D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 2, 4.0f / 3.0f, 1.0f, 100.0f);
    D3DXMatrixIdentity(&view);
    D3DXMatrixIdentity(&world);
    dev->SetTransform(D3DTS_PROJECTION, &proj);
    dev->SetTransform(D3DTS_VIEW, &view);
    dev->SetTransform(D3DTS_WORLD, &world);
    float start = 2.0f, end = 12.0f;
    DWORD s, e;
    memcpy(&s, &start, 4);
    memcpy(&e, &end, 4);
    dev->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    dev->SetRenderState(D3DRS_FOGSTART, s);
    dev->SetRenderState(D3DRS_FOGEND, e);
    dev->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FF);
    dev->SetRenderState(D3DRS_FOGENABLE, TRUE);
    for (float z : {4.5f, 9.5f}) {
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        LVertex v[6];
        float xs[6] = {-20, 20, -20, -20, 20, 20}, ys[6] = {20, 20, -20, -20, 20, -20};
        for (int i = 0; i < 6; ++i) v[i] = LVertex{xs[i], ys[i], z, 0xFFFF0000};
        dev->SetFVF(kLFVF);
        dev->BeginScene();
        dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(LVertex));
        dev->EndScene();
        float f = (end - z) / (end - start);
        uint32_t want = static_cast<uint32_t>(std::lround(f * 255)) << 16 | static_cast<uint32_t>(std::lround((1 - f) * 255));
        auto px = ReadTarget(dev);
        EXPECT_TRUE(Near(At(px, 32, 24), want, 3)) << z << ": " << std::hex << At(px, 32, 24) << " want " << want;
    }
}

TEST_F(Device, RenderTargetTextureDrawsBackUpright)
{
    IDirect3DTexture9* rt = nullptr;
    IDirect3DSurface9 *surface = nullptr, *back = nullptr;
    RenderTarget(32, 16, rt, surface, back);
    ASSERT_EQ(dev->SetRenderTarget(0, surface), D3D_OK);
    D3DVIEWPORT9 vp{};
    dev->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 32u);
    EXPECT_EQ(vp.Height, 16u);
    // An asymmetric picture: red top-left corner block on green.
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00, 1.0f, 0);
    TLVertex q[6];
    Quad(q, 0, 0, 8, 4, 0xFFFF0000);
    DrawTL(q, 2);
    auto inner = ReadSurface(surface);
    ASSERT_EQ(inner.size(), 32u * 16u);
    EXPECT_EQ(inner[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(inner[3 * 32 + 7] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(inner[4 * 32 + 7] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(inner[15 * 32 + 31] & 0xFFFFFF, 0x00FF00u);
    ASSERT_EQ(dev->SetRenderTarget(0, back), D3D_OK);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    dev->SetTexture(0, rt);
    Quad(q, 0, 0, 64, 32, 0xFFFFFFFF, 0, 0, 1, 1);  // doubled: pixel i samples u = i / 64
    DrawTL(q, 2);
    auto px = ReadTarget(dev);
    EXPECT_EQ(At(px, 0, 0), 0xFF0000u);
    EXPECT_EQ(At(px, 15, 7), 0xFF0000u);
    EXPECT_EQ(At(px, 16, 7), 0x00FF00u);
    EXPECT_EQ(At(px, 15, 8), 0x00FF00u);
    EXPECT_EQ(At(px, 63, 31), 0x00FF00u);
    EXPECT_EQ(At(px, 10, 40), 0u);
    dev->SetTexture(0, nullptr);
    surface->Release();
    back->Release();
    EXPECT_EQ(rt->Release(), 0u);
}

TEST_F(Device, LostDeviceResetsOnlyWhenTheDefaultPoolIsEmpty)
{
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(dev->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &t, nullptr), D3D_OK);
    IDirect3DTexture9* managed = nullptr;
    ASSERT_EQ(dev->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed, nullptr), D3D_OK);
    dev->SetRenderState(D3DRS_LIGHTING, FALSE);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3D_OK);
    dev->SetLostStateForTest(D3DERR_DEVICELOST);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS pp = WindowedParams(hwnd, kW, kH);
    EXPECT_EQ(dev->Reset(&pp), D3DERR_DEVICELOST);  // not yet resettable
    dev->SetLostStateForTest(D3DERR_DEVICENOTRESET);
    EXPECT_EQ(dev->Reset(&pp), D3DERR_INVALIDCALL);  // a default-pool texture lives
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(t->Release(), 0u);
    dev->FailNextResetForTest();
    EXPECT_EQ(dev->Reset(&pp), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->Reset(&pp), D3D_OK);  // the retry
    EXPECT_EQ(dev->TestCooperativeLevel(), D3D_OK);
    DWORD lighting = 0;
    dev->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, static_cast<DWORD>(TRUE));  // states back to their defaults
    EXPECT_EQ(managed->Release(), 0u);
}

TEST_F(Device, LockedTextureFilledOnAnotherThreadReachesTheNextDraw)
{
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(dev->CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
    std::thread writer([t] {
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch)[x] = 0x00123456;
        ASSERT_EQ(t->UnlockRect(0), D3D_OK);
    });
    writer.join();
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    dev->SetTexture(0, t);
    TLVertex q[6];
    Quad(q, 0, 0, 8, 8, 0xFFFFFFFF);
    DrawTL(q, 2);
    auto px = ReadTarget(dev);
    EXPECT_EQ(At(px, 4, 4), 0x123456u);  // X8R8G8B8: the alpha byte is ignored
    dev->SetTexture(0, nullptr);
    t->Release();
    // Default-pool textures cannot be locked.
    ASSERT_EQ(dev->CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &t, nullptr), D3D_OK);
    D3DLOCKED_RECT lr{};
    EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), D3DERR_INVALIDCALL);
    t->Release();
}

TEST_F(Device, DrawsOutsideASceneAndBadIndicesAreRefused)
{
    TLVertex q[6];
    Quad(q, 0, 0, 8, 8, 0xFFFFFFFF);
    dev->SetFVF(kTLFVF);
    EXPECT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, q, sizeof(TLVertex)), D3DERR_INVALIDCALL);
    dev->BeginScene();
    uint32_t idx[3] = {0, 1, 6};
    EXPECT_EQ(dev->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 6, 1, idx, D3DFMT_INDEX32, q, sizeof(TLVertex)),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->SetFVF(0x1234567), D3DERR_INVALIDCALL);
    dev->EndScene();
}

TEST_F(Device, PresentShowsTheBackBufferUprightInTheWindow)
{
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    D3DVIEWPORT9 vp{0, 0, 8, 8, 0.0f, 1.0f};
    dev->SetViewport(&vp);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    ASSERT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The window's own framebuffer (bottom row first): red must be at the top left.
    auto bind = reinterpret_cast<void (*)(GLenum, GLuint)>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    ASSERT_NE(bind, nullptr);
    bind(GL_FRAMEBUFFER, 0);
    uint8_t top[4], bottom[4];
    glReadPixels(2, kH - 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, top);
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottom);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[2], 0);
    EXPECT_EQ(bottom[0], 0);
    EXPECT_EQ(bottom[2], 255);
}

TEST_F(Device, VideoWindowFrameShowsOverThePictureUntilTakenAway)
{
    // A 2 x 2 movie frame, BGR rows top first: green on top, white below.
    const BYTE frame[] = {0, 255, 0, 0, 255, 0, 255, 255, 255, 255, 255, 255};
    RECT dest{0, 0, kW / 2, kH / 2};
    auto bind = reinterpret_cast<void (*)(GLenum, GLuint)>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    ASSERT_NE(bind, nullptr);
    auto windowPixel = [&](int x, int yFromTop) {
        bind(GL_FRAMEBUFFER, 0);
        uint8_t p[4];
        glReadPixels(x, kH - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    };

    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    ASSERT_EQ(dev->SetVideoWindowFrame(frame, 2, 2, &dest), D3D_OK);
    ASSERT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_TRUE(mztest::Near(windowPixel(1, 1), 0x00FF00, 8));           // movie's top row
    EXPECT_TRUE(mztest::Near(windowPixel(1, kH / 2 - 2), 0xFFFFFF, 8));  // its bottom row
    EXPECT_TRUE(mztest::Near(windowPixel(kW - 2, kH - 2), 0x0000FF, 8)); // the picture outside it

    // Drawing goes on with the device's own texture binding after the upload.
    ASSERT_EQ(dev->SetVideoWindowFrame(nullptr, 0, 0, nullptr), D3D_OK);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    ASSERT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_TRUE(mztest::Near(windowPixel(1, 1), 0x0000FF, 8));

    EXPECT_EQ(dev->SetVideoWindowFrame(frame, 0, 2, &dest), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->SetVideoWindowFrame(frame, 2, 2, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(Device, DrawsInTurnEachKeepTheirOwnVertexFormatVerticesAndTransforms)
{
    // Texel 0 white, texel 1 grey; the device sends GL only what changed
    // between draws, so each draw must still see its own arrays and matrices.
    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(dev->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr), D3D_OK);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    const uint32_t texels[2] = {0xFFFFFFFF, 0xFF808080};
    memcpy(lr.pBits, texels, sizeof texels);
    ASSERT_EQ(tex->UnlockRect(0), D3D_OK);
    dev->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    struct TVertex {  // no colour: white
        float x, y, z, rhw, u, v;
    };
    struct CVertex {  // no texture coordinates: texel 0
        float x, y, z, rhw;
        D3DCOLOR c;
    };
    D3DXMATRIX identity, left, right;
    D3DXMatrixIdentity(&identity);
    D3DXMatrixTranslation(&left, -1.0f, -1.0f, 0.5f);
    D3DXMatrixTranslation(&right, 0.0f, -1.0f, 0.5f);
    dev->SetTransform(D3DTS_VIEW, &identity);
    dev->SetTransform(D3DTS_PROJECTION, &identity);
    dev->SetTransform(D3DTS_WORLD, &left);
    // Half a unit square in clip space: 16 x 12 pixels from the bottom left.
    LVertex world[6];
    const float wx[6] = {0, 0.5f, 0, 0, 0.5f, 0.5f}, wy[6] = {0.5f, 0.5f, 0, 0, 0.5f, 0};
    for (int i = 0; i < 6; ++i) world[i] = LVertex{wx[i], wy[i], 0, 0xFFFFFF00};
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    dev->SetTexture(0, tex);
    TLVertex q[6];
    Quad(q, 0, 0, 8, 8, 0xFF00FF00, 0.75f, 0.5f, 0.75f, 0.5f);
    dev->SetFVF(kTLFVF);
    EXPECT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, q, sizeof(TLVertex)), D3D_OK);
    TVertex t[6];
    for (int i = 0; i < 6; ++i) t[i] = TVertex{q[i].x + 10, q[i].y, 0, 1, 0.75f, 0.5f};
    dev->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
    EXPECT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, t, sizeof(TVertex)), D3D_OK);
    CVertex c[6];
    for (int i = 0; i < 6; ++i) c[i] = CVertex{q[i].x + 20, q[i].y, 0, 1, 0xFFFF0000};
    dev->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    EXPECT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, c, sizeof(CVertex)), D3D_OK);
    // The first quad's memory rewritten: the same pointer, new vertices.
    Quad(q, 30, 0, 38, 8, 0xFF0000FF, 0.25f, 0.5f, 0.25f, 0.5f);
    dev->SetFVF(kTLFVF);
    EXPECT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, q, sizeof(TLVertex)), D3D_OK);
    dev->SetTexture(0, nullptr);
    dev->SetFVF(kLFVF);
    EXPECT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, world, sizeof(LVertex)), D3D_OK);
    // A transform set between pre-transformed draws reaches the next transformed one.
    dev->SetFVF(kTLFVF);
    Quad(q, 40, 0, 48, 8, 0xFFFFFFFF);
    EXPECT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, q, sizeof(TLVertex)), D3D_OK);
    dev->SetTransform(D3DTS_WORLD, &right);
    dev->SetFVF(kLFVF);
    for (auto& v : world) v.c = 0xFF00FFFF;
    EXPECT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, world, sizeof(LVertex)), D3D_OK);
    ASSERT_EQ(dev->EndScene(), D3D_OK);
    auto px = ReadTarget(dev);
    struct Case {
        int x, y;
        uint32_t want;
    } cases[] = {{4, 4, 0x008000},  {14, 4, 0x808080}, {24, 4, 0xFF0000},  {34, 4, 0x0000FF},
                 {44, 4, 0xFFFFFF}, {8, 42, 0xFFFF00}, {40, 42, 0x00FFFF}};
    for (const Case& k : cases)
        EXPECT_TRUE(Near(At(px, k.x, k.y), k.want, 1)) << k.x << "," << k.y << ": " << std::hex << At(px, k.x, k.y);
    EXPECT_EQ(tex->Release(), 0u);
}

TEST_F(Device, ClearInsideASceneLeavesTheDrawsTheirScissorAndDepthWrites)
{
    dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    dev->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    TLVertex q[6];
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    dev->SetFVF(kTLFVF);
    Quad(q, 0, 0, 64, 48, 0xFF0000FF);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, q, sizeof(TLVertex));
    // A clear of one corner's depth: its scissor and depth mask are its own.
    D3DRECT corner{0, 0, 4, 4};
    ASSERT_EQ(dev->Clear(1, &corner, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
    Quad(q, 8, 8, 56, 40, 0xFFFF0000, 0, 0, 1, 1, 0.5f);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, q, sizeof(TLVertex));
    // Nearer than the clear's depth but further than the red quad: drawn only
    // if the red quad wrote no depth.
    Quad(q, 16, 16, 48, 32, 0xFF00FF00, 0, 0, 1, 1, 0.7f);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, q, sizeof(TLVertex));
    ASSERT_EQ(dev->EndScene(), D3D_OK);
    auto px = ReadTarget(dev);
    EXPECT_EQ(At(px, 10, 10), 0xFF0000u);
    EXPECT_EQ(At(px, 54, 38), 0xFF0000u);
    EXPECT_EQ(At(px, 32, 24), 0x00FF00u);
    EXPECT_EQ(At(px, 60, 44), 0x0000FFu);
}

namespace {

// The window's own framebuffer (bottom row first), as x and y from the top.
uint32_t WindowPixel(int x, int yFromTop)
{
    auto bind = reinterpret_cast<void (*)(GLenum, GLuint)>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    bind(GL_FRAMEBUFFER, 0);
    uint8_t p[4];
    glReadPixels(x, static_cast<GLint>(kH) - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

}  // namespace

// Depth cleared only where draws that use it land: a draw's share is cleared
// before it, the rest when a later draw reaches it, so no draw ever meets
// depth from before the clear.
TEST_F(Device, DepthClearIsMadeWhereDepthIsUsedFirst)
{
    dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    TLVertex q[6];
    Quad(q, 0, 0, 16, 48, 0xFFFF0000, 0, 0, 1, 1, 0.5f);
    DrawTL(q, 2);  // depth 0.5 on the left, to be cleared away
    const D3DFillCounts before = dev->GetFillCountsForTest();
    dev->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    Quad(q, 40, 8, 56, 24, 0xFF00FF00, 0, 0, 1, 1, 0.7f);
    DrawTL(q, 2);
    const uint64_t first = dev->GetFillCountsForTest().depthCleared - before.depthCleared;
    EXPECT_GT(first, 0u);
    EXPECT_LT(first, kW * kH / 4) << "only about the green quad";
    // Over everything at 0.6: nearer than the clear (and the green quad's
    // 0.7), further than the stale 0.5 on the left.
    Quad(q, 0, 0, 64, 48, 0xFF0000FF, 0, 0, 1, 1, 0.6f);
    DrawTL(q, 2);
    auto px = ReadTarget(dev);
    for (auto [x, y] : {std::pair{4, 4}, {48, 16}, {60, 44}, {30, 30}})
        EXPECT_EQ(At(px, x, y), 0x0000FFu) << x << "," << y;
    EXPECT_EQ(dev->GetFillCountsForTest().depthCleared - before.depthCleared, uint64_t{kW} * kH)
        << "the whole clear made once, in parts";

    // A transformed draw reaching behind the eye takes the whole clear at once.
    dev->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    D3DMATRIX proj{};
    proj.m[0][0] = proj.m[1][1] = 1.0f;
    proj.m[2][2] = 1.0f, proj.m[2][3] = 1.0f, proj.m[3][2] = -0.1f;
    dev->SetTransform(D3DTS_PROJECTION, &proj);
    const D3DFillCounts mid = dev->GetFillCountsForTest();
    const LVertex tri[3] = {{-1, -1, -2, 0xFFFFFFFF}, {1, -1, 2, 0xFFFFFFFF}, {0, 1, 2, 0xFFFFFFFF}};
    dev->SetFVF(kLFVF);
    dev->BeginScene();
    dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(LVertex));
    dev->EndScene();
    EXPECT_EQ(dev->GetFillCountsForTest().depthCleared - mid.depthCleared, uint64_t{kW} * kH);
    // The same clear again with nothing drawn in depth since costs nothing.
    dev->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    dev->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    DrawTL(q, 2);
    dev->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    DrawTL(q, 2);
    EXPECT_EQ(dev->GetFillCountsForTest().depthCleared - mid.depthCleared, uint64_t{kW} * kH * 2);
}

// A copy into the back buffer is made only when something looks at the back
// buffer or changes its source; the present takes that part of the picture
// from the source itself.
TEST_F(Device, CopyIntoTheBackBufferWaitsForWhoeverSeesIt)
{
    IDirect3DTexture9* rt = nullptr;
    IDirect3DSurface9 *surface = nullptr, *back = nullptr;
    RenderTarget(32, 16, rt, surface, back);
    // The source: green with a red block at its top left.
    dev->SetRenderTarget(0, surface);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    TLVertex q[6];
    Quad(q, 0, 0, 8, 4, 0xFFFF0000);
    DrawTL(q, 2);
    dev->SetRenderTarget(0, back);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    const RECT to{16, 8, 48, 24};
    const D3DFillCounts start = dev->GetFillCountsForTest();
    ASSERT_EQ(dev->StretchRect(surface, nullptr, back, &to, D3DTEXF_POINT), D3D_OK);
    ASSERT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(dev->GetFillCountsForTest().copied - start.copied, uint64_t{kW} * kH) << "one copy: into the window";
    struct Case {
        int x, y;
        uint32_t want;
    } cases[] = {{16, 8, 0xFF0000}, {23, 11, 0xFF0000}, {24, 11, 0x00FF00}, {47, 23, 0x00FF00},
                 {15, 8, 0x0000FF}, {16, 7, 0x0000FF}, {48, 23, 0x0000FF}, {16, 24, 0x0000FF}};
    for (const Case& c : cases) EXPECT_EQ(WindowPixel(c.x, c.y), c.want) << "window " << c.x << "," << c.y;
    // Read back, the back buffer holds the copy.
    auto px = ReadTarget(dev);
    for (const Case& c : cases) EXPECT_EQ(At(px, c.x, c.y), c.want) << "read " << c.x << "," << c.y;

    // Changing the source first makes the waiting copy: drawn into as the
    // target it becomes, or as the target it already is.
    for (bool already : {false, true}) {
        dev->SetRenderTarget(0, already ? surface : back);
        ASSERT_EQ(dev->StretchRect(surface, nullptr, back, &to, D3DTEXF_POINT), D3D_OK);
        if (!already) dev->SetRenderTarget(0, surface);
        Quad(q, 0, 0, 32, 16, already ? 0xFFFFFFFF : 0xFF00FF00);
        DrawTL(q, 2);
        dev->SetRenderTarget(0, back);
        px = ReadTarget(dev);
        EXPECT_EQ(At(px, 16, 8), already ? 0x00FF00u : 0xFF0000u) << already;
        EXPECT_EQ(At(px, 24, 11), 0x00FF00u) << already;
    }

    // Cleared over before anyone saw it, the copy is never made.
    const D3DFillCounts cleared = dev->GetFillCountsForTest();
    ASSERT_EQ(dev->StretchRect(surface, nullptr, back, &to, D3DTEXF_POINT), D3D_OK);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    px = ReadTarget(dev);
    EXPECT_EQ(At(px, 20, 10), 0u);
    EXPECT_EQ(dev->GetFillCountsForTest().copied, cleared.copied);

    // Scaled into another render target at once; outside a surface refused.
    IDirect3DTexture9* big = nullptr;
    IDirect3DSurface9 *bigSurface = nullptr, *backAgain = nullptr;
    RenderTarget(64, 32, big, bigSurface, backAgain);
    backAgain->Release();
    ASSERT_EQ(dev->StretchRect(surface, nullptr, bigSurface, nullptr, D3DTEXF_POINT), D3D_OK);
    auto doubled = ReadSurface(bigSurface);
    EXPECT_EQ(doubled.at(0) & 0xFFFFFF, 0xFFFFFFu);
    const RECT outside{30, 10, 40, 20};
    EXPECT_EQ(dev->StretchRect(surface, &outside, back, nullptr, D3DTEXF_POINT), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->StretchRect(surface, nullptr, surface, nullptr, D3DTEXF_POINT), D3DERR_INVALIDCALL);

    // A copy still waiting when the device is lost goes with the reset.
    ASSERT_EQ(dev->StretchRect(surface, nullptr, back, &to, D3DTEXF_POINT), D3D_OK);
    dev->SetLostStateForTest(D3DERR_DEVICENOTRESET);
    EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    bigSurface->Release();
    EXPECT_EQ(big->Release(), 0u);
    surface->Release();
    EXPECT_EQ(rt->Release(), 0u);
    back->Release();
    D3DPRESENT_PARAMETERS pp = WindowedParams(hwnd, kW, kH);
    ASSERT_EQ(dev->Reset(&pp), D3D_OK);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    ASSERT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(WindowPixel(20, 10), 0x0000FFu);
}

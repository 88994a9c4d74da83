// The generated meshes as the game draws them: a right-handed projection,
// counter-clockwise faces culled, the common script's light. The sky is seen
// from inside, a ground tile from above, and a ship facing the camera is lit.
#include "content/check/ContentCheckHost.h"
#include "media/graphics/DGConfig.h"
#include "media/graphics/DGControl.h"
#include "tests/support/Offscreen.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ContentLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_home = std::filesystem::current_path();
        std::filesystem::current_path(MZ_RUN_DIR);
        std::string error;
        ASSERT_TRUE(m_host.Start(error)) << error;
        for (const char* f : {"Resource/Common/StageCommon.cfg", "Resource/Common/SayukiCommon.cfg", "Resource/Title/Title.cfg"}) {
            CGDGConfig c;
            c.Initialize();
            ASSERT_EQ(c.LoadFile(f), 1) << f;
            ASSERT_EQ(c.Exec(), 1) << f;
        }
        m_dg = GetDGControl();
        const D3DVIEWPORT9& v = m_dg->GetDeviceInfo()->viewport;
        m_w = static_cast<int>(v.Width), m_h = static_cast<int>(v.Height);
    }
    void TearDown() override
    {
        m_host.Stop();
        std::filesystem::current_path(m_home);
    }

    // Draws one object on a cleared frame the way the stage layers do; the
    // colour at (x, y) of the viewport.
    uint32_t DrawAndRead(const char* name, float eyeZ, float x, float y, float z, float rx, float scale, int px, int py)
    {
        m_dg->StartToDraw();
        m_dg->Clear();
        m_dg->SetCullMode(1);
        m_dg->SetZBufferMode(1);
        m_dg->EnableLighting();
        m_dg->SetPers(45, static_cast<float>(m_w) / m_h, 1, 10000);
        if (eyeZ == 0) m_dg->SetView(0, 30, 0, 0, 30, -200, 0, 1, 0);
        else m_dg->SetView(0, 15, eyeZ, 0, 0, 0, 0, 1, 0);
        EXPECT_EQ(m_dg->Draw3DObject(m_dg->Get3DObjectIndex(name), x, y, z, rx, 0, 0, 255, 1, 1, 1, scale), 1) << name;
        m_dg->EndToDraw();
        std::vector<uint32_t> px32 = mztest::ReadTarget(m_dg->GetDeviceInfo()->pDevice);
        const D3DVIEWPORT9& v = m_dg->GetDeviceInfo()->viewport;
        D3DSURFACE_DESC d{};
        IDirect3DSurface9* s = nullptr;
        m_dg->GetDeviceInfo()->pDevice->GetRenderTarget(0, &s);
        s->GetDesc(&d);
        s->Release();
        return px32[static_cast<size_t>(v.Y + py) * d.Width + v.X + px];
    }

    static int Brightness(uint32_t c) { return mztest::Channel(c, 16) + mztest::Channel(c, 8) + mztest::Channel(c, 0); }

    std::filesystem::path m_home;
    CContentCheckHost m_host;
    CDGControl* m_dg = nullptr;
    int m_w = 0, m_h = 0;
};

TEST_F(ContentLook, SkyFromInsideGroundFromAboveAndALitShipFacingTheCamera)
{
    // The title's sphere round the eye fills the middle of the picture.
    EXPECT_GT(Brightness(DrawAndRead("BackBall", 0, 0, 0, 0, 0, 1, m_w / 2, m_h / 2)), 60);
    // A ground tile below and ahead of the eye shows its top.
    EXPECT_GT(Brightness(DrawAndRead("Ground", 0, 0, -60, -400, 0, 1, m_w / 2, m_h * 3 / 4)), 60);
    // Sayuki's ship, rolled as the game rolls it, seen from the stage camera.
    EXPECT_GT(Brightness(DrawAndRead("Jiki_Sayuki", 640, 0, 0, 0, -1.2f, 4, m_w / 2, m_h / 2)), 200);
}

} // namespace

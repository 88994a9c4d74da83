// The preview stage on the offscreen GL driver with the editor's own resource
// script: a still preview draws the trace of a mover and the dummy ship, and
// whatever a still preview spawns is gone afterwards. The camera's mouse
// moves and the dummy ship's limits need no pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <memory>

#include "editor/core/VLXSetting.h"
#include "editor/preview/CmpDummyJiki.h"
#include "editor/preview/CmpPreviewCamera.h"
#include "editor/preview/StageVLX.h"
#include "media/graphics/DGControl.h"
#include "media/graphics/ScreenMode.h"
#include "platform/d3d/D3D9.h"
#include "platform/win/Window.h"
#include "scene/core/SceneGraphics.h"
#include "scene/script/ComSet.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"
#include "scene/script/SystemConfig.h"
#include "tests/support/Logs.h"

namespace {

constexpr int kW = 320;
constexpr int kH = 240;

class PreviewStageTest : public testing::Test {
protected:
    // Setup runs in this order: the offscreen SDL video driver, the game folder, a kW x kH window,
    // the screen mode, the device on that window, then the stage's resource script. setenv with 0
    // as its last argument keeps a driver already set in the environment. The screen-mode sizes
    // come before Initialize because Initialize takes their GetDestRect.
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // getcwd with a null buffer allocates the path. TearDownTestSuite frees it, and the log
        // folder of each fixture is built from it.
        s_oldDir = getcwd(nullptr, 0);
        ASSERT_EQ(chdir(MZ_RUN_DIR), 0) << "the preview's resources are in the working folder";
        s_window = CreateGameWindow(WinWindowDesc{"MzTest", "preview", kW, kH, false, true, nullptr});
        ASSERT_NE(s_window, nullptr);
        CGScreenMode* s = GetScreenMode();
        s->SetWidth(kW);
        s->SetHeight(kH);
        s->SetSurfaceWidth(kW);
        s->SetSurfaceHeight(kH);
        s->SetDestRect(0, 0, kW, kH);
        ASSERT_EQ(GetDGControl()->Initialize(s_window, FALSE, kW, kH, 0, 0, FALSE, FALSE, FALSE, s->GetDestRect()), 1);
        CGSystemConfig::GetInstance()->LoadConfig(CGStageVLX::kResourceScript);
    }
    // Releases in the reverse order of setup, then goes back to the folder the run started in.
    static void TearDownTestSuite()
    {
        CGSystemConfig::ReleaseInstance();
        ReleaseDGControl();
        ReleaseScreenMode();
        if (s_oldDir) {
            chdir(s_oldDir);
            free(s_oldDir);
        }
    }
    void SetUp() override
    {
        ASSERT_EQ(stage.Initialize(), 1) << logs.Errors();
        stage.SetViewSize(kW, kH);
        CGPropManager::GetInstance()->Initialize();
        setting.SetViewReferCube(0);
        setting.SetViewClipArea(0);
        // With the chart's speed of 2 a frame, 100 frames bound the trace. The check for the
        // diamond at x = 112 depends on both values.
        setting.SetMaxFrame(100);
        // Puts the dummy ship at (0, -150, 0), pitched -1.2. The first test looks for its model at
        // that point.
        setting.SetJikiPosition(0, -150, 0, -1.2f, 0, 0);
        // Rightwards at 2 units a frame.
        chart.AddEventComSet(MTCEvent_Initialize, CGComSet::CreateSetVel(0, CGRndFloat(2, 0, 0)));
    }
    void TearDown() override
    {
        stage.Release();
        CGPropManager::ReleaseInstance();
    }
    // The frame just drawn: 0x00RRGGBB per pixel, row by row.
    std::vector<uint32_t> Pixels()
    {
        std::vector<uint32_t> out;
        IDirect3DSurface9* target = nullptr;
        IDirect3DDevice9* device = GetDGControl()->GetDeviceInfo()->pDevice;
        if (device->GetRenderTarget(0, &target) != D3D_OK) return out;
        D3DLOCKED_RECT lr{};
        if (target->LockRect(&lr, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    out.push_back(static_cast<const uint32_t*>(lr.pBits)[y * (lr.Pitch / 4) + x] & 0xFFFFFF);
            target->UnlockRect();
        }
        target->Release();
        return out;
    }
    // Counts the components in every move category, so the camera and the overlay the stage keeps
    // are included. A clean stage gives 2.
    int32_t ComponentCount()
    {
        int32_t n = 0;
        for (int32_t c = 0; c < stage.GetMoveCategoryCount(); ++c) n += stage.GetMoveCategory(c)->GetCount();
        return n;
    }

    static HWND s_window;
    static char* s_oldDir;
    // In the case's own folder, not in the game's working folder the suite runs in.
    mztest::LogCapture logs{std::string(s_oldDir) + "/preview"};
    CGStageVLX stage;
    CVLXSetting setting;
    // The chart is not registered with the prop manager. The stage gets it directly as the chart
    // to preview.
    CGMTCData chart;
};

HWND PreviewStageTest::s_window = nullptr;
char* PreviewStageTest::s_oldDir = nullptr;

}  // namespace

TEST_F(PreviewStageTest, StillPreviewDrawsTheTraceAndTheDummyShip)
{
    EXPECT_EQ(stage.GetDebugFontIndex() >= 0, true);
    // With a null prop, the chart alone drives the preview.
    ASSERT_EQ(stage.DrawStillPreview(&chart, &setting, nullptr), 1) << logs.Errors();
    std::vector<uint32_t> px = Pixels();
    ASSERT_EQ(px.size(), size_t(kW * kH));
    CDGControl* dg = GetDGControl();
    // The trace: a white diamond at frame 55 (x = 112), between the labelled tenths.
    int x = 0, y = 0;
    dg->ProjectToScreen(112.0f, 0.0f, 0.0f, &x, &y);
    // The 2-pixel margin keeps the 5 x 5 window below inside the buffer. Without it, px would be
    // indexed outside its range.
    ASSERT_TRUE(x > 2 && x < kW - 2 && y > 2 && y < kH - 2);
    int white = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) white += px[(y + dy) * kW + (x + dx)] == 0xFFFFFF;
    EXPECT_GT(white, 0) << "a white path mark near (" << x << ", " << y << ")";
    // The dummy ship below the path.
    dg->ProjectToScreen(0.0f, -150.0f, 0.0f, &x, &y);
    int lit = 0;
    // Counts any non-black pixel in a 7 x 7 window, so the colour of the model does not matter.
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) lit += px[(y + dy) * kW + (x + dx)] != 0;
    EXPECT_GT(lit, 10) << "the ship's model at (" << x << ", " << y << ")";
    // Left of the start nothing is drawn at the path's height.
    dg->ProjectToScreen(-200.0f, 0.0f, 0.0f, &x, &y);
    EXPECT_EQ(px[y * kW + x], 0u);
    EXPECT_EQ(ComponentCount(), 2) << "camera and overlay only";
}

TEST_F(PreviewStageTest, WhatAStillPreviewSpawnsIsGoneAfterwards)
{
    CGPropManager* pm = CGPropManager::GetInstance();
    pm->AddMTCData("Chart");
    pm->GetMoverDescByIndex(pm->AddMoverDesc("Move"))->ConfigureTimeChart("Chart");
    pm->GetDrawerDescByIndex(pm->AddDrawerDesc("Body"))
        ->Configure3DObject("Vostrel_DefaultModel", 1, 1, 1, 1, 1, 1, 13, nullptr, nullptr);
    // Both props share the mover "Move", which runs "Chart". Every spawned component therefore
    // also holds the replicator, as the comment below says.
    for (const char* name : {"Spawner", "Spawned"}) {
        CGProp* p = pm->GetPropByIndex(pm->AddProp(name));
        p->ConfigureEmpty(name);
        p->AddMoverDesc("Move");
        p->AddDrawerDesc("Body");
    }
    CGMTCData* spawning = pm->GetMTCData("Chart");
    // Three spawns of "Spawned" in category 12 at frame 0, in the preview and
    // in every component that runs the chart.
    spawning->AddComSet(CGFrameDesc(-1, EndFrame_Single, 0, 0),
                        CGComSet::CreateReplicatorComponent(1, 1, 3, 0, MOVE_EXPLOSION, -1, -1, "Spawned", nullptr,
                                                            FALSE, FALSE, ""));
    // Links the names used above ("Chart", "Spawned") to their entries. It must come after every
    // entry is added and before the first preview.
    ASSERT_EQ(pm->NameResolve(), 1) << logs.Errors();
    CGProp* spawner = pm->GetProp("Spawner");
    // Fifty previews in a row: if anything a preview spawned outlived it, the count below would
    // exceed 2.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(stage.DrawStillPreview(spawning, &setting, spawner), 1) << logs.Errors();
    EXPECT_EQ(ComponentCount(), 2) << "camera and overlay only";
    // The two survivors are one component in MOVE_CAMERA and one in MOVE_EFFECT.
    EXPECT_EQ(stage.GetMoveCategory(MOVE_CAMERA)->GetCount(), 1);
    EXPECT_EQ(stage.GetMoveCategory(MOVE_EFFECT)->GetCount(), 1);
    // BlastEnemies still returns 1 when there is nothing to destroy.
    EXPECT_EQ(stage.BlastEnemies(), 1) << "nothing left to blast";
}

TEST_F(PreviewStageTest, TheStillPreviewStoresTheCameraIntoTheSetting)
{
    CGCmpPreviewCamera* camera = stage.GetPreviewCamera();
    ASSERT_NE(camera, nullptr);
    // The orbit moves the eye off x = 0, so that the check that _41 is non-zero means something.
    camera->DragOrbit(30, 0);
    ASSERT_EQ(stage.DrawStillPreview(&chart, &setting, nullptr), 1);
    // In a D3DX matrix, the translation is in _41, _42 and _43. These must equal the camera's eye
    // position.
    D3DXMATRIX m = setting.GetTransformMatrix();
    EXPECT_FLOAT_EQ(m._41, camera->GetPos(AXIS_X));
    EXPECT_FLOAT_EQ(m._43, camera->GetPos(AXIS_Z));
    EXPECT_NE(m._41, 0.0f);
}

// ---------------------------------------------------------------------------
// Camera and dummy ship without pixels.

namespace {
// Straight-line distance from the eye to the camera's target.
float Distance(const CGCmpPreviewCamera& c)
{
    const float* t = c.GetTarget();
    float dx = c.GetPos(AXIS_X) - t[0], dy = c.GetPos(AXIS_Y) - t[1], dz = c.GetPos(AXIS_Z) - t[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
}  // namespace

TEST(PreviewCamera, OrbitKeepsTheDistanceAndAZoomOntoTheTargetIsRefused)
{
    CGCmpPreviewCamera camera;
    camera.SetPosition(0, 15, 640);
    camera.SetUpVector(0, 1, 0);
    const float d = Distance(camera);
    ASSERT_EQ(camera.DragOrbit(3, 0), 1);
    EXPECT_NEAR(Distance(camera), d, 1e-3f);
    EXPECT_GT(std::fabs(camera.GetPos(AXIS_X)), 1.0f) << "a sideways drag moves the eye sideways";
    ASSERT_EQ(camera.DragOrbit(0, -12), 1);
    EXPECT_NEAR(Distance(camera), d, 1e-3f);
    const float x = camera.GetPos(AXIS_X), y = camera.GetPos(AXIS_Y), z = camera.GetPos(AXIS_Z);
    // A zoom of exactly the distance would put the eye on the target.
    ASSERT_EQ(camera.Orbit(0, 0, -d), 1);
    EXPECT_EQ(camera.GetPos(AXIS_X), x);
    EXPECT_EQ(camera.GetPos(AXIS_Y), y);
    EXPECT_EQ(camera.GetPos(AXIS_Z), z);
    ASSERT_EQ(camera.DragZoom(60), 1);
    // A drag of 60 adds 60 to the eye-target distance.
    EXPECT_NEAR(Distance(camera), d + 60, 1e-2f);
    // Passes the indices 0 to 2 straight to GetPos.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(camera.GetPos(i)));
}

TEST(PreviewCamera, PanMovesEyeAndTargetTogether)
{
    CGCmpPreviewCamera camera;
    camera.SetPosition(0, 0, 640);
    camera.SetUpVector(0, 1, 0);
    ASSERT_EQ(camera.DragPan(10, 0), 1);
    // A pan of 10 moves the target by 10 in X and keeps the eye level with it in X, so the
    // distance stays 640.
    EXPECT_NEAR(camera.GetPos(AXIS_X) - camera.GetTarget()[0], 0.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(camera.GetTarget()[0]), 10.0f, 1e-3f);
    EXPECT_NEAR(Distance(camera), 640.0f, 1e-3f);
}

TEST(DummyShip, StaysInsideItsRectangleAndItsPitchSettles)
{
    CGCmpDummyJiki ship;
    // Starts outside the rectangle at (500, -400). One Move clamps it to (320, -240) and its pitch
    // to -0.8. Ten more Moves bring the pitch to -1.2, and the frame count reaches 11.
    ship.SetPos(500, -400, 0, 0, 0, 0);
    ship.Move(16, 1.0f);
    EXPECT_EQ(ship.GetPos(AXIS_X), 320.0f);
    EXPECT_EQ(ship.GetPos(AXIS_Y), -240.0f);
    EXPECT_EQ(ship.GetPos(AXIS_RX), -0.8f) << "clamped into its pitch band";
    for (int i = 0; i < 10; ++i) ship.Move(16, 1.0f);
    EXPECT_EQ(ship.GetPos(AXIS_RX), -1.2f);
    EXPECT_EQ(ship.GetFrame(), 11);
}

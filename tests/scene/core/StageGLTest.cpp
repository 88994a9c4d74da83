// The stage on the real graphics layer (SDL's offscreen GL): it initialises
// with its debug text window, draws its layers, and a component drawing the
// ground polygons under it reaches the pixels.
#include "media/graphics/DGControl.h"
#include "media/graphics/ScreenMode.h"
#include "scene/core/Stage.h"
#include "tests/support/Logs.h"
#include "tests/support/OffscreenLayer.h"
#include "tests/support/Probes.h"

#include "platform/d3d/D3D9.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

using namespace mztest;

namespace {

// Size of the offscreen target. The pixel checked is the centre, (32, 24).
constexpr int kW = 64;
constexpr int kH = 48;

// Draws the ground polygons of the world cell under the origin.
class GroundProbe : public Probe {
public:
    // Draws only on LAYER_ALPHA2D, asking the stage to draw the polygons in the world cell
    // containing (0, 0).
    GroundProbe() : Probe("ground", nullptr) { layers = {LAYER_ALPHA2D}; }
    int Draw(uint32_t, float, int32_t) override { return GetStage()->DrawParaPolysInCell(0.0f, 0.0f); }
};

TEST(StageOnRealLayer, DrawsTheGroundPolygonsOfItsWorld)
{
    LogCapture logs("gl");
    OffscreenLayer offscreen;
    ASSERT_TRUE(offscreen.Open(kW, kH));
    CDGControl* dg = offscreen.layer;
    {
        CGStage stage;
        ASSERT_EQ(stage.Initialize(), 1) << logs.Errors();
        EXPECT_GE(stage.GetDebugFontIndex(), 0);

        // A triangle around the origin. Its bounding box, the world's bounding box and the 2 by 2
        // mesh are all made before the cell lookup.
        CGParaPoly poly;
        poly.SetVertex(0, -100, -100, 0);
        poly.SetVertex(1, 100, -100, 0);
        poly.SetVertex(2, 0, 100, 0);
        poly.MakeBoundingBox();
        CGParaWorld* world = stage.GetParaWorld();
        ASSERT_EQ(world->AddParaPoly(poly), 1);
        world->MakePolyBoundingBox();
        ASSERT_EQ(world->MakeBGMesh(2, 2), 1);
        ASSERT_NE(world->GetCell(0, 0), nullptr);

        auto* ground = new GroundProbe();
        ASSERT_EQ(stage.Request(MOVE_BACKGROUND, ground), 1);
        // Camera at z -10 looking at the origin with Y up. The perspective uses aspect kW/kH, near
        // 1 and far 100.
        dg->SetView(0, 0, -10, 0, 0, 0, 0, 1, 0);
        dg->SetPers(60, static_cast<float>(kW) / kH, 1, 100);

        // Frame order: move, queue draws, then draw between StartToDraw and EndToDraw, before the
        // target is read.
        ASSERT_EQ(stage.Move(16), 1);
        ASSERT_EQ(stage.DrawQueue(), 1);
        ASSERT_EQ(dg->StartToDraw(), 1);
        ASSERT_EQ(stage.Draw(16), 1);
        ASSERT_EQ(dg->EndToDraw(), 1);
        IDirect3DSurface9* target = nullptr;
        IDirect3DDevice9* device = dg->GetDeviceInfo()->pDevice;
        ASSERT_EQ(device->GetRenderTarget(0, &target), D3D_OK);
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(target->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Pitch is in bytes, so dividing by 4 gives 32-bit pixels per row. The index picks the
        // centre pixel.
        uint32_t centre = static_cast<const uint32_t*>(lr.pBits)[(kH / 2) * (lr.Pitch / 4) + kW / 2];
        target->UnlockRect();
        target->Release();
        // The top byte is masked off, so only colour counts against the black clear.
        EXPECT_NE(centre & 0xFFFFFF, 0u) << "the triangle is drawn over the cleared black";
        EXPECT_EQ(stage.Release(), 1);
        // Releasing the stage must also empty its ground world.
        EXPECT_EQ(world->GetCount(), 0) << "the ground world is emptied with the scene";
    }
}

}  // namespace

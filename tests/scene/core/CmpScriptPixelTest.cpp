// A component built from a property draws through its 3D-object drawer onto
// the real graphics layer (offscreen driver), lit or as an unlit hit flash.
#include "scene/core/Categories.h"
#include "scene/core/CmpScript.h"
#include "scene/core/ReqSheet.h"
#include "scene/core/Stage.h"
#include "scene/script/ComSet.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"
#include "tests/support/LayerTest.h"

#include <memory>

using namespace mztest;

namespace {

// Fully opaque green in ARGB order.
constexpr uint32_t kGreen = 0xFF00FF00;

using BuiltDrawing = LayerTest<128, 96>;

TEST_F(BuiltDrawing, SolidDrawerReachesThePixelsAtTheComponent)
{
    Square("Plate", 1.0f, kGreen);
    CGPropManager* m = CGPropManager::GetInstance();
    ASSERT_EQ(m->Initialize(), 1);
    int32_t p = m->AddProp("Plate");
    m->GetPropByIndex(p)->SetType(Prop_Script);
    m->AddDrawerDesc(p, "PlateBody");
    CGDrawerDesc* d = m->GetDrawerDescByIndex(m->AddDrawerDesc("PlateBody"));
    d->SetType(DrawerDesc_3DObject);
    d->SetPatternName("Plate");
    d->SetScale(1, 1, 1, 1);
    d->AddLayer(LAYER_3DOBJECT);
    // Runs after both the prop and the drawer description have been added, since the prop names
    // its drawer only as "PlateBody".
    m->NameResolve();
    {
        CGStage stage;
        ASSERT_EQ(stage.Initialize(), 1);
        _ReqSheetComponent sheet;
        sheet.moveCategory = MOVE_EFFECT;
        sheet.propName.Set("Plate");
        sheet.coordinate.SetPos(AXIS_X, 3.0f);
        // Built by name from the sheet and cast to the script component; the unique_ptr owns it,
        // so it is deleted when this block ends.
        std::unique_ptr<CGCmpScript> c(static_cast<CGCmpScript*>(stage.BuildComponent(&sheet, 1)));
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->Move(0, 1.0f), 1);
        layer->SetView(0, 0, -10, 0, 0, 0, 0, 1, 0);
        layer->SetPers(45, 128.0f / 96.0f, 1, 1000);
        int x = 0, y = 0;
        // Projects the component's X of 3 through the same view and perspective, to get the pixel
        // where the plate should appear.
        layer->ProjectToScreen(3, 0, 0, &x, &y);
        auto px = Frame([&] { EXPECT_EQ(c->Draw(0, 1.0f, LAYER_3DOBJECT), 1); });
        EXPECT_EQ(At(px, x, y), 0x00FF00u);
        EXPECT_EQ(At(px, 64, 48), 0u) << "drawn at the component, not at the origin";
        // The middle of the drawn area must lie within 1.5 pixels of the projected point.
        EXPECT_NEAR((Ink(px).x1 + Ink(px).x2) / 2.0, x, 1.5);

        // The frame of a hit draws unlit and leaves the lighting as it found it.
        layer->EnableLighting();
        // A shield and damaging switched on let the damage command land as a hit, which makes the
        // next frame the hit frame.
        c->SetShield(10);
        c->SetEnableDamaging(1);
        std::unique_ptr<CGComSet> hit(CGComSet::CreateDamage(CGRndLong(1, 0, 0)));
        ASSERT_EQ(c->ExecComSet(hit.get()), 1);
        px = Frame([&] { EXPECT_EQ(c->Draw(0, 1.0f, LAYER_3DOBJECT), 1); });
        EXPECT_EQ(At(px, x, y), 0x00FF00u);
        // Lighting was switched on before the hit frame and must still be on after it.
        EXPECT_EQ(layer->GetLightingState(), 1);
        // Released inside the block, before the stage is destroyed; the prop manager is released
        // only after that.
        stage.Release();
    }
    CGPropManager::ReleaseInstance();
}

}  // namespace

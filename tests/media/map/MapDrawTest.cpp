// A map read from an L2P file drawn through the graphics layer on the offscreen
// GL driver: each part appears where its transform puts it.
#include "media/graphics/DGControlBody.h"
#include "media/graphics/ScreenMode.h"
#include "media/map/MapData.h"
#include "media/map/ParaWorld.h"
#include "tests/support/Logs.h"
#include "tests/support/OffscreenLayer.h"

#include <gtest/gtest.h>

using namespace mztest;

namespace {

constexpr int kW = 64, kH = 48;

class MapDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(offscreen.Open(kW, kH));
        layer = offscreen.layer;
        ASSERT_EQ(layer->SetView(0, 0, -5.0f, 0, 0, 0, 0, 1, 0), 1);
        ASSERT_EQ(layer->SetPers(90, static_cast<float>(kW) / kH, 1, 100), 1);
    }
    void TearDown() override { offscreen.Close(); }
    uint32_t At(int x, int y)
    {
        auto px = ReadTarget(layer->GetDeviceInfo()->pDevice);
        return px.at(static_cast<size_t>(y) * kW + x) & 0xFFFFFF;
    }
    OffscreenLayer offscreen;
    CDGControlBody* layer = nullptr;
};

} // namespace

TEST_F(MapDraw, PartsDrawWhereTheirTransformsPutThem)
{
    ErrorLog log;
    // A white 2 x 2 square around its origin.
    int q = layer->Add3DObject("Q");
    int p = layer->AddAPrimitive(q);
    ASSERT_EQ(layer->AddNLImageVertex(q, p, -1, -1, 1, 1, 0, 0, 1, 1), 1);
    CGHash<int32_t> objects;
    objects.SetAt("Q", q);
    CGHash<CGMapElementAttribute> attributes;
    CGMapElementAttribute hidden;
    hidden.SetVisible(0);
    attributes.SetAt("Hidden", hidden);
    objects.SetAt("Hidden", q);
    // Up by 3; doubled and down by 3; a hidden part and an unknown one at the centre.
    WriteText("m.l2p", "fram { mov ( 0 3 0 ) obj Q }\n"
                       "fram { scal ( 2 2 2 ) mov ( 0 -3 0 ) obj Q }\n"
                       "fram { obj Hidden obj Missing }\n");
    auto* map = new CGMapData;
    CGL2PParser parser;
    ASSERT_EQ(parser.Initialize(), 1);
    parser.SetAttributeTable(&attributes);
    parser.SetMapData(map);
    parser.Set3DObjectTable(&objects);
    ASSERT_EQ(parser.LoadFile("m.l2p"), 1);
    ASSERT_EQ(parser.Exec(), 1);
    int m = layer->AddMapData("Map", map);
    ASSERT_GE(m, 0);
    EXPECT_EQ(layer->GetMapDataIndex("Map"), m);
    EXPECT_EQ(layer->GetMapData(m), map);
    log.Take();

    layer->Clear();
    layer->StartToDraw();
    ASSERT_EQ(layer->DrawMapData(m), 1);
    layer->EndToDraw();
    // z = 0 shows y from -5 (bottom row) to 5 (top row).
    EXPECT_EQ(At(32, 10), 0xFFFFFFu);  // y = 2.9: the square moved up
    EXPECT_EQ(At(32, 17), 0u);         // y = 1.5: below it
    EXPECT_EQ(At(32, 24), 0u);         // the centre: hidden and unknown parts draw nothing
    EXPECT_EQ(At(32, 28), 0u);         // y = -0.9: above the doubled square
    EXPECT_EQ(At(32, 36), 0xFFFFFFu);  // y = -2.5: the doubled square (y -5 to -1)
    EXPECT_EQ(At(5, 36), 0u);          // x = -5.8: beyond its half-width of 2
    EXPECT_EQ(log.Take(), "");

    EXPECT_EQ(layer->DrawMapData(m + 1), 0);
    EXPECT_EQ(layer->RemoveMapData(m), 1);
    EXPECT_EQ(layer->GetMapDataIndex("Map"), -1);
    EXPECT_EQ(layer->RemoveMapData(m), 0);  // already removed
    // The layer deletes what is left when it goes.
    layer->AddMapData("Again", new CGMapData);
    layer->AddParaWorld("World", new CGParaWorld);
}

TEST_F(MapDraw, NoLightPartSwitchesLightingOffAndBack)
{
    int q = layer->Add3DObject("Q");
    int p = layer->AddAPrimitive(q);
    ASSERT_EQ(layer->AddNLImageVertex(q, p, -1, -1, 1, 1, 0, 0, 1, 1), 1);
    int l = layer->AddLight("L");
    ASSERT_EQ(layer->SetDirectionalLight(l, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1), 1);
    ASSERT_EQ(layer->ApplyLight(l), 1);
    layer->SetAmbient(0xFF000000);
    ASSERT_EQ(layer->GetLightingState(), 1);
    for (int noLight : {0, 1}) {
        CGMapElement e;
        e.SetIndex(q);
        CGMapElementAttribute a;
        if (noLight) a.SetNoLight(0);
        e.SetAttribute(a);
        layer->Clear();
        layer->StartToDraw();
        ASSERT_EQ(e.Draw(nullptr, 255), 1);
        layer->EndToDraw();
        // Lit by a black light the square stays black; unlit it shows white.
        EXPECT_EQ(At(32, 24), noLight ? 0xFFFFFFu : 0u);
        EXPECT_EQ(layer->GetLightingState(), 1);
    }
}

// The demo set's scenery files, read in the game's working folder: the graphics
// resource script with its DoGA scene and ground, the stage-1 chip map and
// enemy map.
#include "media/graphics/DGConfig.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/ScreenMode.h"
#include "media/map/ChipMap.h"
#include "scene/script/EneMap.h"
#include "scene/script/PropManager.h"
#include "scene/script/SystemConfig.h"
#include "tests/support/Logs.h"
#include "tests/support/OffscreenLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace mztest;

namespace {

// Logs stay in the test's own folder; files are read from the working folder.
class InRunFolder : public ::testing::Test {
protected:
    // m_home is initialised when the fixture is constructed, which is before SetUp changes the
    // folder. TearDown can therefore return to the test's own folder.
    void SetUp() override { std::filesystem::current_path(MZ_RUN_DIR); }
    void TearDown() override { std::filesystem::current_path(m_home); }
    std::filesystem::path m_home = std::filesystem::current_path();
    ErrorLog log;
};

} // namespace

TEST_F(InRunFolder, SceneryScriptCreatesEveryKindAndItsGround)
{
    // A 64 x 48 offscreen layer is enough for the script to create its resources.
    OffscreenLayer offscreen;
    ASSERT_TRUE(offscreen.Open(64, 48));
    CDGControlBody* layer = offscreen.layer;
    CGSystemConfig* system = CGSystemConfig::GetInstance();
    ASSERT_EQ(system->LoadConfig("Tarvo.cfg"), 1);
    CGDGConfig c;
    c.Initialize();
    // The scenery script resolves its DoGA files against the system config's path, which must be
    // Resource/DoGA.
    c.SetBaseDirectory(system->GetPath().GetText());
    EXPECT_STREQ(system->GetPath().GetText(), "Resource/DoGA");
    ASSERT_EQ(c.LoadFile("Resource/Scenery/Scenery.cfg"), 1);
    // Exec runs the loaded script, creating each named resource on the layer.
    ASSERT_EQ(c.Exec(), 1);
    std::string errors = log.Take();
    // Hill is ground only: its one line says it is not drawn.
    EXPECT_EQ(ErrorLog::Lines(errors), 1) << errors;
    EXPECT_NE(errors.find("[Hill]"), std::string::npos);
    for (const char* n : {"Mirror", "Shadow"}) EXPECT_TRUE(c.GetRenderTargetHash().Contains(n)) << n;
    for (const char* n : {"TileSkin", "BackSkin", "Letters", "MovieSkin"}) EXPECT_TRUE(c.GetTextureHash().Contains(n)) << n;
    for (const char* n : {"Cursor", "Letter0", "Letter6"}) EXPECT_TRUE(c.GetSpriteHash().Contains(n)) << n;
    for (const char* n : {"Block", "Ship", "Signpost"}) EXPECT_TRUE(c.Get3DObjectHash().Contains(n)) << n;
    EXPECT_TRUE(c.GetGraphicHash().Contains("Back"));
    EXPECT_TRUE(c.GetTextFontHash().Contains("Caption"));
    EXPECT_TRUE(c.GetLightHash().Contains("Sun"));
    // The Town map data holds the six entries the scenery script places.
    CGMapData* town = layer->GetMapData(layer->GetMapDataIndex("Town"));
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->GetCount(), 6);
    CGParaWorld* ground = layer->GetParaWorld(layer->GetParaWorldIndex("TownGround"));
    ASSERT_NE(ground, nullptr);
    // Blocks at height 0; the hill turned a quarter about z at x 256 rises
    // towards x = 0: z = (256 - x) / 2 over x and y from 0 to 256.
    struct {
        float x, y, height;
    } points[] = {{-100, -100, 0}, {128, -128, 0}, {-10, 200, 0}, {100, 50, 78}, {200, 200, 28}, {2, 10, 127}};
    for (auto& p : points) {
        CGParaPoly* poly = ground->FindPoly(p.x, p.y, 1000);
        ASSERT_NE(poly, nullptr) << p.x << "," << p.y;
        float h = -1;
        // GetHeight returns 1 and writes the height of the polygon at (x, y) into h; h starts at
        // -1 so a missing write is visible.
        ASSERT_EQ(poly->GetHeight(h, p.x, p.y), 1);
        EXPECT_NEAR(h, p.height, 1e-3) << p.x << "," << p.y;
    }
    // The point (300, 300) is beyond every polygon, so no polygon is found.
    EXPECT_EQ(ground->FindPoly(300, 300, 1000), nullptr);
    offscreen.Close();
    // The singleton is released, so a later test gets a fresh config.
    CGSystemConfig::ReleaseInstance();
}

TEST_F(InRunFolder, Stage1ChipMapLoopsAndStops)
{
    CDGControl* dg = GetDGControl();
    // The objects are added before the chip map is read, so its names resolve to these indices.
    int ground = dg->Add3DObject("Ground");
    int school = dg->Add3DObject("FieldSchool");
    CGChipMap map;
    CGChipMapReader r;
    r.Initialize();
    ASSERT_EQ(r.LoadFile("Resource/Stage1/ChipMap.cfg"), 1);
    r.SetChipMap(&map);
    ASSERT_EQ(r.Exec(), 1);
    // The chip map must have an odd number of columns, each chip 256 wide.
    EXPECT_EQ(map.GetColumnCount() % 2, 1);
    EXPECT_FLOAT_EQ(map.GetChipWidth(), 256);
    // Every line written in full with known names.
    for (int l = 0; l < map.GetLineCount(); ++l)
        for (int c = 0; c < map.GetColumnCount(); ++c) {
            int v = map.GetData(l, c);
            EXPECT_TRUE(v == ground || v == school) << l << "," << c;
        }
    map.SetCursor(0);
    std::vector<int> seen;
    for (int f = 0; f < 40; ++f) {
        if (f == 10 || f == 20) map.ExitLoop(1);
        map.MoveCursor();
        seen.push_back(map.GetCursor());
    }
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 6), (std::vector<int>{1, 2, 3, 4, 3, 4}));
    EXPECT_EQ(seen.back(), map.GetLineCount() - 1);
    EXPECT_EQ(log.Take(), "");
    ReleaseDGControl();
}

TEST_F(InRunFolder, TheDemoEnemyMapNamesKnownProperties)
{
    CGPropManager* props = CGPropManager::GetInstance();
    props->Initialize();
    // Both properties are registered before reading, so each unit's name resolves to a code of 0
    // or more.
    props->AddProp("Zako1");
    props->AddProp("Item3");
    CGEneMapReader r;
    r.Initialize();
    ASSERT_EQ(r.LoadFile(MZ_SOURCE_DIR "/tests/support/data/DemoEneMap.cfg"), 1);
    ASSERT_EQ(r.Exec(), 1) << log.Take();
    auto& blocks = r.GetSessionBlocks();
    ASSERT_EQ(blocks.GetCount(), 4);
    std::vector<int> starts;
    for (int b = 0; b < 4; ++b) {
        starts.push_back(blocks.GetAt(b)->GetStartFrame());
        CGEneMapSession* s = blocks.GetAt(b)->GetSession();
        ASSERT_GT(s->GetCount(), 0);
        for (int u = 0; u < s->GetCount(); ++u) EXPECT_GE(s->GetUnit(u)->propCode, 0);
    }
    // The four session blocks start at these frames, in file order.
    EXPECT_EQ(starts, (std::vector<int>{120, 262, 900, 1042}));
    CGPropManager::ReleaseInstance();
}

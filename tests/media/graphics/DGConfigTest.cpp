// Graphics resource scripts creating every kind of resource in the layer on the
// offscreen GL driver, L2P maps and ground worlds below a DoGA folder, and the
// scripts' errors.
#include "media/graphics/DGConfig.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/DGTexture.h"
#include "media/graphics/ScreenMode.h"
#include "media/graphics/Sprite.h"
#include "tests/platform/AllocationCap.h"
#include "tests/support/Logs.h"
#include "tests/support/OffscreenLayer.h"
#include "tests/support/PngBomb.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace mztest;

namespace {

constexpr int kW = 64, kH = 48;
const std::string kRun = MZ_RUN_DIR;

class DGConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(offscreen.Open(kW, kH));
        layer = offscreen.layer;
        std::vector<uint32_t> white(64 * 32, 0xFFFFFFFF);
        ASSERT_TRUE(WritePng("tex.png", 64, 32, white, true));
    }
    void TearDown() override { offscreen.Close(); }
    int Run(CGDGConfig& c, const std::string& text, const char* base = nullptr)
    {
        WriteText("s.cfg", text);
        c.Initialize();
        if (base) c.SetBaseDirectory(base);
        EXPECT_EQ(c.LoadFile("s.cfg"), 1);
        return c.Exec();
    }
    static int Find(CGHash<int32_t>& h, const char* name) { return h.Contains(name) ? h.Find(name) : -100; }
    ErrorLog log;
    OffscreenLayer offscreen;
    CDGControlBody* layer = nullptr;
};

// Sprite entries, one a line.
std::string ManySprites(int count)
{
    std::string text;
    for (int n = 0; n < count; ++n) {
        text += " Sprite ( S";
        text += std::to_string(n);
        text += " ) = ( T , 0 , 0 , 1 , 1 , 0 , 0 )\n";
    }
    return text;
}

} // namespace

TEST_F(DGConfigTest, EveryEntryKindCreatesItsResource)
{
    std::string mesh = kRun + "/Resource/Media/Mesh/Tile.x";
    std::string l2 = kRun + "/Resource/Media/Mesh/L2Ship.x";
    CGDGConfig c;
    int r = Run(c, "AVResource { Wav ( X ) = ( 'x.wav' , 1 ) }\n"
                   "DGResource {\n"
                   " RTTexture ( RT ) = ( 64 , 64 )\n"
                   " RTSurface ( RS ) = ( 32 , 32 )\n"
                   " Texture ( T ) = ( 'tex.png' ) , PreLoad\n"
                   " TextureForGRP ( TG ) = ( 'tex.png' ) , Other\n"
                   " TextureForSP ( TS ) = ( 'tex.png' )\n"
                   " MovieTexture ( MT ) = ( 128 , 128 )\n"
                   " Graphic ( G ) = ( TG , 1 , 2 , 30 , 20 )\n"
                   " Sprite ( S ) = ( TS , 0 , 0 , 32 , 16 , center , center )\n"
                   " SpriteMatrix ( E ) = ( TS , 0 , 0 , 16 , 16 , center , 3 , 4 , 2 , 1 )\n"
                   " Mesh ( M ) = ( '" + mesh + "' )\n"
                   " L2Mesh ( L ) = ( '" + l2 + "' , 2.0 )\n"
                   " Plate ( P ) = ( TS , -1 , 1 , 1 , -1 , 0 , 0 , 32 , 32 )\n"
                   " DirectionalLight ( Sun ) = ( 1 , 1 , 1 , 0 , 0 , 0 , 0.2 , 0.2 , 0.2 , 0 , 0 , 1 , TRUE )\n"
                   " Ambient = ( 0xFF404040 )\n"
                   " TextFont ( F ) = ( 8 , 16 , FALSE , TRUE , 'IPAGothic' )\n"
                   "}\n");
    ASSERT_EQ(r, 1) << log.Take();
    EXPECT_EQ(log.Take(), "");
    struct {
        CGHash<int32_t>& table;
        const char* name;
        int (CDGControlBody::*layerIndex)(const char*);
    } names[] = {
        {c.GetRenderTargetHash(), "RT", &CDGControlBody::GetRenderTargetIndex},
        {c.GetRenderTargetHash(), "RS", &CDGControlBody::GetRenderTargetIndex},
        {c.GetTextureHash(), "T", &CDGControlBody::GetTextureIndex},
        {c.GetTextureHash(), "TG", &CDGControlBody::GetTextureIndex},
        {c.GetTextureHash(), "MT", &CDGControlBody::GetTextureIndex},
        {c.GetGraphicHash(), "G", &CDGControlBody::GetGraphicIndex},
        {c.GetSpriteHash(), "S", &CDGControlBody::GetSpriteIndex},
        {c.GetSpriteHash(), "E6", &CDGControlBody::GetSpriteIndex},
        {c.Get3DObjectHash(), "M", &CDGControlBody::Get3DObjectIndex},
        {c.Get3DObjectHash(), "L", &CDGControlBody::Get3DObjectIndex},
        {c.Get3DObjectHash(), "P", &CDGControlBody::Get3DObjectIndex},
        {c.GetLightHash(), "Sun", &CDGControlBody::GetLightIndex},
        {c.GetTextFontHash(), "F", &CDGControlBody::GetTWIndex},
    };
    for (auto& n : names) {
        ASSERT_TRUE(n.table.Contains(n.name)) << n.name;
        EXPECT_EQ(n.table.Find(n.name), (layer->*n.layerIndex)(n.name)) << n.name;
    }
    EXPECT_FALSE(c.GetSpriteHash().Contains("E7"));
    CSprite* s = layer->GetSprite(Find(c.GetSpriteHash(), "S"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetRect().right, 31);
    EXPECT_EQ(s->GetRect().bottom, 15);
    EXPECT_EQ(s->GetTexture(), layer->GetTexture(Find(c.GetTextureHash(), "TS")));
    // E0..E3 on the first row, E4..E6 on the second.
    struct {
        const char* name;
        LONG left, top;
    } cells[] = {{"E0", 0, 0}, {"E3", 48, 0}, {"E4", 0, 16}, {"E6", 32, 16}};
    for (auto& e : cells) {
        CSprite* cell = layer->GetSprite(Find(c.GetSpriteHash(), e.name));
        ASSERT_NE(cell, nullptr) << e.name;
        EXPECT_EQ(cell->GetRect().left, e.left) << e.name;
        EXPECT_EQ(cell->GetRect().top, e.top) << e.name;
        EXPECT_EQ(cell->GetRect().right, e.left + 15) << e.name;
    }
    EXPECT_EQ(layer->GetLightingState(), 1);
}

TEST_F(DGConfigTest, TexturesResolveInTheScriptThenInTheLayer)
{
    CGDGConfig common;
    ASSERT_EQ(Run(common, "DGResource { TextureForSP ( Shared ) = ( 'tex.png' ) }"), 1);
    CGDGConfig c;
    ASSERT_EQ(Run(c, "DGResource { TextureForSP ( Own ) = ( 'tex.png' )\n"
                     " Sprite ( A ) = ( Shared , 0 , 0 , 8 , 8 , 0 , 0 )\n"
                     " Sprite ( B ) = ( Nowhere , 0 , 0 , 8 , 8 , 0 , 0 ) }"),
              1);
    EXPECT_EQ(layer->GetSprite(Find(c.GetSpriteHash(), "A"))->GetTexture(),
              layer->GetTexture(layer->GetTextureIndex("Shared")));
    EXPECT_EQ(layer->GetSprite(Find(c.GetSpriteHash(), "B"))->GetTexture(), layer->GetTexture(0));
    std::string s = log.Take();
    EXPECT_EQ(ErrorLog::Lines(s), 1) << s;
    EXPECT_NE(s.find("[Nowhere]"), std::string::npos);
}

TEST_F(DGConfigTest, BrokenEntriesFailWithTheirMessages)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"DGResource { TextureForSP ( T ) = ( 'tex.png' ) SpriteMatrix ( E ) = ( T , 0 , 0 , 16 , 16 , 0 , 0 , 4 , 2 , 8 ) }",
         "OnDGResourceSpriteMatrix"},
        {"DGResource { Texture ( T ) = ( 'missing.png' ) }", "[missing.png]"},
        {"DGResource { Sprites ( S ) = ( 1 ) }", "[Sprites]"},
        {"DGResource { Ambient = ( 1 }", "JudgeToken"},
        {"L2PPartsAttribute { Attribute ( P ) = ( Foo ) }", "[P]"},
        {"L2PPartsAttribute { Attribute ( P ) = ( BillBoard }", "GetToken"},
        {"ParaWorld { ParaWorld ( W ) = ( NoMap , 4 , 4 ) }", "[NoMap]"},
        {"L2PMap { L2PMap ( M ) = ( 'none.l2p' , 1 ) }", "L2PMap"},
    };
    for (const Case& k : cases) {
        CGDGConfig c;
        EXPECT_EQ(Run(c, k.text), 0) << k.text;
        EXPECT_NE(log.Take().find(k.message), std::string::npos) << k.text;
    }
}

// Sizes and sums a typo away from real ones: refused with file and line before
// anything is made, instead of overflowing or cutting millions of sprites. The
// line is kept for the failure box as well (LastScriptFault).
TEST_F(DGConfigTest, RectanglesAndGridsPastTheirLimitsAreRefused)
{
    const std::string head = "DGResource { TextureForSP ( T ) = ( 'tex.png' )\n";
    const std::string side = "が、扱える大きさ(4096 x 4096)を超えています。";
    struct Case {
        std::string text;
        std::string message;  // empty: loads
        int line;             // the line named for the box
    } cases[] = {
        {head + " Sprite ( S ) = ( T , 2147483647 , 0 , 2 , 1 , 0 , 0 ) }",
         "OnDGResourceSprite : s.cfg(2):矩形(2147483647 , 0)-(2147483648 , 0)が扱える範囲を超えています。", 2},
        {head + " Sprite ( S ) = ( T , 0 , -2147483648 , 1 , -1 , 0 , 0 ) }", "(0 , -2147483648)-(0 , -2147483650)", 2},
        {head + " SpriteMatrix ( E ) = ( T , 0 , 0 , 1 , 1 , 0 , 0 , 46341 , 46341 , 0 ) }",
         "s.cfg(2):[Ｘ方向個数(46341)]×[Ｙ方向個数(46341)]が上限(4096)を超えています。", 2},
        {head + " SpriteMatrix ( E ) = ( T , 0 , 0 , 1 , 1 , 0 , 0 , 65 , 64 , 0 ) }", "上限(4096)を超えています。", 2},
        // The resources of a script: 1 texture and 8191 cells load; one more
        // cell or one more entry is refused, naming its line.
        {head + " SpriteMatrix ( E ) = ( T , 0 , 0 , 1 , 1 , 0 , 0 , 64 , 64 , 0 )\n"
                " SpriteMatrix ( F ) = ( T , 0 , 0 , 1 , 1 , 0 , 0 , 64 , 64 , 1 ) }", "", 0},
        {head + " SpriteMatrix ( E ) = ( T , 0 , 0 , 1 , 1 , 0 , 0 , 64 , 64 , 0 )\n"
                " SpriteMatrix ( F ) = ( T , 0 , 0 , 1 , 1 , 0 , 0 , 64 , 64 , 0 ) }",
         "CGDGConfig::ReadHead : s.cfg(3):SpriteMatrix:リソースの数が上限(8192)を超えています。", 3},
        {head + ManySprites(8191) + " }", "", 0},
        {head + ManySprites(8192) + " }", "CGDGConfig::ReadHead : s.cfg(8193):Sprite:リソースの数が上限(8192)を超えています。", 8193},
        {head + " SpriteMatrix ( E ) = ( T , 0 , 0 , 1073741824 , 16 , 0 , 0 , 4 , 1 , 0 ) }",
         "OnDGResourceSpriteMatrix : s.cfg(2):矩形(3221225472 , 0)", 2},
        {head + " SpriteMatrix ( E ) = ( T , 0 , 0 , 8 , 8 , 0 , 0 , 16 , 16 , 0 ) }", "", 0},
        // Texture coordinates are sums of 32-bit values: made in 64 bits, they load.
        {head + " Plate ( P ) = ( T , -1 , 1 , 1 , -1 , 2147483647 , 2147483647 , 2147483647 , 2147483647 ) }", "", 0},
        {"ParaWorld {\n ParaWorld ( W ) = ( Town , 65537 , 1 ) }",
         "OnParaWorldParaWorld : s.cfg(2):分割数 (65537 , 1) が上限(65536)を超えています。", 2},
        // Render targets and movie textures are pictures: their sides have the pictures' bound.
        {head + " RTTexture ( Big ) = ( 16384 , 16384 ) }", "AddRenderTargetTexture : [Big]の大きさ 16384 x 16384 " + side, 2},
        {head + " RTSurface ( Big ) = ( 1 , 4097 ) }", "AddRenderTargetSurface : [Big]の大きさ 1 x 4097 " + side, 2},
        {head + " MovieTexture ( Big ) = ( 16384 , 16384 ) }", "AddTextureForMovie : [Big]の大きさ 16384 x 16384 " + side, 2},
        {head + " RTTexture ( Edge ) = ( 4096 , 4096 ) MovieTexture ( M ) = ( 4096 , 1 ) }", "", 0},
    };
    for (const Case& k : cases) {
        CGDGConfig c;
        NoteScriptFault(nullptr, 0);
        const bool loads = k.message.empty();
        const std::string text = k.text.substr(0, 200);
        EXPECT_EQ(Run(c, k.text), loads ? 1 : 0) << text;
        const std::string errors = log.Take();
        if (loads) EXPECT_EQ(errors, "") << text;
        else EXPECT_NE(errors.find(k.message), std::string::npos) << text << "\n" << errors;
        EXPECT_EQ(LastScriptFault().Text(), loads ? "" : "s.cfg(" + std::to_string(k.line) + ")") << text;
        layer->RemoveAllResources();
    }
}

// One picture named again and again: the layer holds two at the largest a
// picture may be (64 MB each at 4 bytes a pixel) and refuses the third from
// its file's header, naming the file and its line: none of its pixels is ever
// made. It takes pictures again once those are gone.
TEST_F(DGConfigTest, PicturesPastTheLayersBoundAreRefusedNamingTheFile)
{
    ASSERT_TRUE(WritePngBomb("big.png", 4096, 4096, 8));
    CGDGConfig full;
    ASSERT_EQ(Run(full, "DGResource { TextureForSP ( T0 ) = ( 'big.png' ) TextureForSP ( T1 ) = ( 'big.png' ) }"), 1)
        << log.Take();
    NoteScriptFault(nullptr, 0);
    CGDGConfig past;
    {
        AllocationCap watch(1u << 30);
        EXPECT_EQ(Run(past, "DGResource {\n TextureForSP ( T2 ) = ( 'big.png' ) }"), 0);
        EXPECT_LT(watch.Peak(), 8u << 20) << "the refused picture's pixels were made";
    }
    const std::string errors = log.Take();
    EXPECT_NE(errors.find("[big.png]を読み込みませんでした。画像の合計が上限(134217728 バイト)を超えます。(134217728 バイト使用中)"),
              std::string::npos)
        << errors;
    EXPECT_EQ(LastScriptFault().Text(), "big.png : s.cfg(2)");
    EXPECT_GE(layer->GetTextureIndex("T1"), 0);
    EXPECT_LT(layer->GetTextureIndex("T2"), 0);

    layer->RemoveAllResources();
    CGDGConfig again;
    EXPECT_EQ(Run(again, "DGResource { TextureForSP ( T ) = ( 'tex.png' ) }"), 1) << log.Take();
}

// Render targets and movie textures are pictures the layer holds: past its
// bound the next is refused naming it and its line. A device reset rebuilds
// them under their indices and names without counting them twice, and each
// one released frees its share.
TEST_F(DGConfigTest, RenderTargetsAndMovieTexturesCountAgainstTheBound)
{
    CGDGConfig c;
    NoteScriptFault(nullptr, 0);
    // 64 + 32 + 16 + 16 MB: the bound exactly; one pixel more is refused.
    EXPECT_EQ(Run(c, "DGResource {\n"
                     " RTTexture ( A ) = ( 4096 , 4096 )\n"
                     " MovieTexture ( B ) = ( 4096 , 2048 )\n"
                     " RTSurface ( C ) = ( 2048 , 2048 )\n"
                     " MovieTexture ( D ) = ( 2048 , 2048 )\n"
                     " RTTexture ( E ) = ( 1 , 1 ) }"),
              0);
    const std::string full = "画像の合計が上限(134217728 バイト)を超えます。(134217728 バイト使用中)";
    std::string errors = log.Take();
    EXPECT_NE(errors.find("AddRenderTargetTexture : [E]を作成しませんでした。" + full), std::string::npos) << errors;
    EXPECT_NE(errors.find("s.cfg(6):RenderTargetTexture(E)の作成に失敗しました。"), std::string::npos) << errors;
    EXPECT_EQ(LastScriptFault().Text(), "s.cfg(6)");

    const int a = layer->GetRenderTargetIndex("A"), d = layer->GetTextureIndex("D");
    ASSERT_GE(a, 0);
    ASSERT_GE(d, 0);
    offscreen.Device()->SetLostStateForTest(D3DERR_DEVICENOTRESET);
    ASSERT_EQ(layer->CanDeviceReset(), 1);
    ASSERT_EQ(layer->Reset(), 1) << log.Take();
    EXPECT_EQ(layer->GetRenderTargetIndex("A"), a);
    EXPECT_EQ(layer->GetTextureIndex("D"), d);
    EXPECT_LT(layer->AddRenderTargetTexture("E", 1, 1), 0);
    EXPECT_NE(log.Take().find("[E]を作成しませんでした。" + full), std::string::npos);

    // Each released frees its share, and a target resized is counted once.
    EXPECT_EQ(layer->RemoveTexture(d), 1);
    EXPECT_GE(layer->AddTextureForMovie("D2", 2048, 2048), 0);
    EXPECT_LT(layer->AddTextureForMovie("D3", 1, 1), 0);
    EXPECT_EQ(layer->RemoveRenderTarget(a), 1);
    const int a2 = layer->AddRenderTargetSurface("A2", 4096, 4096);
    EXPECT_GE(a2, 0);
    EXPECT_EQ(layer->ReSizeRenderTarget(a2, 4096, 4096), 1);
    EXPECT_EQ(layer->ReSizeRenderTarget(a2, 4096, 4097), 0);
    log.Take();

    // A scene's release frees them all: two at the largest fit again.
    layer->RemoveAllResources();
    CGDGConfig next;
    EXPECT_EQ(Run(next, "DGResource { RTTexture ( A ) = ( 4096 , 4096 ) RTSurface ( B ) = ( 4096 , 4096 ) }"), 1)
        << log.Take();
}

// A device reset reads each picture again: one whose file has grown since it
// was counted is not taken past that size, and once its file is back, a later
// reset takes it again; meanwhile its room stays held.
TEST_F(DGConfigTest, AResetDoesNotTakeAPictureGrownSinceItWasCounted)
{
    CGDGConfig c;
    ASSERT_EQ(Run(c, "DGResource { TextureForSP ( T ) = ( 'tex.png' ) }"), 1) << log.Take();
    const int t = layer->GetTextureIndex("T");
    ASSERT_TRUE(std::filesystem::copy_file("tex.png", "kept.png", std::filesystem::copy_options::overwrite_existing));
    ASSERT_TRUE(WritePngBomb("tex.png", 4096, 4096, 8));
    offscreen.Device()->SetLostStateForTest(D3DERR_DEVICENOTRESET);
    ASSERT_EQ(layer->CanDeviceReset(), 1);
    EXPECT_EQ(layer->Reset(), 0);
    const std::string errors = log.Take();
    EXPECT_NE(errors.find("ファイル[tex.png] : 画像の大きさ 4096 x 4096 が、読み込める画素数(2048)を超えています。"),
              std::string::npos)
        << errors;
    EXPECT_EQ(layer->GetTextureWidth(t), 0);

    // Its 2,048 pixels stay counted: two pictures of 4096 x 4096 would fill the room without them.
    const int m = layer->AddTextureForMovie("M", 4096, 4096);
    EXPECT_GE(m, 0) << log.Take();
    EXPECT_LT(layer->AddTextureForMovie("N", 4096, 4096), 0);
    EXPECT_NE(log.Take().find("[N]を作成しませんでした。"), std::string::npos);

    std::filesystem::rename("kept.png", "tex.png");
    offscreen.Device()->SetLostStateForTest(D3DERR_DEVICENOTRESET);
    ASSERT_EQ(layer->CanDeviceReset(), 1);
    EXPECT_EQ(layer->Reset(), 1) << log.Take();
    EXPECT_EQ(layer->GetTextureWidth(t), 64);
    EXPECT_EQ(layer->GetTextureHeight(t), 32);
    EXPECT_EQ(layer->GetTextureWidth(m), 4096);
    EXPECT_EQ(log.Take(), "");
}

TEST_F(DGConfigTest, AttributesAndMapsBelowTheDoGAFolder)
{
    namespace fs = std::filesystem;
    fs::create_directories("DoGA Base/Data/Mecha/Sub");
    fs::create_directories("DoGA Base/common/parts");
    WriteText("DoGA Base/Data/Mecha/Sub/Town.L2P",
              "fram { mov ( 10 0 0 ) obj Block }\r\nfram { mov ( 0 0 5 ) rotz ( 90 ) obj Hill obj Tree }\r\n");
    WriteText("DoGA Base/common/parts/block.suf", "obj suf b { prim poly ( 0 0 1 1 0 1 1 1 1 0 1 1 ) }\n");
    WriteText("DoGA Base/hill.suf", "obj suf h { prim poly ( 0 0 0 2 0 0 2 2 2 0 2 2 ) }\n");
    // The maps come before the resources in the file; the reader runs the resources first.
    CGDGConfig d;
    int r = Run(d,
            "ParaWorld { ParaObjSUF ( Block ) = ( 'Block.suf' , 10 )\n"
            "            ParaObjSUF ( Hill ) = ( 'Hill.suf' , 1 )\n"
            "            ParaWorld ( Ground ) = ( Town , 4 , 2 ) }\n"
            "L2PMap { L2PMap ( Town ) = ( 'sub\\TOWN.l2p' , 1 ) }\n"
            "L2PPartsAttribute { Attribute ( Tree ) = ( BillBoard NoLight )\n"
            "                    Attribute ( Hill ) = ( UnVisible , Normal ) Attribute ( Block ) = ( ) }\n"
            "DGResource { TextureForSP ( T ) = ( 'tex.png' )\n"
            " Plate ( Block ) = ( T , -1 , 1 , 1 , -1 , 0 , 0 , 8 , 8 ) Plate ( Tree ) = ( T , -1 , 1 , 1 , -1 , 0 , 0 , 8 , 8 ) }\n",
            "DoGA Base");
    ASSERT_EQ(r, 1) << log.Take();
    int m = layer->GetMapDataIndex("Town");
    ASSERT_GE(m, 0);
    CGMapData* map = layer->GetMapData(m);
    ASSERT_EQ(map->GetCount(), 3);
    EXPECT_EQ(map->GetMapElement(0)->GetIndex(), layer->Get3DObjectIndex("Block"));
    EXPECT_EQ(map->GetMapElement(1)->GetIndex(), -1);  // Hill is ground only
    EXPECT_EQ(map->GetMapElement(1)->GetAttribute().IsVisible(), 1);
    EXPECT_EQ(map->GetMapElement(2)->GetAttribute().IsBillBoard(), 1);
    EXPECT_EQ(map->GetMapElement(2)->GetAttribute().IsNoLight(), 1);
    CGParaWorld* w = layer->GetParaWorld(layer->GetParaWorldIndex("Ground"));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->GetCount(), 4);
    // Block: a 10 x 10 square at height 10, moved to x 10..20.
    // Hill: the slope z = y of 2 x 2, turned 90 degrees about z (so z = -x) and raised by 5.
    struct {
        float x, y, height;
    } points[] = {{15, 5, 10}, {-1, 1, 6}, {-1.5f, 0.2f, 6.5f}};
    for (auto& p : points) {
        CGParaPoly* poly = w->FindPoly(p.x, p.y, 100);
        ASSERT_NE(poly, nullptr) << p.x << "," << p.y;
        float h = 0;
        ASSERT_EQ(poly->GetHeight(h, p.x, p.y), 1);
        EXPECT_NEAR(h, p.height, 1e-4) << p.x << "," << p.y;
    }
    EXPECT_EQ(w->FindPoly(5, 5, 100), nullptr);
}

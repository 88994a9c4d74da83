// Real pixels on the offscreen driver: the pause panel over the dimmed mask,
// and a large explosion where the enemy died.
#include "game/actors/CmpBlackMask.h"
#include "game/actors/CmpIruka.h"
#include "game/actors/CmpShot.h"
#include "game/actors/CmpTarvoEnemy.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommon.h"
#include "game/scenes/StageCommonResources.h"
#include "platform/Random.h"
#include "scene/core/Categories.h"
#include "scene/core/SceneGraphics.h"
#include "scene/script/Prop.h"
#include "tests/support/InputKit.h"
#include "tests/support/LayerTest.h"

namespace {

// Calls CGStage directly for Initialize and Move, skipping CGStageCommon's versions, and treats
// every event as handled. This leaves a bare stage for the pixel tests.
class PixelStage : public CGStageCommon {
public:
    int Initialize() override { return CGStage::Initialize(); }
    int Move(uint32_t ms) override { return CGStage::Move(ms); }
    int ExecEvent(int32_t) override { return 1; }
};

class ActorPixels : public mztest::LayerTest<800, 480> {
protected:
    void SetUp() override
    {
        mztest::LayerTest<800, 480>::SetUp();
        // Actors draw through the scene's layer, so they reach the offscreen pixels. TearDown
        // clears it before the base releases the layer.
        SetSceneDGControl(layer);
        // Clearing the resource tables at both ends stops sprite indices set by one test from
        // reaching the next.
        ClearCommonResources();
        ClearCharacterResources();
        ResetGameRules();
        CGTarvoState::GetInstance()->Initialize(1);
        CGScreenMode* s = GetScreenMode();
        s->SetSurfaceWidth(800);
        s->SetSurfaceHeight(480);
    }
    void TearDown() override
    {
        ClearCommonResources();
        ClearCharacterResources();
        CGTarvoState::ReleaseInstance();
        SetSceneDGControl(nullptr);
        mztest::LayerTest<800, 480>::TearDown();
    }
    // A solid w x h sprite of one colour; centre at the top left unless given.
    int Solid(uint32_t colour, int w, int h, int cx = 0, int cy = 0)
    {
        std::vector<uint32_t> px(static_cast<size_t>(w) * h, colour);
        int t = AddPng(("solid" + std::to_string(n++)).c_str(), w, h, px);
        int s = layer->AddSprite("s", t, nullptr);
        layer->SetSpriteRect(s, 0, 0, w - 1, h - 1);
        layer->SetSpriteCenter(s, cx, cy);
        return s;
    }
    // The texture counter belongs to the fixture, so it starts at 0 in each test.
    int n = 0;
};

TEST_F(ActorPixels, PausePanelSitsOnTheDimmedMaskWithTheChoiceInRed)
{
    const int white = Solid(0xFFFFFFFF, 8, 8);
    StageCommonResources.sprBlackMask = Solid(0xFF000000, 8, 8);
    StageCommonResources.sprPause = Solid(0xFF00FF00, 40, 10);
    StageCommonResources.sprRetToGame = Solid(0xFFFFFFFF, 40, 10);
    StageCommonResources.sprGiveUpGame = Solid(0xFFFFFFFF, 40, 10);
    CGCmpBlackMask mask;
    mask.Initialize();
    mask.SetMode(MASK_PAUSE);
    mask.SetMaskAlpha(255);
    auto px = Frame([&] {
        layer->SetAlphaMode(1);
        // The scene behind: all white.
        layer->DrawSprite(white, 0, 0, 0.0f, 100.0f, 60.0f, 0xFFFFFFFF, 0.0f);
        EXPECT_EQ(mask.Draw(0, 1, 28), 1);
    });
    // 180 of 255 black over white leaves 75.
    for (auto [x, y] : {std::pair{10, 10}, {799, 479}, {0, 479}, {400, 100}}) {
        const uint32_t c = At(px, x, y);
        EXPECT_NEAR(static_cast<int>(c & 0xFF), 75, 2) << x << "," << y;
        EXPECT_EQ((c >> 16) & 0xFF, c & 0xFF) << x << "," << y;
    }
    // The centre of 800 x 480 is (400, 240), so the panel's top left sits at (400, 208). Both
    // (401, 209) and (438, 217) fall inside its 40 x 10 picture.
    EXPECT_EQ(At(px, 401, 209), 0x00FF00u) << "Pause at (CX, CY - 32)";
    EXPECT_EQ(At(px, 438, 217), 0x00FF00u);
    // The entry at (400, 240) shows red although its sprite is white, so the choice is marked
    // through the draw colour. The entry at (400, 272) keeps its white.
    EXPECT_EQ(At(px, 401, 241), 0xFF0000u) << "the chosen entry, red";
    EXPECT_EQ(At(px, 401, 273), 0xFFFFFFu) << "the other, white";
    // Row 252 lies in the gap between the entry covering rows 240-249 and the one starting at 272,
    // so the dimmed mask shows.
    EXPECT_NEAR(static_cast<int>(At(px, 401, 252) & 0xFF), 75, 2) << "between the entries";
}

TEST_F(ActorPixels, ALargeExplosionBurstsWhereTheEnemyDied)
{
    // Sixteen identical orange 16 x 16 sprites, each centred at (8, 8) so it is drawn around its
    // position. The first is stored as sprExplodeS00.
    const int first = Solid(0xFFFF8000, 16, 16, 8, 8);
    for (int i = 1; i < 16; ++i) Solid(0xFFFF8000, 16, 16, 8, 8);
    StageCommonResources.sprExplodeS00 = first;
    PixelStage stage;
    ASSERT_EQ(stage.Initialize(), 1);
    // Eye at (0, 0, 640), looking at the origin with Y up. The point (100, 50, 0) is projected
    // through this view to get the expected centre.
    layer->SetView(0, 0, 640, 0, 0, 0, 0, 1, 0);
    layer->SetPers(45.0f, 800.0f / 480.0f, 1.0f, 10000.0f);
    int cx = 0, cy = 0;
    ASSERT_EQ(layer->ProjectToScreen(100, 50, 0, &cx, &cy), 1);

    CGProp prop;
    // The enemy's own shield is set to 10, apart from the prop's 9000. The test expects the single
    // shot below to kill it.
    prop.SetShield(9000);
    auto* enemy = new CGCmpTarvoEnemy();
    enemy->Initialize();
    enemy->SetProp(&prop);
    enemy->SetShield(10);
    enemy->SetPos(100, 50, 0);
    ASSERT_EQ(stage.Request(MOVE_ENEMY, enemy), 1);
    // A fixed seed makes the explosion's random draws the same in every run.
    MzSrand(123456);
    CGCmpShot shot;
    shot.Initialize();
    ASSERT_EQ(shot.DoAffect(enemy), 1);
    // Removes the dead enemy before queueing, so only the explosion is drawn.
    stage.RemoveDeadComponents();
    ASSERT_EQ(stage.DrawQueue(), 1);
    auto px = Frame([&] { stage.Draw(16); });
    mztest::Box ink = Ink(px);
    ASSERT_FALSE(ink.Empty());
    // Seven 32 x 32 pictures within a few pixels of the projected point.
    EXPECT_GE(ink.x1, cx - 16 - 12);
    EXPECT_LE(ink.x2, cx + 16 + 12);
    EXPECT_GE(ink.y1, cy - 16 - 12);
    EXPECT_LE(ink.y2, cy + 16 + 12);
    // At least 31 pixels wide: the span of one whole picture.
    EXPECT_GE(ink.x2 - ink.x1, 31);
    // Additive: the overlapping pictures add up at the centre, never any blue.
    const uint32_t c = At(px, cx, cy);
    // One orange picture gives red 0xFF and green 0x80. Added overlaps keep red at 0xFF, green can
    // never pass red, and blue stays 0.
    EXPECT_EQ((c >> 16) & 0xFF, 0xFFu) << std::hex << c;
    EXPECT_GE((c >> 16) & 0xFF, (c >> 8) & 0xFF) << std::hex << c;
    EXPECT_EQ(c & 0xFF, 0u) << std::hex << c;
    EXPECT_EQ(At(px, 10, 10), 0u);
    stage.Release();
}

// Something in move category 1 for the dolphin to place itself by.
class StandInShip : public CGComponent {
public:
    // Draws nothing. Only its place in MOVE_JIKI matters to the dolphin.
    int Draw(uint32_t, float, int32_t) override { return 1; }
    int DrawQueue() override { return 1; }
};

TEST_F(ActorPixels, ADolphinPlacedLeftShowsMirroredWhereItWasPut)
{
    // Three green squares for the dolphin's three pictures; placed it shows
    // its "Iruka_Set" series, here the same squares.
    StageCommonResources.objIruka = Square("iruka0", 20, 0xFF00FF00);
    // All three pictures are the same green 20-pixel square, so either facing and any picture
    // paint the same colour.
    Square("iruka1", 20, 0xFF00FF00);
    Square("iruka2", 20, 0xFF00FF00);
    StageCommonResources.objIruka_Set = StageCommonResources.objIruka;
    // No joystick, arrow keys for the directions and no buttons assigned, so only the forced arrow
    // keys drive the input.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    g_DIControl.InitJoystick(mztest::NoJoystick());
    const uint8_t none[DI_BUTTON_MAX] = {};
    g_DIControl.SetKeyAssign(VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, none);
    PixelStage stage;
    ASSERT_EQ(stage.Initialize(), 1);
    layer->SetView(0, 0, 640, 0, 0, 0, 0, 1, 0);
    layer->SetPers(45.0f, 800.0f / 480.0f, 1.0f, 10000.0f);
    auto* ship = new StandInShip();
    ASSERT_EQ(stage.Request(MOVE_JIKI, ship), 1);
    auto* iruka = new CGCmpIruka();
    ASSERT_EQ(iruka->Initialize(), 1);
    ASSERT_EQ(stage.Request(MOVE_OPTION, iruka), 1);
    // Both facings: a square mirrored in X turns its back to the camera, so
    // only culling off keeps it on the screen.
    for (bool left : {false, true}) {
        ClearForcedKeys();
        if (left) SetForcedKeyState(VK_LEFT, true);
        // The forced keys reach the dolphin only after a Poll. Holding left must give FacesRight()
        // == 0.
        g_DIControl.Poll();
        ASSERT_EQ(iruka->Place(ship), 1);
        ASSERT_EQ(iruka->FacesRight(), left ? 0 : 1);
        // Moves the dolphin onto its target, so it is drawn where it was put rather than on its
        // way there.
        iruka->SetPos(iruka->GetTarget(AXIS_X), iruka->GetTarget(AXIS_Y), 0.0f);
        int cx = 0, cy = 0;
        ASSERT_EQ(layer->ProjectToScreen(iruka->GetPos(AXIS_X), 0, 0, &cx, &cy), 1);
        ASSERT_EQ(stage.DrawQueue(), 1);
        auto px = Frame([&] { stage.Draw(16); });
        mztest::Box ink = Ink(px);
        ASSERT_FALSE(ink.Empty()) << (left ? "left" : "right");
        EXPECT_EQ(At(px, cx, cy), 0x00FF00u) << (left ? "left" : "right");
        // The ink's midpoint within 2 pixels of cx shows that the mirrored square is drawn around
        // the same point.
        EXPECT_NEAR((ink.x1 + ink.x2) / 2, cx, 2);
    }
    // Releasing the held key and polling once more leaves no key pressed when the fixture tears
    // down.
    ClearForcedKeys();
    g_DIControl.Poll();
    stage.Release();
}

}  // namespace

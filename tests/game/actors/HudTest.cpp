// The HUD frames and the boss gauge: the run state's score, lives and gauges
// read off real pixels of the offscreen driver, the draws each frame asks for
// against hand-worked widths, and the boss gauge following its master.
#include "game/actors/CmpBossGauge.h"
#include "game/actors/CmpMainFrame.h"
#include "game/actors/CmpJikiSayuki.h"
#include "game/actors/CmpMisakiFrame.h"
#include "game/actors/CmpSayukiFrame.h"
#include "game/actors/CmpZoundsFrame.h"
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/core/Categories.h"
#include "scene/core/CmpScript.h"
#include "tests/game/actors/ActorTestKit.h"
#include "tests/support/LayerTest.h"

namespace {

using namespace actortest;

// A ship that is only a shield.
class ShieldShip : public CGCmpScript {
public:
    // The frames and the boss gauge below read this ship's shield, which each case sets by hand.
    // Nothing else of the ship is needed.
    int DrawQueue() override { return 1; }
};

// Every character-file and common index back to -1 and the run state to a
// fresh run, around each case.
class RunState {
public:
    // Kept as a member, so the clearing runs before each case body and again after it. The fresh
    // run starts as Zounds, so a case that needs another character sets it itself.
    RunState()
    {
        ClearCommonResources();
        ClearCharacterResources();
        CGTarvoState::GetInstance()->Initialize(CHARACTER_ZOUNDS);
    }
    ~RunState()
    {
        ClearCommonResources();
        ClearCharacterResources();
        // Releasing the singleton makes the next GetInstance build a new run state, so no score,
        // flow or level carries into the next case.
        CGTarvoState::ReleaseInstance();
    }
};

// Draws on an 800 x 480 layer and reads the real pixels back. Frame runs the given draw and
// returns the picture. At gives a pixel's RGB without alpha: colour 0xFFFF0000 reads as 0xFF0000u.
class HudPixels : public mztest::LayerTest<800, 480> {
protected:
    // A solid w x h sprite of one colour, centre at its top-left corner.
    int Solid(uint32_t colour, int w, int h)
    {
        // The product is taken in size_t. A 512 x 16 gauge needs 8192 pixels.
        std::vector<uint32_t> px(static_cast<size_t>(w) * h, colour);
        // n makes each PNG name unique, so every Solid call gets its own texture.
        int t = AddPng(("solid" + std::to_string(n++)).c_str(), w, h, px);
        int s = layer->AddSprite("s", t, nullptr);
        // The rect is inclusive at both ends, so 0..w-1 by 0..h-1 covers exactly w x h texels.
        layer->SetSpriteRect(s, 0, 0, w - 1, h - 1);
        // With the centre at the corner, a draw position is the sprite's top-left pixel, so the
        // sample points below are plain offsets from it.
        layer->SetSpriteCenter(s, 0, 0);
        return s;
    }
    int n = 0;
    RunState run;
};

TEST_F(HudPixels, MainFrameShowsTheScoreAndAtMostTenLifeIcons)
{
    // A reference, so the sprite indices set here go into the global table that the frames read.
    _StageCommonResources& r = StageCommonResources;
    // Ten digit sprites in a row, digit d of grey level 20 + 20 d.
    r.sprSCORE_0 = Solid(0xFF141414, 8, 8);
    for (int d = 1; d < 10; ++d) {
        // The grey level runs up to 20 + 20 x 9 = 200, which still fits in one byte.
        const uint32_t g = static_cast<uint32_t>(20 + 20 * d);
        // The frame picks digit d as sprSCORE_0 + d, so the ten sprites must get consecutive
        // indices; this check confirms that.
        EXPECT_EQ(Solid(0xFF000000 | g << 16 | g << 8 | g, 8, 8), r.sprSCORE_0 + d);
    }
    r.sprF_LEFT_OBJECT = Solid(0xFF00FF00, 8, 8);
    r.sprF_LEFT = Solid(0xFFFF0000, 4, 4);
    CGTarvoState* state = CGTarvoState::GetInstance();
    state->SetCharacter(CHARACTER_MISAKI);
    // Twelve lives, more than the ten icons the frame shows.
    state->SetJikiLeft(12);
    state->SetScore(9071);

    CGCmpMainFrame frame;
    // Layer 25 is the frame's layer, and Draw reports 1 for success.
    auto px = Frame([&] { EXPECT_EQ(frame.Draw(0, 1, 25), 1); });
    auto digitAt = [&](int i) {
        // Digit i is sampled 2 pixels inside an 8-pixel sprite on a 12-pixel pitch from x 625. The
        // blue byte is the grey level: 160 gives (160 - 20) / 20 = 7. A black pixel gives -20 / 20
        // = -1, which is not a digit character.
        const uint32_t v = At(px, 800 - 175 + 12 * i + 2, 11) & 0xFF;
        return (static_cast<int>(v) - 20) / 20;
    };
    std::string shown;
    for (int i = 0; i < 12; ++i) shown += static_cast<char>('0' + digitAt(i));
    // The score is padded with zeros to twelve places.
    EXPECT_EQ(shown, "000000009071");
    EXPECT_EQ(At(px, 6, 8), 0xFF0000u) << "the lives label";
    // Icons sit on an 18-pixel pitch from x 51 and are sampled 2 in. Icons 10 and 11 must read
    // black, so twelve lives show as ten icons.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(At(px, 51 + 18 * i + 2, 8), i < 10 ? 0x00FF00u : 0u) << "icon " << i;

    // Zounds has no lives to show; a score of 0 is twelve zeros.
    state->SetCharacter(CHARACTER_ZOUNDS);
    state->SetScore(0);
    px = Frame([&] { frame.Draw(0, 1, 25); });
    EXPECT_EQ(At(px, 6, 8), 0u);
    // x 53 is the first icon's sample point, 51 + 2.
    EXPECT_EQ(At(px, 53, 8), 0u);
    shown.clear();
    for (int i = 0; i < 12; ++i) shown += static_cast<char>('0' + digitAt(i));
    EXPECT_EQ(shown, "000000000000");
    // The same frame asked to draw layer 18 adds nothing.
    px = Frame([&] { frame.Draw(0, 1, 18); });
    EXPECT_TRUE(Ink(px).Empty()) << "layer 25 only";
}

TEST_F(HudPixels, ZoundsFrameFillsItsGaugesByShareOfShieldAndFlow)
{
    _StageCommonResources& r = StageCommonResources;
    // Both gauge sprites are wider than the 510-pixel fill, so the cut sets the visible width, not
    // the texture.
    r.sprSHIELDGauge = Solid(0xFF0000FF, 512, 16);
    r.sprENERGYGauge = Solid(0xFFFFFF00, 512, 16);
    CGTarvoState::GetInstance()->SetFlow(158);
    CGStage stage;
    ASSERT_EQ(stage.Initialize(), 1);
    // These are heap objects and are left with the stage. The stack frames in the Hud cases are
    // instead removed from MOVE_EFFECT before they go out of scope.
    auto* ship = new ShieldShip();
    ship->Initialize();
    ship->SetShield(5000);
    // Registered under MOVE_JIKI, so the frame finds it as the ship whose shield it shows.
    ASSERT_EQ(stage.Request(MOVE_JIKI, ship), 1);
    auto* frame = new CGCmpZoundsFrame();
    ASSERT_EQ(stage.Request(MOVE_EFFECT, frame), 1);

    // 5000 of 10000 over 510 pixels: 255; 158 of 316: 255 as well.
    auto px = Frame([&] { frame->Draw(0, 1, 25); });
    // x 179 is the gauge's left edge. A 255-pixel fill covers columns 179 to 179 + 254, so the
    // next column must be black.
    EXPECT_EQ(At(px, 179 + 254, 431), 0x0000FFu);
    EXPECT_EQ(At(px, 179 + 255, 431), 0u);
    EXPECT_EQ(At(px, 179, 436), 0u) << "cut to 9 rows";
    // The energy gauge sits on row 458; its flow fill is 255 pixels as well.
    EXPECT_EQ(At(px, 179 + 254, 458), 0xFFFF00u);
    EXPECT_EQ(At(px, 179 + 255, 458), 0u);
    EXPECT_EQ(At(px, 179, 460), 0u) << "cut to 4 rows";

    // One point short of full is not full: 9999 shows 509 pixels.
    ship->SetShield(9999);
    // 9999 x 510 / 10000 = 509.95, cut to 509, so the last lit column is 179 + 508.
    px = Frame([&] { frame->Draw(0, 1, 25); });
    EXPECT_EQ(At(px, 179 + 508, 431), 0x0000FFu);
    EXPECT_EQ(At(px, 179 + 509, 431), 0u);

    // Without a ship the shield is empty.
    ship->SetExist(0);
    // Clearing the exist flag and removing dead components takes the ship out of MOVE_JIKI, so the
    // frame has no ship to read.
    stage.RemoveDeadComponents();
    px = Frame([&] { frame->Draw(0, 1, 25); });
    EXPECT_EQ(At(px, 180, 431), 0u);
    // The flow still comes from the run state, so the energy fill stays without a ship.
    EXPECT_EQ(At(px, 180, 458), 0xFFFF00u);
}

// ---- recorded draws ----

class Hud : public ::testing::Test {
protected:
    // Members are built in declaration order and destroyed in reverse. The stage therefore goes
    // first, then the recorder, and the run state is reset last.
    RunState run;
    // rec.dg records each draw as a text line. Take returns the lines and empties the record;
    // TakeOnly keeps only the lines that start with a prefix.
    ActorDGScope rec;
    CGStage stage;
    void SetUp() override { ASSERT_EQ(stage.Initialize(), 1); }
};

TEST_F(Hud, MisakiFrameShowsShieldFlowAndOneIconPerBomb)
{
    _StageCommonResources& r = StageCommonResources;
    // Bare indices, so each recorded line can be matched to its sprite.
    r.sprSHIELDGauge = 10;
    r.sprEnergyGauge = 11;
    r.sprFS_FBStockObj = 12;
    CGTarvoState* state = CGTarvoState::GetInstance();
    state->SetFlow(100);
    // Shot level 2 gives two bomb-stock icons, drawn 36 apart from x 640.
    state->SetShotLevel(2);
    auto* ship = new ShieldShip();
    ship->Initialize();
    ship->SetShield(7500);
    ASSERT_EQ(stage.Request(MOVE_JIKI, ship), 1);
    CGCmpMisakiFrame frame;
    ASSERT_EQ(stage.Request(MOVE_EFFECT, &frame), 1);
    frame.Draw(0, 1, 25);
    // 7500 / 10000 x 404 = 303; 100 / 316 x 204 = 64.6, cut to 64.
    EXPECT_EQ(rec.dg.Take(), (Lines{"cut 10 @156,435 303x32 r0 s1x1 cFFFFFFFF z0",
                                    "cut 11 @157,436 64x15 r0 s1x1 cFFFFFFFF z0",
                                    "sprite 12 @640,456 r0 s1x1 cFFFFFFFF z0",
                                    "sprite 12 @676,456 r0 s1x1 cFFFFFFFF z0"}));
    // Taken out of the category before the stack frame is destroyed.
    stage.GetMoveCategory(MOVE_EFFECT)->Remove(&frame);
}

TEST_F(Hud, SayukiFrameTurnsTheBladeGaugeRedWhileSwingingOrTooLow)
{
    StageCommonResources.sprFS_FlowGaugeObj = 7;
    StageCommonResources.sprFS_PowerGauge = 8;
    CGTarvoState* state = CGTarvoState::GetInstance();
    state->SetFlow(100);
    state->SetShotLevel(3);
    CGCmpSayukiFrame frame;
    // Clears any earlier draws, draws once and keeps the sprite 7 lines: the flow fill first, then
    // the blade fill.
    auto fills = [&] {
        rec.dg.Take();
        frame.Draw(0, 1, 25);
        return rec.dg.TakeOnly("sprite 7 ");
    };
    ASSERT_EQ(stage.Request(MOVE_EFFECT, &frame), 1);
    // Without a ship: an empty blade fill in green; the flow 100 / 5 = 20 wide.
    EXPECT_EQ(fills(), (Lines{"sprite 7 @71,447 r0 s20x1 cFF6BFF9F z0", "sprite 7 @90,464 r0 s0x1 cFF6BFF9F z0"}));
    auto* ship = new CGCmpJikiSayuki();
    ASSERT_EQ(ship->Initialize(), 1);
    ASSERT_EQ(stage.Request(MOVE_JIKI, ship), 1);
    // 512 of 1024 over 139 pixels, drawn 5 texels wide: 13.9.
    ship->SetBladeGauge(512);
    EXPECT_EQ(fills()[1], "sprite 7 @90,464 r0 s13.9x1 cFF6BFF9F z0");
    ship->SetBladeGauge(255);
    // Each fills() call is a full draw. The last 12 characters of a line are its colour and layer,
    // which turn red below the cost.
    EXPECT_EQ(fills()[1].substr(fills()[1].size() - 12), "cFFFF8080 z0") << "below BLADE_COST";
    rec.dg.Take();
    frame.Draw(0, 1, 25);
    // Shot level 3 gives three sprite 8 marks.
    EXPECT_EQ(rec.dg.TakeOnly("sprite 8 ").size(), 3u) << "one mark per shot level";
    stage.GetMoveCategory(MOVE_EFFECT)->Remove(&frame);
}

TEST_F(Hud, BossGaugeTakesItsMaximumOnceAndFollowsItsMaster)
{
    _StageCommonResources& r = StageCommonResources;
    // Distinct indices 1 to 6, so the expected lines show which part is drawn where.
    r.sprBOSS_Label = 1;
    r.sprBOSS_SQ = 2;
    r.sprBOSS_FrameL = 3;
    r.sprBOSS_FrameR = 4;
    r.sprBOSS_FrameM = 5;
    r.sprBOSS_Gauge = 6;
    auto* boss = new ShieldShip();
    boss->Initialize();
    boss->SetShield(8000);
    ASSERT_EQ(stage.Request(MOVE_ENEMY, boss), 1);
    auto* gauge = new CGCmpBossGauge();
    ASSERT_EQ(gauge->Initialize(), 1);
    // Two boxes show as the two sprite 2 lines, 10 apart.
    ASSERT_EQ(gauge->SetBoxCount(2), 1);
    // The gauge becomes the boss's slave, which is how it reads the boss's shield.
    ASSERT_GE(boss->AddSlave(gauge, 1), 0);
    // -1 means no maximum has been read yet.
    EXPECT_EQ(gauge->GetMaxValue(), -1);

    // The first move reads the shield, 8000, as the maximum.
    ASSERT_EQ(stage.Move(16), 1);
    EXPECT_EQ(gauge->GetMaxValue(), 8000);
    boss->SetShield(2000);
    ASSERT_EQ(stage.Move(16), 1);
    EXPECT_EQ(gauge->GetMaxValue(), 8000) << "taken once";
    EXPECT_EQ(gauge->GetValue(), 2000);
    // Half alpha shows as 7F in the colour of every line.
    gauge->SetAlpha(0.5f);
    gauge->Draw(0, 1, 18);
    // VW 640: the frame spans (640 - 130) / 5 = 102; a quarter left is 25.5.
    EXPECT_EQ(rec.dg.Take(), (Lines{"sprite 1 @5,28 r0 s1x1 c7FFFFFFF z0", "sprite 2 @69,28 r0 s1x1 c7FFFFFFF z0",
                                    "sprite 2 @79,28 r0 s1x1 c7FFFFFFF z0", "sprite 3 @110,32 r0 s1x1 c7FFFFFFF z0",
                                    "sprite 4 @624,32 r0 s1x1 c7FFFFFFF z0", "sprite 5 @114,32 r0 s102x1 c7FFFFFFF z0",
                                    "sprite 6 @114,36 r0 s25.5x1 c7FFFFFFF z0"}));
    // Asked for layer 25, the gauge adds nothing.
    gauge->Draw(0, 1, 25);
    EXPECT_TRUE(rec.dg.Take().empty()) << "layer 18 only";
}

TEST_F(Hud, BossGaugeOfAMasterWithoutShieldShowsNoFillAndADeadMasterIsNotRead)
{
    StageCommonResources.sprBOSS_Gauge = 6;
    auto* boss = new ShieldShip();
    boss->Initialize();
    // A shield of 0 at the first move becomes the maximum.
    boss->SetShield(0);
    ASSERT_EQ(stage.Request(MOVE_ENEMY, boss), 1);
    auto* gauge = new CGCmpBossGauge();
    ASSERT_EQ(gauge->Initialize(), 1);
    ASSERT_GE(boss->AddSlave(gauge, 1), 0);
    ASSERT_EQ(stage.Move(16), 1);
    boss->SetShield(500);
    ASSERT_EQ(stage.Move(16), 1);
    // The later shield of 500 does not raise the maximum once it is taken.
    EXPECT_EQ(gauge->GetMaxValue(), 0);
    EXPECT_EQ(gauge->GetValue(), 500);
    gauge->Draw(0, 1, 18);
    // With a maximum of 0, no fill sprite is drawn at all.
    EXPECT_TRUE(rec.dg.TakeOnly("sprite 6").empty());

    boss->SetShield(300);
    // With the master dead, Move keeps the last read value, 500, instead of the new 300.
    boss->SetExist(0);
    EXPECT_EQ(gauge->Move(0, 1), 1);
    EXPECT_EQ(gauge->GetValue(), 500);
    // A gauge that was never made a slave still moves without failing.
    CGCmpBossGauge orphan;
    orphan.Initialize();
    EXPECT_EQ(orphan.Move(0, 1), 1) << "no master: nothing to read";
}

}  // namespace

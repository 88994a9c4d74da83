// The short-lived effects on a test scene, frame by frame: smokes, pulses,
// debris, score pop-ups, falling wings and Zounds' explosion meshes.
#include "game/actors/CmpDownWing.h"
#include "game/actors/CmpESPScore.h"
#include "game/actors/CmpExp.h"
#include "game/actors/CmpExplode.h"
#include "game/actors/CmpJikiSmoke.h"
#include "game/actors/CmpMissileSmoke.h"
#include "game/actors/CmpPiece.h"
#include "game/actors/CmpPulse.h"
#include "game/actors/CmpSmoke.h"
#include "tests/game/actors/ActorStageKit.h"

namespace {

using namespace actorstage;

// Fixture that adds one helper to ActorTest for effects that only need to be handed to the stage
// and watched until they leave their move category.
class Effects : public ActorTest {
protected:
    // The frames in which the component drew, with the first number of each draw line.
    template <class T>
    std::vector<int> RunAndCollect(T* c, int32_t category, const std::string& prefix, int frames, int* life)
    {
        // Request returns 1 when the stage takes the component into the category; the caller
        // allocated it with new and never deletes it itself.
        EXPECT_EQ(stage.Request(category, c), 1);
        std::vector<int> firsts;
        *life = -1;
        for (int f = 0; f < frames; ++f) {
            // Only this frame's draw lines remain, so With(prefix) sees exactly what the component
            // drew in this frame.
            layer.dg.draws.clear();
            Frame();
            // stoi stops at the first non-digit, so a line such as "spr 42 @..." yields 42, the
            // sprite or object number that follows the prefix.
            for (const auto& d : layer.dg.With(prefix)) firsts.push_back(std::stoi(d.substr(prefix.size())));
            // The first frame after which the category is empty gives the lifespan, counted from
            // 1; the `*life < 0` guard keeps later frames from overwriting it.
            if (*life < 0 && CountIn(stage, category) == 0) *life = f + 1;
        }
        return firsts;
    }
};

TEST_F(Effects, SmokeDrawsHeadingSpeedAndSizeInThatOrderAndLivesSixtyFourMoves)
{
    auto* smoke = new CGCmpSmoke();
    // Seeding, initializing, then seeding again lets the three draws below replay the draws
    // Initialize made, in the order heading, speed, size.
    MzSrand(123456);
    ASSERT_EQ(smoke->Initialize(), 1);
    MzSrand(123456);
    const float r1 = MzRand() / 32767.0f, r2 = MzRand() / 32767.0f, r3 = MzRand() / 32767.0f;
    // Heading falls in [0, 2π) and speed in [1, 4], each scaled from one uniform value.
    EXPECT_FLOAT_EQ(smoke->GetVel(AXIS_Y), 2.0f * 3.14159265f * r1);
    EXPECT_FLOAT_EQ(smoke->GetVel(AXIS_X), 1.0f + 3.0f * r2);
    EXPECT_FLOAT_EQ(smoke->GetSize(), 0.5f + 1.5f * r3);
    EXPECT_FLOAT_EQ(smoke->GetAlpha(), 0.6f);
    int life = 0;
    // Seventy frames is more than the expected lifespan of 64, so life is set before the loop
    // ends.
    auto sprites = RunAndCollect(smoke, MOVE_EXPLOSION, "spr ", 70, &life);
    EXPECT_EQ(life, 64);
    // Drawn after each of its first 63 moves: patterns 0 to 7, eight moves each
    // (the 64th move ends it before its draw).
    ASSERT_EQ(sprites.size(), 63u);
    // Draw i follows move i + 1. Draws 0 to 6 therefore show pattern 0, draw 7 (after move 8)
    // shows pattern 1, and the last draw, 62, shows 63 / 8 = 7.
    for (size_t i = 0; i < sprites.size(); ++i) EXPECT_EQ(sprites[i], StageCommonResources.sprSmokeM0 + (int)(i + 1) / 8) << i;
}

TEST_F(Effects, SmokeSlowsToAHalfUnitDriftAndIsTintedGrey)
{
    auto* smoke = new CGCmpSmoke();
    smoke->Initialize();
    // Heading 0 with speed 0.6 makes it drift along +X only, so X alone shows the speed used in
    // each move.
    smoke->SetVel(AXIS_X, 0.6f);
    smoke->SetVel(AXIS_Y, 0.0f);
    ASSERT_EQ(stage.Request(MOVE_EXPLOSION, smoke), 1);
    Frame();
    // Speed drops by 0.05 before the move: 0.6 becomes 0.55, and X moves from 0 to 0.55.
    EXPECT_NEAR(smoke->GetPos(AXIS_X), 0.55f, 1e-6);
    Frame();
    EXPECT_NEAR(smoke->GetPos(AXIS_X), 1.05f, 1e-6);  // raised to 0.5
    // The colour field is hex ARGB: alpha 99, and equal red, green and blue channels of 70 give
    // the grey.
    ASSERT_FALSE(layer.dg.With("spr ").empty());
    EXPECT_NE(layer.dg.With("spr ").back().find("c99707070"), std::string::npos);  // alpha 0.6 of 255 = 153
}

TEST_F(Effects, ShipSmokeFansBackwardsOnLayerTwelveInPaleGrey)
{
    auto* smoke = new CGCmpJikiSmoke();
    ASSERT_EQ(smoke->Initialize(), 1);
    const float heading = smoke->GetVel(AXIS_Y);
    // Heading stays within 0.5 of π, so the smoke leaves towards -X, behind the ship, at speed 3
    // to 6.
    EXPECT_GE(heading, 3.14159265f - 0.5f);
    EXPECT_LE(heading, 3.14159265f + 0.5f);
    EXPECT_GE(smoke->GetVel(AXIS_X), 3.0f);
    EXPECT_LE(smoke->GetVel(AXIS_X), 6.0f);
    ASSERT_EQ(stage.Request(MOVE_EFFECT, smoke), 1);
    Frame();
    EXPECT_NE(layer.dg.With("spr ").at(0).find("B0B0B0"), std::string::npos);
    // After queueing, only draw layer 12 holds an entry, and it holds exactly the one smoke.
    ASSERT_EQ(stage.DrawQueue(), 1);
    for (int32_t l = 0; l < stage.GetDrawLayerCount(); ++l)
        EXPECT_EQ(stage.GetDrawQueue(l)->size(), l == 12 ? 1u : 0u) << l;
    stage.RemoveDeadComponents();
}

TEST_F(Effects, PulseTakesTypesOneTwoAndFourOnly)
{
    struct Case {
        int32_t type;
        int accepted;
    } cases[] = {{1, 1}, {2, 1}, {4, 1}, {3, 0}, {0, 0}, {5, 0}, {-1, 0}};
    for (const auto& c : cases) {
        // Each case gets a fresh pulse on the stack that never enters the stage; only SetType is
        // under test.
        CGCmpPulse pulse;
        pulse.Initialize();
        // Type 2 is set first, so a rejected type shows up as type 2 left unchanged, and an
        // accepted one replaces it.
        ASSERT_EQ(pulse.SetType(2), 1);
        EXPECT_EQ(pulse.SetType(c.type), c.accepted) << c.type;
        EXPECT_EQ(pulse.GetType(), c.accepted ? c.type : 2) << c.type;
    }
}

TEST_F(Effects, PulseWithoutATypeEndsAtItsFirstMoveUndrawn)
{
    auto* pulse = new CGCmpPulse();
    pulse->Initialize();
    ASSERT_EQ(stage.Request(MOVE_EFFECT, pulse), 1);
    Frame();
    // With no type set, its first move removes it from MOVE_EFFECT, and nothing is drawn in that
    // frame.
    EXPECT_EQ(CountIn(stage, MOVE_EFFECT), 0);
    EXPECT_TRUE(layer.dg.draws.empty());
}

TEST_F(Effects, ObjectPulseGrowsFadesAndDrawsWithoutTheZBuffer)
{
    auto* pulse = new CGCmpPulse();
    pulse->Initialize();
    pulse->SetType(4);
    pulse->SetPos(10, 20, 30, 0.5f, 0, 0);
    EXPECT_FLOAT_EQ(pulse->GetSize(), 0.5f);
    EXPECT_EQ(pulse->GetAlphaMode(), 2);
    ASSERT_EQ(stage.Request(MOVE_EFFECT, pulse), 1);
    Frame();
    // One move adds 0.1 to the size (0.5 to 0.6) and takes 0.03 off the alpha.
    EXPECT_FLOAT_EQ(pulse->GetSize(), 0.6f);
    EXPECT_FLOAT_EQ(pulse->GetAlpha(), 0.97f);
    ASSERT_EQ(layer.dg.With("obj ").size(), 1u);
    // a247 is 0.97 × 255 = 247.35 truncated, and am2 is the alpha mode checked above; z0 shows the
    // draw was made with the Z buffer off.
    EXPECT_EQ(layer.dg.With("obj ")[0],
              Format("obj %d @10,20,30 r0.5,0,0 a247 s1,1,1 o0.6 cull1 z0 am2", StageCommonResources.objMiddlePulse));
    int moves = 1;
    // The cap of 100 moves turns a pulse that never ends into a failure instead of a hung test;
    // moves already counts the frame above.
    while (CountIn(stage, MOVE_EFFECT) && moves < 100) {
        Frame();
        ++moves;
    }
    EXPECT_EQ(moves, 34);  // 0.03 a move: not yet 0 after 33
}

TEST_F(Effects, SpritePulseFadesByAHundredthAndDrawsAtTheProjectedPoint)
{
    auto* pulse = new CGCmpPulse();
    pulse->Initialize();
    pulse->SetType(1);
    pulse->SetPos(100, 50, 0);
    ASSERT_EQ(stage.Request(MOVE_EFFECT, pulse), 1);
    Frame();
    ASSERT_EQ(layer.dg.With("spr ").size(), 1u);
    // The recording layer projects (x, y) to (x + 320, 240 - y).
    EXPECT_NE(layer.dg.With("spr ")[0].find(Format("spr %d @420,190 r0 s0.65x0.65", StageCommonResources.sprPulse)),
              std::string::npos);
    int moves = 1;
    while (CountIn(stage, MOVE_EFFECT) && moves < 200) {
        Frame();
        ++moves;
    }
    // A fade of 0.01 a move ends it after about 100 moves; accepting 100 or 101 allows for float
    // rounding in the repeated subtraction.
    EXPECT_GE(moves, 100);
    EXPECT_LE(moves, 101);
}

TEST_F(Effects, PieceEndsInTheMoveItsSpeedRunsOutWithoutMoving)
{
    auto* piece = new CGCmpPiece();
    ASSERT_EQ(piece->Initialize(), 1);
    EXPECT_GE(piece->GetKind(), 0);
    EXPECT_LE(piece->GetKind(), 3);
    // Speed 0.12 along heading 0, so X shows each step: 0.07 in the first move, then 0.02.
    piece->SetVel(AXIS_X, 0.12f);
    piece->SetVel(AXIS_Y, 0.0f);
    ASSERT_EQ(stage.Request(MOVE_EFFECT, piece), 1);
    Frame();  // 0.07
    Frame();  // 0.02
    const float x = piece->GetPos(AXIS_X);
    EXPECT_NEAR(x, 0.09f, 1e-5);
    EXPECT_EQ(CountIn(stage, MOVE_EFFECT), 1);
    // Move is called directly, not through Frame, so GetExist can be read before the dead piece is
    // removed. PollKeys with no keys held supplies this frame's input first.
    PollKeys({});
    ASSERT_EQ(stage.Move(16), 1);  // -0.03: ends, not moved
    EXPECT_EQ(piece->GetExist(), 0);
    // The third move would take the speed to -0.03, so it ends the piece and leaves X at 0.09.
    EXPECT_FLOAT_EQ(piece->GetPos(AXIS_X), x);
    stage.RemoveDeadComponents();
}

TEST_F(Effects, PieceEndsAfterTheMoveItsAlphaReachesZero)
{
    auto* piece = new CGCmpPiece();
    piece->Initialize();
    piece->SetVel(AXIS_X, 100.0f);  // speed never runs out here
    // Speed 100 cannot run out in two moves at 0.05 a move, so only the alpha of 0.01 can end the
    // piece here.
    piece->SetAlpha(0.01f);
    ASSERT_EQ(stage.Request(MOVE_EFFECT, piece), 1);
    Frame();
    // Its alpha reaches zero in this first move, yet the piece still exists; the end comes in the
    // next move, after it has moved.
    EXPECT_EQ(piece->GetExist(), 1);
    PollKeys({});
    const float x = piece->GetPos(AXIS_X);
    ASSERT_EQ(stage.Move(16), 1);
    EXPECT_EQ(piece->GetExist(), 0);
    EXPECT_NE(piece->GetPos(AXIS_X), x);  // moved in its last move
    stage.RemoveDeadComponents();
}

TEST_F(Effects, PieceDrawsItsKindWithCullingOff)
{
    auto* piece = new CGCmpPiece();
    piece->Initialize();
    ASSERT_EQ(stage.Request(MOVE_EFFECT, piece), 1);
    Frame();
    ASSERT_EQ(layer.dg.With("obj ").size(), 1u);
    const std::string d = layer.dg.With("obj ")[0];
    // rfind at position 0 tests for a prefix: the object drawn is objPiece0 plus the kind, which
    // is 0 to 3.
    EXPECT_EQ(d.rfind(Format("obj %d ", StageCommonResources.objPiece0 + piece->GetKind()), 0), 0u) << d;
    EXPECT_NE(d.find("cull0"), std::string::npos) << d;
    // The piece turned culling off only for its own draw; the layer's mode is 1 again afterwards.
    EXPECT_EQ(layer.dg.cull, 1);  // restored
}

TEST_F(Effects, ScorePopUpRisesAPixelAMoveAndShowsFiveDigits)
{
    // 1234567 has seven digits, but the draw line carries the full value with a digit count of 5.
    for (int64_t score : {0LL, 1234567LL}) {
        layer.dg.draws.clear();
        auto* popup = new CGCmpESPScore();
        popup->Initialize();
        popup->SetScore(static_cast<int32_t>(score));
        popup->SetPos(0, 0, 0);
        ASSERT_EQ(stage.Request(MOVE_EFFECT, popup), 1);
        Frame();
        EXPECT_FLOAT_EQ(popup->GetPos(AXIS_Y), 1.0f);
        ASSERT_EQ(layer.dg.With("num ").size(), 1u);
        // Position (0, 1) projects to (320, 239). The colour is white with alpha 0.97 × 255 = 247,
        // i.e. F7FFFFFF.
        EXPECT_EQ(layer.dg.With("num ")[0], Format("num %d @320,239 step12 v%lld n5 zf0 c%08X", StageCommonResources.sprESPSCORE_0,
                                               static_cast<long long>(score), (static_cast<uint32_t>(0.97f * 255) << 24) | 0xFFFFFFu));
        int moves = 1;
        while (CountIn(stage, MOVE_EFFECT) && moves < 100) {
            Frame();
            ++moves;
        }
        // Like the object pulse it fades by 0.03; the window of 33 to 34 moves allows for float
        // rounding.
        EXPECT_GE(moves, 33);
        EXPECT_LE(moves, 34);
    }
}

TEST_F(Effects, FallingWingFlapsAndKeepsFallingThroughMinusThreeHundred)
{
    auto* wing = new CGCmpDownWing();
    ASSERT_EQ(wing->Initialize(), 1);
    EXPECT_EQ(wing->GetEnableDamaging(), 0);
    EXPECT_EQ(wing->GetEnableAttacking(), 0);
    wing->SetPos(0, -299.9f, 0);
    ASSERT_EQ(stage.Request(MOVE_EFFECT, wing), 1);
    std::vector<int> patterns;
    for (int f = 0; f < 16; ++f) {
        // Resetting Y and its speed before every frame keeps the wing far from -300, so it never
        // ends while its patterns are collected.
        wing->SetPos(AXIS_Y, 0.0f);
        wing->SetVel(AXIS_Y, 0.0f);
        layer.dg.draws.clear();
        Frame();
        auto b = layer.dg.With("bill ");
        ASSERT_EQ(b.size(), 1u);
        // substr(5) skips "bill "; subtracting objJiki_Wing leaves the flap pattern.
        patterns.push_back(std::stoi(b[0].substr(5)) - StageCommonResources.objJiki_Wing);
    }
    // The pattern steps along 0, 1, 2, 1, 0 and holds each for four moves; the first run is only
    // three long.
    EXPECT_EQ(patterns, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1, 0}));
    wing->SetPos(AXIS_Y, -300.5f);
    wing->SetVel(AXIS_Y, -1.0f);
    PollKeys({});
    ASSERT_EQ(stage.Move(16), 1);
    EXPECT_EQ(wing->GetExist(), 0);
    // Below -300 the move still happens: it steps 1.2 rather than the set 1.0, reaching -301.7,
    // and the wing is marked dead in that same move.
    EXPECT_FLOAT_EQ(wing->GetPos(AXIS_Y), -300.5f - 1.2f);
    stage.RemoveDeadComponents();
}

TEST_F(Effects, MissileSmokeLivesSixteenMovesThroughPatternsZeroToSeven)
{
    auto* smoke = new CGCmpMissileSmoke();
    ASSERT_EQ(smoke->Initialize(), 1);
    EXPECT_GE(smoke->GetSize(), 1.0f);
    EXPECT_LE(smoke->GetSize(), 1.2f);
    int life = 0;
    auto sprites = RunAndCollect(smoke, MOVE_EFFECT, "spr ", 20, &life);
    EXPECT_EQ(life, 16);
    ASSERT_EQ(sprites.size(), 15u);
    // Two moves per pattern: draw i follows move i + 1, so draw 0 shows pattern 0, draws 1 and 2
    // show pattern 1, and draw 14 shows 15 / 2 = 7.
    for (size_t i = 0; i < sprites.size(); ++i) EXPECT_EQ(sprites[i], StageCommonResources.sprSmokeM0 + (int)(i + 1) / 2);
    EXPECT_EQ(sprites.back(), StageCommonResources.sprSmokeM0 + 7);
}

TEST_F(Effects, ZoundsExplosionThrowsThreeMeshesThatFadeAndStopDrawingOnceSpent)
{
    auto* exp = new CGCmpExp();
    ASSERT_EQ(exp->Initialize(), 1);
    exp->SetPos(5, 6, 7);
    ASSERT_EQ(stage.Request(MOVE_EFFECT, exp), 1);
    PollKeys({});
    // One move is enough: the explosion ends itself, plays its sound once, and leaves three
    // CGCmpExplode meshes in MOVE_EXPLOSION.
    ASSERT_EQ(stage.Move(16), 1);
    EXPECT_EQ(exp->GetExist(), 0);
    EXPECT_EQ(PlayCount(StageCommonResources.wavZoundsDown), 1);
    auto meshes = All<CGCmpExplode>(stage, MOVE_EXPLOSION);
    ASSERT_EQ(meshes.size(), 3u);
    auto* drawer = dynamic_cast<CGDrwExplode*>(meshes[0]->GetDrawer(0));
    ASSERT_NE(drawer, nullptr);
    // The first mesh's drawer starts with a base scale between 3 and 5.
    EXPECT_GE(drawer->GetBaseScale(), 3.0f);
    EXPECT_LE(drawer->GetBaseScale(), 5.0f);
    layer.dg.draws.clear();
    // Redraw draws without moving, so the first draw lines show the starting alpha of 247.
    Redraw();
    auto first = layer.dg.With("obj ");
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NE(first[0].find(" a247 "), std::string::npos) << first[0];
    // Each draw takes 0.5 off the base scale: a spent mesh is no longer drawn.
    int drawn = 1;
    for (int f = 1; f < 40; ++f) {
        layer.dg.draws.clear();
        Frame();
        for (const auto& d : layer.dg.With("obj ")) {
            // Only the explosion objects in the first 32 frames are checked; their opacity field,
            // read after " o", must stay above zero.
            if (d.find(Format("obj %d ", StageCommonResources.objExplode)) == 0 && f < 32) {
                const float o = std::stof(d.substr(d.find(" o") + 2));
                EXPECT_GT(o, 0.0f) << d;
            }
        }
        // drawn ends as the number of the last frame with any object draw; the Redraw counts as
        // frame 1.
        if (!layer.dg.With("obj ").empty()) drawn = f + 1;
    }
    // A base scale of at most 5, losing 0.5 per draw, is spent within ten draws.
    EXPECT_LE(drawn, 10);
    // By frame 40 every mesh has also left MOVE_EXPLOSION.
    EXPECT_EQ(CountIn(stage, MOVE_EXPLOSION), 0);
}

TEST_F(Effects, ExplosionDrawerAlphaFallsByEightToZero)
{
    CGCmpExplode mesh;
    mesh.Initialize();
    auto* drawer = dynamic_cast<CGDrwExplode*>(mesh.GetDrawer(0));
    ASSERT_NE(drawer, nullptr);
    // A scale of 100 at 0.5 per draw lasts 200 draws, far more than the 33 made here, so only the
    // alpha changes.
    drawer->Setup(StageCommonResources.objExplode, 100.0f);  // large enough to keep drawing
    std::vector<int> alphas;
    for (int i = 0; i < 33; ++i) {
        ASSERT_EQ(drawer->Draw(0, 1, 13), 1);
        alphas.push_back(drawer->GetAlpha());
    }
    // Alpha after draw n is 255 - 8n: 247 after the first draw and 7 after the 31st. The 32nd
    // would give -1, so it is held at 0.
    EXPECT_EQ(alphas[0], 247);
    EXPECT_EQ(alphas[30], 7);
    EXPECT_EQ(alphas[31], 0);
    EXPECT_EQ(alphas[32], 0);
}

}  // namespace

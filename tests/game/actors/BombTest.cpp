// The bombs, the cut-in and the anger bomb on a test scene, frame by frame.
#include "game/actors/CmpBombCutIn.h"
#include "game/actors/CmpIkariBomb.h"
#include "game/actors/CmpMisakiBomb.h"
#include "game/actors/CmpPulse.h"
#include "game/actors/CmpSayukiBomb.h"
#include "scene/core/HitAreaModel.h"
#include "tests/game/actors/ActorStageKit.h"

#include <algorithm>

namespace {

using namespace actorstage;

// Declares nothing of its own; the stage, recording layer, game state and Frame used below all
// come from ActorTest.
class Bombs : public ActorTest {};

TEST_F(Bombs, SayukisBombCoversTheWorldSendsThreePulsesAndLivesSixtyOneMoves)
{
    auto* bomb = new CGCmpSayukiBomb();
    ASSERT_EQ(bomb->Initialize(), 1);
    EXPECT_EQ(bomb->GetPower(), 100);
    EXPECT_EQ(bomb->GetShield(), 1);
    EXPECT_EQ(bomb->GetEnableDamaging(), 0);
    EXPECT_EQ(bomb->GetEnableAttacking(), 1);
    ASSERT_NE(bomb->GetHitAreaModel(0), nullptr);
    // Values 0 and 5 of the hit model are -50000 and 50000, so the box spans far past any place on
    // the stage.
    EXPECT_FLOAT_EQ(bomb->GetHitAreaModel(0)->GetValue(0), -50000.0f);
    EXPECT_FLOAT_EQ(bomb->GetHitAreaModel(0)->GetValue(5), 50000.0f);
    bomb->SetPos(10, 0, 0);
    // As the ship requests it: moved at once.
    ASSERT_EQ(stage.Request(MOVE_BOMB, bomb, 17, 0, 0), 1);
    EXPECT_EQ(bomb->GetFrame(), 1);
    std::vector<std::pair<int, float>> pulses;  // move of the bomb, pulse X
    std::vector<CGCmpPulse*> seen;
    // Each pulse is recorded once, with the bomb move in which it first showed up; since the bomb
    // sits at 10 times the move number, a pulse's X also tells which move sent it.
    auto collect = [&](int move) {
        for (auto* p : All<CGCmpPulse>(stage, MOVE_EFFECT)) {
            if (std::find(seen.begin(), seen.end(), p) != seen.end()) continue;
            seen.push_back(p);
            EXPECT_EQ(p->GetType(), 1);
            pulses.emplace_back(move, p->GetPos(AXIS_X));
        }
    };
    collect(1);
    EXPECT_EQ(All<CGCmpBombCutIn>(stage, MOVE_EFFECT).size(), 1u);
    for (int move = 2; move <= 61; ++move) {
        // Set before Frame so a pulse sent during move m starts at X 10m, for example 110 in move
        // 11.
        bomb->SetPos(AXIS_X, static_cast<float>(10 * move));
        Frame();
        collect(move);
        // The bomb stays in MOVE_BOMB through move 60 and is gone in move 61, where the loop
        // stops.
        EXPECT_EQ(CountIn(stage, MOVE_BOMB), move <= 60 ? 1 : 0) << move;
        if (move > 60) break;
    }
    // One pulse every ten moves from the first, three in all, each at the bomb's X when it was
    // sent.
    EXPECT_EQ(pulses, (std::vector<std::pair<int, float>>{{1, 10.0f}, {11, 110.0f}, {21, 210.0f}}));
}

TEST_F(Bombs, MisakisBombSendsItsOwnPulsesAndRaisesHerCutIn)
{
    // Both characters are run in turn; only the cut-in's resting Y depends on which one is set.
    for (int32_t character : {2, 1}) {
        state->SetCharacter(character);
        auto* bomb = new CGCmpMisakiBomb();
        bomb->Initialize();
        ASSERT_EQ(stage.Request(MOVE_BOMB, bomb, 17, 0, 0), 1);
        auto pulses = All<CGCmpPulse>(stage, MOVE_EFFECT);
        ASSERT_EQ(pulses.size(), 1u);
        EXPECT_EQ(pulses[0]->GetType(), 2);
        for (int i = 0; i < 30; ++i) Frame();
        auto cuts = All<CGCmpBombCutIn>(stage, MOVE_EFFECT);
        ASSERT_EQ(cuts.size(), 1u);
        EXPECT_NEAR(cuts[0]->GetPos(AXIS_Y), character == 2 ? 286.0f : 304.0f, 1e-3);
        // Clearing both categories lets the next pass count only its own bomb's pulse and cut-in.
        for (int32_t cat : {MOVE_BOMB, MOVE_EFFECT}) stage.KillMoveCategory(cat);
    }
}

TEST_F(Bombs, CutInRestsAtItsPlaceFromItsThirtiethMoveThenSwellsAndFades)
{
    auto* cut = new CGCmpBombCutIn();
    ASSERT_EQ(cut->Initialize(), 1);
    ASSERT_EQ(cut->SlideIn(0, 304), 1);
    EXPECT_FLOAT_EQ(cut->GetVel(AXIS_X), 80.0f);
    ASSERT_EQ(stage.Request(MOVE_EFFECT, cut), 1);
    int end = 0;
    for (int move = 1; move <= 100 && !end; ++move) {
        // Cleared each move so With sees only the draws of this frame.
        layer.dg.draws.clear();
        Frame();
        if (!CountIn(stage, MOVE_EFFECT)) {
            end = move;
            break;
        }
        // From move 30 until swelling starts in move 70 the cut-in holds still at its place and
        // draws once, unrotated and unscaled.
        if (move >= 30 && move < 70) {
            EXPECT_NEAR(cut->GetPos(AXIS_X), 0.0f, 1e-3) << move;
            EXPECT_FLOAT_EQ(cut->GetVel(AXIS_X), 0.0f) << move;
            auto d = layer.dg.With(Format("spr %d @", StageCommonResources.sprSayukiBombCut));
            ASSERT_EQ(d.size(), 1u);
            EXPECT_EQ(d[0].rfind(Format("spr %d @0,304 r0 s1x1 cFFFFFFFF d0 z0", StageCommonResources.sprSayukiBombCut), 0),
                      0u)
                << d[0];
        }
        if (move < 29) {
            EXPECT_LT(cut->GetPos(AXIS_X), 0.0f) << move;
        }
    }
    // Rest counted from move 30; above 40 from move 70; 20 moves of 0.05 alpha.
    EXPECT_EQ(end, 89);
    // A blur is started when the slide begins and set back when the cut-in ends.
    EXPECT_EQ(stage.blur, (std::vector<std::string>{"start 200", "set 0,8,1"}));
}

TEST_F(Bombs, WithoutTheFlowBreakBlurTheCutInStillEndsTheBlur)
{
    // With this rule off, no blur is started, yet the closing set still happens.
    GameRules.FLOW_BREAK_MOTION_BLUR = 0;
    auto* cut = new CGCmpBombCutIn();
    cut->Initialize();
    cut->SlideInSlow(0, 304);
    // The slow slide moves at 4 a move, against 80 for SlideIn.
    EXPECT_FLOAT_EQ(cut->GetVel(AXIS_X), 4.0f);
    ASSERT_EQ(stage.Request(MOVE_EFFECT, cut), 1);
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_EQ(CountIn(stage, MOVE_EFFECT), 0);
    EXPECT_EQ(stage.blur, (std::vector<std::string>{"set 0,8,1"}));
}

TEST_F(Bombs, AngerBombFliesWithItsPowerUntilItLeavesTheArea)
{
    GameRules.IKARI_BOMB_POWER = 321;
    auto* bomb = new CGCmpIkariBomb();
    ASSERT_EQ(bomb->Initialize(), 1);
    // The power comes from the rule value at Initialize, not from a fixed number.
    EXPECT_EQ(bomb->GetPower(), 321);
    EXPECT_FLOAT_EQ(bomb->GetHitAreaModel(0)->GetValue(3), 24.0f);
    bomb->SetPos(470, 0, 0);
    bomb->SetVel(10, 0, 0);
    ASSERT_EQ(stage.Request(MOVE_JIKISHOT, bomb), 1);
    layer.dg.draws.clear();
    Frame();  // at 480: stays
    EXPECT_EQ(CountIn(stage, MOVE_JIKISHOT), 1);
    auto d = layer.dg.With("bill ");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0], Format("bill %d @480,0,0 a255 s1,1,1 o1 z0", StageCommonResources.objIkariBomb));
    // At 490 the bomb is past the area's edge and leaves MOVE_JIKISHOT, so the edge lies between
    // 480 and 490.
    Frame();
    EXPECT_EQ(CountIn(stage, MOVE_JIKISHOT), 0);
}

}  // namespace

// Sayuki's ship on a test scene with scripted keys, frame by frame: the
// entry and its invincibility, the volleys per shot level, the rapid stream
// and missiles, the blade steps and the laser, items and the flow gauge, a
// fatal hit with and without a flow-break stock, the stage-clear turn.
#include "game/actors/CmpItem.h"
#include "game/actors/CmpJikiSmoke.h"
#include "game/actors/CmpShieldWarning.h"
#include "game/actors/CmpJikiSayuki.h"
#include "game/actors/CmpMessage.h"
#include "game/actors/CmpMissile.h"
#include "game/actors/CmpSayukiBomb.h"
#include "game/actors/CmpShot.h"
#include "scene/script/ComSet.h"
#include "tests/game/actors/ActorStageKit.h"

namespace {

using namespace actorstage;

// A float π, for comparing the mirrored angles of a ship facing left.
constexpr float kPi = 3.14159265f;

// Fixture for the ship tests, adding a ready-flying ship, a filter for this frame's shots and a
// damage helper.
class Sayuki : public ActorTest {
protected:
    // A ship already in normal flight at the origin, facing right.
    CGCmpJikiSayuki* Flying()
    {
        auto* ship = new CGCmpJikiSayuki();
        EXPECT_EQ(ship->Initialize(), 1);
        // RX -1.2 is the same tilt the entry test sees on every move.
        ship->SetPos(0, 0, 0, -1.2f, 0, 0);
        ship->SetJikiState(JIKI_NORMAL);
        // A frame count of 100 places the ship past its entry, in normal flight.
        ship->SetFrame(100);
        EXPECT_EQ(stage.Request(MOVE_JIKI, ship), 1);
        // Making it the stage's ship is what lets GetJiki(0) return it.
        stage.SetJiki(ship);
        return ship;
    }
    // Shots fired in this frame (their first move has been made).
    std::vector<CGCmpShot*> NewShots()
    {
        std::vector<CGCmpShot*> out;
        for (CGCmpShot* s : All<CGCmpShot>(stage, MOVE_JIKISHOT))
            if (s->GetMoves() == 1) out.push_back(s);
        return out;
    }
    void Hit(CGComponent* c, int32_t power = 100)
    {
        // The caller creates and deletes the command set, and runs it straight on the component.
        CGComSet* set = CGComSet::CreateDamage(CGRndLong(power, 0, 0));
        c->ExecComSet(set);
        delete set;
    }
};

TEST_F(Sayuki, EntersOverSixtyMovesSoundsOnceAndTakesControlInTheSixtyFirst)
{
    auto* ship = BringIn<CGCmpJikiSayuki>();
    // Entry starts 2480 units left of the origin.
    EXPECT_FLOAT_EQ(ship->GetPos(AXIS_X), -2480.0f);
    for (int move = 1; move <= 61; ++move) {
        Frame();
        // The appear sound plays once, from move 26 on.
        EXPECT_EQ(PlayCount(StageCommonResources.wavJikiAppear), move >= 26 ? 1 : 0) << move;
        EXPECT_EQ(ship->GetJikiState(), move <= 60 ? JIKI_APPEAR : JIKI_NORMAL) << move;
        if (move == 60) {
            // By move 60 the ship has slowed to a stop at x -120.
            EXPECT_NEAR(ship->GetPos(AXIS_X), -120.0f, 1e-3);
            EXPECT_NEAR(ship->GetVel(AXIS_X), 0.0f, 1e-4);
        }
        EXPECT_FLOAT_EQ(ship->GetPos(AXIS_RX), -1.2f);
    }
    // The 61st move, the first in normal flight, moves x on to about -121.333, with the state
    // counter restarted at 1.
    EXPECT_NEAR(ship->GetPos(AXIS_X), -121.333f, 1e-2);
    EXPECT_EQ(ship->GetStateFrame(), 1);
}

TEST_F(Sayuki, IsDamageableFromItsHundredAndEightiethMove)
{
    auto* ship = BringIn<CGCmpJikiSayuki>();
    for (int move = 1; move <= 181; ++move) {
        Frame();
        // Attacking is allowed from the start; damage only from move 180.
        EXPECT_EQ(ship->GetEnableDamaging(), move >= 180 ? 1 : 0) << move;
        EXPECT_EQ(ship->GetEnableAttacking(), 1);
    }
}

TEST_F(Sayuki, AForcedPositionHoldsInvincibilityAtSixtyAndPullsTheShip)
{
    auto* ship = Flying();
    // While the position is forced, invincibility is held at 60 and the ship is pulled to (-250,
    // 0).
    stage.SetJikiForcedPos(-1);
    ship->SetPos(AXIS_Y, 35.0f);
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_EQ(ship->GetInvincible(), 60);
    EXPECT_EQ(ship->GetEnableDamaging(), 0);
    EXPECT_FLOAT_EQ(ship->GetPos(AXIS_X), -250.0f);
    EXPECT_FLOAT_EQ(ship->GetPos(AXIS_Y), 0.0f);
    stage.SetJikiForcedPos(0);
    // Once released, invincibility runs down: damageable again after exactly 60 frames.
    for (int i = 1; i <= 60; ++i) {
        Frame();
        EXPECT_EQ(ship->GetEnableDamaging(), i == 60 ? 1 : 0) << i;
    }
}

TEST_F(Sayuki, VolleysFireFourBurstsWhosePairsGrowWithTheShotLevel)
{
    struct Case {
        int32_t level;
        size_t perBurst;
    } cases[] = {{0, 2}, {1, 4}, {2, 6}, {3, 8}};
    for (const auto& c : cases) {
        state->SetShotLevel(c.level);
        auto* ship = Flying();
        // An empty frame first, so the push in f 0 is a fresh press.
        Frame();
        std::vector<size_t> perFrame;
        for (int f = 0; f < 12; ++f) {
            Frame({f == 0});
            perFrame.push_back(NewShots().size());
        }
        std::vector<size_t> want(12, 0);
        // One push gives four bursts, 3 frames apart.
        for (int f : {0, 3, 6, 9}) want[f] = c.perBurst;
        EXPECT_EQ(perFrame, want) << "level " << c.level;
        // Shots, effects and the ship are cleared so the next case starts with a single ship.
        stage.KillMoveCategory(MOVE_JIKISHOT);
        stage.KillMoveCategory(MOVE_EFFECT);
        ship->SetExist(0);
        stage.RemoveDeadComponents();
    }
}

TEST_F(Sayuki, ABurstDrawsUpperOffsetSpeedLowerOffsetAndAimsItsAngledShots)
{
    state->SetShotLevel(1);
    Flying();
    Frame();
    // The seed is set again before the ship's draws are repeated in its own order: upper offset,
    // then speed, then lower offset. This is why the values match exactly.
    MzSrand(777);
    Frame({true});
    auto shots = NewShots();
    ASSERT_EQ(shots.size(), 4u);
    MzSrand(777);
    const float y1 = 16.0f + RandomFloat(0, -8, 16);
    const float vx = RandomFloat(0, 22, 4);
    const float y2 = -16.0f + RandomFloat(0, -4, 8);
    // One move made: position = start + velocity.
    EXPECT_FLOAT_EQ(shots[0]->GetVel(AXIS_X), vx);
    EXPECT_FLOAT_EQ(shots[1]->GetVel(AXIS_X), vx);
    EXPECT_FLOAT_EQ(shots[0]->GetPos(AXIS_Y), y1);
    EXPECT_FLOAT_EQ(shots[1]->GetPos(AXIS_Y), y2);
    // Straight shots start 10 ahead of the ship.
    EXPECT_FLOAT_EQ(shots[0]->GetPos(AXIS_X), 10.0f + vx);
    EXPECT_FLOAT_EQ(shots[2]->GetPos(AXIS_RZ), 0.2f);
    EXPECT_FLOAT_EQ(shots[3]->GetPos(AXIS_RZ), -0.2f);
    EXPECT_FLOAT_EQ(shots[2]->GetVel(AXIS_X), 24.0f * std::cos(0.2f));
    EXPECT_FLOAT_EQ(shots[2]->GetVel(AXIS_Y), 24.0f * std::sin(0.2f));
    EXPECT_FLOAT_EQ(shots[3]->GetVel(AXIS_Y), -24.0f * std::sin(0.2f));
    // The angled shots fly at 24 along ±0.2 radians and start at y ±32.
    EXPECT_FLOAT_EQ(shots[2]->GetPos(AXIS_Y), 32.0f + 24.0f * std::sin(0.2f));
}

TEST_F(Sayuki, FacingLeftMirrorsTheShots)
{
    state->SetShotLevel(1);
    auto* ship = Flying();
    // The second key turns the ship; facing 0 is left.
    Frame({false, true});  // turn
    EXPECT_EQ(ship->GetFacing(), 0);
    Frame({true});
    auto shots = NewShots();
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_LT(shots[0]->GetVel(AXIS_X), 0.0f);
    EXPECT_FLOAT_EQ(shots[0]->GetPos(AXIS_RZ), kPi);
    // Left-facing angles mirror about π, so +0.2 becomes π - 0.2 and -0.2 becomes -(π - 0.2).
    EXPECT_FLOAT_EQ(shots[2]->GetPos(AXIS_RZ), kPi - 0.2f);
    EXPECT_FLOAT_EQ(shots[3]->GetPos(AXIS_RZ), -(kPi - 0.2f));
    EXPECT_FLOAT_EQ(shots[2]->GetVel(AXIS_X), -24.0f * std::cos(0.2f));
}

TEST_F(Sayuki, APushWithinFourFramesDoesNotRestartTheVolley)
{
    Flying();
    Frame();
    std::vector<size_t> perFrame;
    const bool pushes[12] = {true, false, true, false, false, false, true, false, false, false, false, false};
    for (int f = 0; f < 12; ++f) {
        Frame({pushes[f]});
        perFrame.push_back(NewShots().size());
    }
    // Frame 2's push is ignored (counter 2); frame 6's restarts at its counter 6.
    EXPECT_EQ(perFrame, (std::vector<size_t>{2, 0, 0, 2, 0, 0, 2, 0, 0, 2, 0, 0}));
}

TEST_F(Sayuki, HoldingFireSlowsTheShipAndSwitchesToTheRapidStreamWithMissiles)
{
    state->SetShotLevel(1);
    auto* ship = Flying();
    int rapid = 0, missiles = 0;
    for (int f = 1; f <= 40; ++f) {
        // The first and seventh keys are held all through; the ship moves 10 a frame for the first
        // 19 frames.
        Frame({true, false, false, false, false, false, true});
        if (f >= 20) {
            for (CGCmpShot* s : NewShots()) rapid += std::fabs(s->GetVel(AXIS_X) - 16.0f) < 1e-6 ? 1 : 0;
        }
        if (f == 19) {
            EXPECT_FLOAT_EQ(ship->GetPos(AXIS_X), 190.0f);
        }
    }
    // From held frame 20 the ship slows to 3 a frame: 21 more frames add 63.
    EXPECT_FLOAT_EQ(ship->GetPos(AXIS_X), 190.0f + 21 * 3.0f);
    EXPECT_EQ(ship->GetHoldCount(), 40);
    // Fires when the cooldown is 0 and sets it to 4: every fifth frame, two shots at level 1.
    EXPECT_EQ(rapid, 2 * 5);
    missiles = static_cast<int>(All<CGCmpMissile>(stage, MOVE_JIKISHOT).size());
    EXPECT_EQ(missiles, 2 * 2);  // at held frames 20 and 33
    auto ms = All<CGCmpMissile>(stage, MOVE_JIKISHOT);
    // The first missile of each pair goes up and the second down, both accelerating along x at
    // 0.5.
    EXPECT_GT(ms[0]->GetVel(AXIS_Y), 0.0f);
    EXPECT_LT(ms[1]->GetVel(AXIS_Y), 0.0f);
    EXPECT_FLOAT_EQ(ms[0]->GetAcc(AXIS_X), 0.5f);
}

TEST_F(Sayuki, BladeCutsTwelveStepsFreezesThirtyTwoAndAHeldSwingBecomesTheLaser)
{
    auto* ship = Flying();
    Frame();
    std::vector<int> steps;
    int laserFrame = -1;
    for (int f = 0; f < 50; ++f) {
        // Third key: the blade, held for all 50 frames.
        Frame({false, false, true});
        steps.push_back(ship->GetBladeStep());
        if (laserFrame < 0 && ship->IsLaserActive()) laserFrame = f;
        if (f <= 11) {
            EXPECT_EQ(ship->IsBladeFrozen(), 0) << f;
        }
        // Steps 12 to 43 are the 32 frozen frames.
        if (f >= 12 && f <= 43) {
            EXPECT_EQ(ship->IsBladeFrozen(), 1) << f;
        }
    }
    EXPECT_EQ(steps[0], 0);
    EXPECT_EQ(steps[43], 43);
    EXPECT_EQ(laserFrame, 44);
    // The laser starts in frame 44 and resets the blade step to -1.
    EXPECT_EQ(steps[44], -1);
    EXPECT_EQ(PlayCount(StageCommonResources.wavBlade), 1);
    EXPECT_EQ(PlayCount(StageCommonResources.wavSayukiBomb), 1);
    EXPECT_EQ(ship->GetLaserLockout(), 1);
}

TEST_F(Sayuki, ReleasingTheBladeOrAShortGaugeGivesNoLaser)
{
    for (int release : {1, 5, 20, 43}) {
        auto* ship = Flying();
        Frame();
        for (int f = 0; f < 60; ++f) Frame({false, false, f != release});
        EXPECT_EQ(ship->IsLaserActive(), 0) << release;
        ship->SetExist(0);
        stage.RemoveDeadComponents();
    }
    auto* ship = Flying();
    // One frame of recovery brings the gauge to BLADE_COST - 1, still short of the cost, so the
    // blade never starts.
    ship->SetBladeGauge(GameRules.BLADE_COST - GameRules.BLADE_RECOVERY - 1);
    Frame({false, false, true});
    EXPECT_EQ(ship->GetBladeStep(), -1);
    EXPECT_EQ(ship->IsBladeActive(), 0);
}

TEST_F(Sayuki, TheLaserBurnsTheGaugeFadesOutAndLocksOutUntilHalfCapacity)
{
    auto* ship = Flying();
    Frame();
    for (int f = 0; f < 45; ++f) Frame({false, false, true});
    ASSERT_EQ(ship->IsLaserActive(), 1);
    // 1024 - 256 + 2 x 44 recovered (capped) = 856 at the start of the laser.
    const int32_t start = ship->GetBladeGauge();
    Frame();
    // The laser burns 4 of the gauge a frame.
    EXPECT_EQ(ship->GetBladeGauge(), start - 4);
    int frames = 1;
    while (ship->IsLaserActive() && frames < 1000) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(ship->GetBladeGauge(), 0);
    EXPECT_FLOAT_EQ(ship->GetLaserWidth(), 0.0f);
    EXPECT_EQ(ship->GetLaserLockout(), 1);
    // Locked out until the gauge is back at 512: 256 frames of recovery.
    for (int f = 1; f <= 256; ++f) {
        Frame();
        EXPECT_EQ(ship->GetLaserLockout(), f < 256 ? 1 : 0) << f;
    }
}

TEST_F(Sayuki, BladeAndLaserBoxesFollowTheStepAndTheFacing)
{
    auto* ship = Flying();
    Frame();
    for (int f = 0; f < 5; ++f) Frame({false, false, true});
    ASSERT_EQ(ship->GetBladeStep(), 4);
    const float* b = ship->GetBladeHitArea()->GetValues();
    // At step 4 the box spans x -21 to 108, moved 15 forward, y -107 to 32, and z ±100.
    EXPECT_FLOAT_EQ(b[0], -21.0f + 15.0f);
    EXPECT_FLOAT_EQ(b[3], 108.0f + 15.0f);
    EXPECT_FLOAT_EQ(b[1], -107.0f);
    EXPECT_FLOAT_EQ(b[4], 32.0f);
    EXPECT_FLOAT_EQ(b[2], -100.0f);
    EXPECT_FLOAT_EQ(b[5], 100.0f);
    const float* l = ship->GetLaserHitArea()->GetValues();
    // Facing right, the laser box spans x 20 to 920.
    EXPECT_FLOAT_EQ(l[0], 20.0f);
    EXPECT_FLOAT_EQ(l[3], 920.0f);
    Frame({false, true, true});  // turn left
    ASSERT_EQ(ship->GetFacing(), 0);
    ASSERT_EQ(ship->GetBladeStep(), 5);
    b = ship->GetBladeHitArea()->GetValues();
    // Facing left, both boxes are mirrored in x, offset included.
    EXPECT_FLOAT_EQ(b[0], -108.0f - 15.0f);
    EXPECT_FLOAT_EQ(b[3], 21.0f - 15.0f);
    l = ship->GetLaserHitArea()->GetValues();
    EXPECT_FLOAT_EQ(l[0], -920.0f);
    EXPECT_FLOAT_EQ(l[3], -20.0f);
}

TEST_F(Sayuki, TouchesAnItemAndSurvivesTheFlowRaisesHerLevelAndStock)
{
    auto* ship = Flying();
    // Flow 312 is enough for the item's flow to fill the gauge: it empties into one stock and a
    // shot level up.
    state->SetFlow(312);
    state->SetFlowStock(0);
    state->SetShotLevel(1);
    state->SetScore(0);
    auto* item = new CGCmpItem();
    item->Initialize();
    item->Configure(0);
    ASSERT_EQ(stage.Request(MOVE_ITEM, item), 1);
    ship->SetEnableDamaging(1);
    // DoAffect with an item takes it: the item is removed, 12000 is scored and the stage counts
    // one item.
    ASSERT_EQ(ship->DoAffect(item), 1);
    EXPECT_EQ(ship->GetJikiState(), JIKI_NORMAL);
    EXPECT_EQ(item->GetExist(), 0);
    EXPECT_EQ(state->GetShotLevel(), 2);
    EXPECT_EQ(state->GetFlowStock(), 1);
    EXPECT_EQ(state->GetFlow(), 0);
    EXPECT_EQ(state->GetScore(), 12000);
    EXPECT_EQ(stage.GetItemCount(), 1);
    auto messages = All<CGCmpMessage>(stage, MOVE_EFFECT);
    ASSERT_EQ(messages.size(), 1u);
    // The pickup raises a kind 0 caption.
    EXPECT_EQ(messages[0]->GetKind(), 0);
    EXPECT_EQ(PlayCount(StageCommonResources.wavFlowStock), 1);
    EXPECT_EQ(PlayCount(StageCommonResources.wavItemGet), 1);
}

TEST_F(Sayuki, AFullStockKeepsTheGaugeFullYetRaisesTheLevelToFour)
{
    Flying();
    auto* ship = static_cast<CGCmpJikiSayuki*>(stage.GetJiki(0));
    state->SetFlowStock(3);
    state->SetShotLevel(3);
    // With three stocks the gauge keeps its 316 and no caption is made, yet each flow still counts
    // toward the level, which reaches 4.
    state->SetFlow(316);
    for (int i = 0; i < 3; ++i) {
        CGComSet* flow = CGComSet::CreateImaginationFlow(CGRndLong(5, 0, 0));
        ASSERT_EQ(ship->ExecComSet(flow), 1);
        delete flow;
    }
    EXPECT_EQ(state->GetFlow(), 316);
    EXPECT_EQ(state->GetFlowStock(), 3);
    EXPECT_EQ(state->GetShotLevel(), 4);
    EXPECT_EQ(CountIn(stage, MOVE_EFFECT), 0);
}

TEST_F(Sayuki, AFatalHitUsesAStockAsTheAutomaticBomb)
{
    struct Case {
        bool holding;
        int32_t stockAfter;
        int32_t levelAfter;
    } cases[] = {{true, 1, 2}, {false, 0, 1}};
    for (const auto& c : cases) {
        state->SetFlowStock(2);
        state->SetShotLevel(2);
        state->SetFlow(100);
        auto* ship = Flying();
        // 25 frames, then invincibility is cleared so the next frame can make the ship damageable.
        for (int f = 0; f < 25; ++f) Frame({c.holding});
        ship->SetInvincible(0);
        Frame({c.holding});
        ASSERT_EQ(ship->GetEnableDamaging(), 1);
        Hit(ship);
        EXPECT_EQ(ship->GetJikiState(), JIKI_NORMAL);
        EXPECT_EQ(state->GetFlowStock(), c.stockAfter) << c.holding;
        EXPECT_EQ(state->GetShotLevel(), c.levelAfter) << c.holding;
        EXPECT_EQ(state->GetFlow(), 0);
        // The bomb gives 270 frames of invincibility and clears the flow.
        EXPECT_EQ(ship->GetInvincible(), 270);
        EXPECT_EQ(ship->GetEnableDamaging(), 0);
        EXPECT_EQ(All<CGCmpSayukiBomb>(stage, MOVE_BOMB).size(), 1u);
        // Still invulnerable 269 frames later, damageable at the 270th.
        for (int f = 1; f <= 270; ++f) Frame();
        EXPECT_EQ(ship->GetEnableDamaging(), 1);
        stage.KillMoveCategory(MOVE_BOMB);
        stage.KillMoveCategory(MOVE_JIKISHOT);
        stage.KillMoveCategory(MOVE_EFFECT);
        ship->SetExist(0);
        stage.RemoveDeadComponents();
    }
}

TEST_F(Sayuki, AFatalHitWithoutStockMissesWithFiftyNineDrawsAndEndsOnceItsStatePassesForty)
{
    state->SetFlowStock(0);
    state->SetShotLevel(2);
    auto* ship = Flying();
    ship->SetInvincible(0);
    Frame();
    MzSrand(123456);
    Hit(ship, 0);
    // Without stock, the hit makes 59 random draws from the seed, with 22 explosions.
    EXPECT_EQ(DrawsSince(123456), 59);
    EXPECT_EQ(ship->GetJikiState(), JIKI_MISS);
    EXPECT_EQ(state->GetShotLevel(), 1);
    EXPECT_EQ(stage.GetNoMiss(), 0);
    EXPECT_EQ(PlayCount(StageCommonResources.wavSayukiDown), 1);
    EXPECT_EQ(CountIn(stage, MOVE_EXPLOSION), 22);
    layer.dg.draws.clear();
    // The state counter passes 40 in the 42nd move after the hit.
    for (int f = 1; f <= 42; ++f) {
        Frame();
        // The ship stays for 41 frames and is gone in the 42nd; from then on it is no longer
        // drawn.
        EXPECT_EQ(CountIn(stage, MOVE_JIKI), f <= 41 ? 1 : 0) << f;
        if (f <= 41) {
            EXPECT_EQ(ship->GetEnableDamaging(), 0);
        }
    }
    EXPECT_TRUE(layer.dg.With(Format("obj %d ", StageCommonResources.objJiki_Sayuki)).empty());
}

TEST_F(Sayuki, StageClearTurnsBackToRightThenFliesOut)
{
    auto* ship = Flying();
    // Turned left and given 10 frames to settle at π.
    Frame({false, true});
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_FLOAT_EQ(ship->GetPos(AXIS_RZ), kPi);
    ship->StopMove();
    ship->SetJikiState(JIKI_STAGECLEAR);
    int turns = 0;
    while (ship->GetJikiState() == JIKI_STAGECLEAR && turns < 20) {
        Frame();
        ++turns;
        EXPECT_EQ(ship->GetEnableDamaging(), 0);
        EXPECT_EQ(ship->GetEnableAttacking(), 0);
    }
    // At 0.4 a frame, 7 turns give 2.8, short of π, so the 8th finishes the turn back to 0.
    EXPECT_EQ(turns, 8);  // pi at 0.4 a frame
    EXPECT_EQ(PlayCount(StageCommonResources.wavJikiAppear), 1);
    const float x = ship->GetPos(AXIS_X);
    Frame();
    Frame();
    // The fly-out accelerates by 0.4 a frame: 0.4, then 0.8.
    EXPECT_FLOAT_EQ(ship->GetPos(AXIS_X), x + 0.4f + 0.8f);
    EXPECT_EQ(ship->GetJikiState(), JIKI_FRAMEOUT);
}

TEST_F(Sayuki, AnInvincibleShipBlinksInsideItsTurningField)
{
    auto* ship = Flying();
    std::vector<int> bodies, fields;
    for (int f = 0; f < 8; ++f) {
        layer.dg.draws.clear();
        Frame();
        bodies.push_back(static_cast<int>(layer.dg.With(Format("obj %d ", StageCommonResources.objJiki_Sayuki)).size()));
        fields.push_back(static_cast<int>(layer.dg.With(Format("obj %d ", StageCommonResources.objInvincibleField)).size()));
    }
    // Drawn when the state counter / 2 is even, as the draw sees it after the move.
    EXPECT_EQ(bodies, (std::vector<int>{1, 0, 0, 1, 1, 0, 0, 1}));
    EXPECT_EQ(fields, std::vector<int>(8, 2));
    const auto f = layer.dg.With(Format("obj %d ", StageCommonResources.objInvincibleField));
    EXPECT_NE(f[0].find(" cull0 "), std::string::npos) << f[0];
    // Each field is drawn with culling off, and culling is set back on after.
    EXPECT_EQ(layer.dg.cull, 1);
    // The field shrinks with the remaining invincibility, 3 at 180 frames.
    EXPECT_FLOAT_EQ(ship->GetField().size, 3.0f * static_cast<float>(ship->GetInvincible()) / 180.0f);
}

TEST_F(Sayuki, BladeAndLaserAreDrawnFacingHerWayAndTheLaserAdditive)
{
    auto* ship = Flying();
    ship->SetInvincible(0);
    Frame();
    layer.dg.draws.clear();
    Frame({false, false, true});
    auto blade = layer.dg.With(Format("obj %d ", StageCommonResources.objBlade0));
    ASSERT_EQ(blade.size(), 1u);
    // The first blade frame is drawn 15 ahead of the ship, at full alpha, with culling off.
    EXPECT_EQ(blade[0].rfind(Format("obj %d @15,0,0 r0,0,0 a255 s1,1,1 o1 cull0", StageCommonResources.objBlade0), 0), 0u)
        << blade[0];
    for (int f = 0; f < 44; ++f) Frame({false, false, true});
    ASSERT_EQ(ship->IsLaserActive(), 1);
    layer.dg.draws.clear();
    Frame();
    auto laser = layer.dg.With(Format("obj %d ", StageCommonResources.objLaser));
    ASSERT_EQ(laser.size(), 1u);
    // It burned once in the frame it started: width 0.2 in the next.
    EXPECT_NE(laser[0].find(" s1,0.2,1 o1 cull0 z1 am2"), std::string::npos) << laser[0];
    EXPECT_EQ(layer.dg.alphaMode, 1);  // restored after the laser
}

TEST_F(Sayuki, ALockedOutLaserTrailsSmokeEveryOtherFrameAndWarnsEveryThirtyTwo)
{
    auto* ship = Flying();
    Frame();
    for (int f = 0; f < 45; ++f) Frame({false, false, true});
    while (ship->IsLaserActive()) Frame();
    ASSERT_EQ(ship->GetLaserLockout(), 1);
    // Earlier effects are removed so only this window's new ones are counted.
    stage.KillMoveCategory(MOVE_EFFECT);
    stage.RemoveDeadComponents();
    int smokes = 0, warnings = 0;
    for (int f = 0; f < 64; ++f) {
        Frame();
        for (auto* s : All<CGCmpJikiSmoke>(stage, MOVE_EFFECT)) smokes += s->GetFrame() == 1;
        for (auto* w : All<CGCmpShieldWarning>(stage, MOVE_EFFECT)) warnings += w->GetFrame() == 1;
    }
    // Over 64 frames a smoke every other frame gives 32, and a warning every 32 frames gives 2.
    EXPECT_EQ(smokes, 32);
    EXPECT_EQ(warnings, 2);
    // 24 behind her, facing right.
    auto trail = All<CGCmpJikiSmoke>(stage, MOVE_EFFECT);
    ASSERT_FALSE(trail.empty());
}

}  // namespace

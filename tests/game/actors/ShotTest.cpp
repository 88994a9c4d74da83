// The player's projectiles on a test scene: area bounds, muzzle flashes, the
// heavy shot's power and hits, the missile's kick (also across a pause), its
// smoke trail, and the smart missile's turn.
#include "game/actors/CmpHeavyShot.h"
#include "game/actors/CmpMissile.h"
#include "game/actors/CmpMissileSmoke.h"
#include "game/actors/CmpShot.h"
#include "game/actors/CmpSmartMissile.h"
#include "scene/kit/Cmp2DAnim.h"
#include "scene/script/ComSet.h"
#include "tests/game/actors/ActorStageKit.h"

namespace {

using namespace actorstage;

class Shots : public ActorTest {
protected:
    void Damage(CGComponent* c, int32_t power)
    {
        CGComSet* set = CGComSet::CreateDamage(CGRndLong(power, 0, 0));
        ASSERT_NE(set, nullptr);
        c->ExecComSet(set);
        delete set;
    }
};

// Each case puts a still shot at one point and runs one frame. The bounds are inclusive: a shot
// exactly on ±480 or ±280 stays, and one half a unit beyond is gone within that frame.
TEST_F(Shots, ShotLeavesJustBeyondTheAreaAndStaysOnItsEdge)
{
    // Virtual screen 800 x 480: X bounds +-480, Y bounds +-280.
    struct Case {
        float x, y;
        bool stays;
    } cases[] = {{480, 0, true},      {480.5f, 0, false}, {-480, 0, true},  {-480.5f, 0, false},
                 {0, 280, true},      {0, 280.5f, false}, {0, -280, true},  {0, -280.5f, false}};
    for (const auto& c : cases) {
        auto* shot = new CGCmpShot();
        ASSERT_EQ(shot->Initialize(), 1);
        shot->SetPos(c.x, c.y, 0);
        ASSERT_EQ(stage.Request(MOVE_JIKISHOT, shot), 1);
        Frame();
        EXPECT_EQ(CountIn(stage, MOVE_JIKISHOT), c.stays ? 1 : 0) << c.x << "," << c.y;
        // The shot's muzzle flash lands in MOVE_EFFECT, so both categories are cleared to start
        // the next case's count from zero.
        stage.KillMoveCategory(MOVE_JIKISHOT);
        stage.KillMoveCategory(MOVE_EFFECT);
    }
}

TEST_F(Shots, ShotCarriesShotPowerAndFlashesOnceAtItsFirstMove)
{
    // Set before Initialize, because the power is checked straight after it with no further step.
    GameRules.SHOT_POWER = 123;
    auto* shot = new CGCmpShot();
    ASSERT_EQ(shot->Initialize(), 1);
    EXPECT_EQ(shot->GetPower(), 123);
    EXPECT_EQ(shot->GetAlphaMode(), 2);
    // The sixth argument is the Z rotation, which the flash later copies as its own AXIS_RZ.
    shot->SetPos(10, 20, 0, 0, 0, 0.5f);
    shot->SetVel(5, 0, 0);
    ASSERT_EQ(stage.Request(MOVE_JIKISHOT, shot, MOVE_JIKI, 0, 0), 1);
    Frame();
    auto flashes = All<CGCmp2DAnim>(stage, MOVE_EFFECT);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0]->GetCurrentPattern(), StageCommonResources.sprMuzzle00);
    EXPECT_FLOAT_EQ(flashes[0]->GetPos(AXIS_X), 10.0f);  // where the shot was when it fired
    EXPECT_FLOAT_EQ(flashes[0]->GetPos(AXIS_RZ), 0.5f);
    EXPECT_EQ(flashes[0]->GetAlphaMode(), 2);
    // Five more frames still leave a single flash, so the flash comes only from the shot's first
    // move.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(All<CGCmp2DAnim>(stage, MOVE_EFFECT).size(), 1u);
    // Six moves of 5 from X 10 give 40, so the shot moves in its first frame too, after the flash
    // has taken X 10.
    EXPECT_FLOAT_EQ(shot->GetPos(AXIS_X), 40.0f);
}

TEST_F(Shots, HitomiShotsHaveNoMuzzleFlashButHerHeavyShotWould)
{
    // Character 3 is HITOMI in the rules' word table checked in GameRulesTest.
    state->SetCharacter(3);
    auto* shot = new CGCmpShot();
    shot->Initialize();
    auto* heavy = new CGCmpHeavyShot();
    heavy->Initialize();
    ASSERT_EQ(stage.Request(MOVE_JIKISHOT, shot), 1);
    Frame();
    EXPECT_EQ(CountIn(stage, MOVE_EFFECT), 0);
    // Requested after the plain shot's frame, so the one effect counted next can only come from
    // the heavy shot.
    ASSERT_EQ(stage.Request(MOVE_JIKISHOT, heavy), 1);
    Frame();
    EXPECT_EQ(CountIn(stage, MOVE_EFFECT), 1);
}

TEST_F(Shots, ShotPictureCyclesWithItsDrawsWithoutTheZBuffer)
{
    auto* shot = new CGCmpShot();
    shot->Initialize();
    ASSERT_EQ(stage.Request(MOVE_JIKISHOT, shot), 1);
    std::vector<int> objects;
    for (int f = 0; f < 7; ++f) {
        // The draw log is cleared before each frame, so the "obj " lookup sees only this frame's
        // draws, and exactly one is expected.
        layer.dg.draws.clear();
        Frame();
        auto d = layer.dg.With("obj ");
        ASSERT_EQ(d.size(), 1u);
        // " z0 " in a draw record marks a draw made without the Z buffer.
        EXPECT_NE(d[0].find(" z0 "), std::string::npos) << d[0];
        // The record begins with "obj ", so the number from the fifth character on is the object,
        // taken relative to objShot to give the picture index.
        objects.push_back(std::stoi(d[0].substr(4)) - StageCommonResources.objShot);
    }
    // The picture advances every second frame and wraps after three: the index is (frame / 2) mod
    // 3, so frame 6 shows 0 again.
    EXPECT_EQ(objects, (std::vector<int>{0, 0, 1, 1, 2, 2, 0}));
    EXPECT_EQ(shot->GetFrame(), 7);
}

TEST_F(Shots, HeavyShotPowerGrowsAsTheShotLevelFalls)
{
    // Power halves with each level from 2400 and stops at 300, so levels 3 and 4 both give 300.
    const int32_t expected[] = {2400, 1200, 600, 300, 300};
    for (int32_t level = 0; level < 5; ++level) {
        CGCmpHeavyShot heavy;
        ASSERT_EQ(heavy.Initialize(), 1);
        heavy.ApplyShotLevel(level);
        EXPECT_EQ(heavy.GetPower(), expected[level]) << level;
    }
}

TEST_F(Shots, HeavyShotEndsAtItsSecondHitWhateverTheDamageAndAPlainShotAtItsFirst)
{
    CGCmpHeavyShot heavy;
    heavy.Initialize();
    // The first hit leaves the heavy shot alive whatever the power, even 99999, and its shield
    // drops to 1. The second hit ends it even at power 0 and marks it exploded.
    Damage(&heavy, 99999);
    EXPECT_EQ(heavy.GetExist(), 1);
    EXPECT_EQ(heavy.GetShield(), 1);
    Damage(&heavy, 0);
    EXPECT_EQ(heavy.GetExist(), 0);
    EXPECT_EQ(heavy.GetExploded(), 1);

    CGCmpShot shot;
    shot.Initialize();
    // A plain shot is gone after a single hit of power 1.
    Damage(&shot, 1);
    EXPECT_EQ(shot.GetExist(), 0);
}

TEST_F(Shots, MissileKicksOnceAtItsTwentySixthMoveEvenAcrossAPause)
{
    // The same run goes twice; the second pass adds 30 paused frames before move 11. GetMoves
    // counts only real moves, so the kick still comes at the 26th.
    for (bool pause : {false, true}) {
        auto* standing = new CGCmpMissile();
        ASSERT_EQ(standing->Initialize(), 1);
        EXPECT_EQ(standing->GetPower(), GameRules.MISSILE_POWER);
        ASSERT_EQ(stage.Request(MOVE_JIKISHOT, standing), 1);
        auto* forward = new CGCmpMissile();
        forward->Initialize();
        // A tiny forward velocity picks the kick's direction. The standing missile is kicked back
        // to -12, while the forward one gains 12 on top of its 0.001.
        forward->SetVel(AXIS_X, 0.001f);
        ASSERT_EQ(stage.Request(MOVE_JIKISHOT, forward), 1);
        for (int move = 1; move <= 30; ++move) {
            if (pause && move == 11) {
                // Paused for 30 frames: drawn, not moved.
                stage.SetPause(1);
                for (int f = 0; f < 30; ++f) Frame();
                stage.SetPause(0);
            }
            Frame();
            EXPECT_EQ(standing->GetMoves(), move);
            EXPECT_FLOAT_EQ(standing->GetVel(AXIS_X), move <= 25 ? 0.0f : -12.0f) << move << " pause " << pause;
            EXPECT_FLOAT_EQ(forward->GetVel(AXIS_X), move <= 25 ? 0.001f : 12.001f) << move;
            // Each move adds smoke to MOVE_EFFECT, so the effects are cleared every frame to keep
            // that category from growing.
            stage.KillMoveCategory(MOVE_EFFECT);
        }
        stage.KillMoveCategory(MOVE_JIKISHOT);
        // Removes the missiles killed in the first pass before the paused pass reuses the same
        // stage.
        stage.RemoveDeadComponents();
    }
}

TEST_F(Shots, MissileTrailsASmokeBehindItEveryMove)
{
    auto* m = new CGCmpMissile();
    m->Initialize();
    m->SetPos(100, 10, 0);
    // Starting from rest with an acceleration of -0.5, the missile ends its first frame at X 99.5,
    // which the smoke's position is built from.
    m->SetAcc(AXIS_X, -0.5f);
    ASSERT_EQ(stage.Request(MOVE_JIKISHOT, m, MOVE_JIKI, 0, 0), 1);
    Frame();
    auto smokes = All<CGCmpMissileSmoke>(stage, MOVE_EFFECT);
    ASSERT_EQ(smokes.size(), 1u);
    // Integrated first (X 99.5), the smoke placed 24 beyond and moved once at 0.5 back.
    EXPECT_FLOAT_EQ(smokes[0]->GetPos(AXIS_X), 99.5f + 24.0f - 0.5f);
    // With the acceleration turned round, the new smoke is expected at the missile's X minus 24
    // minus 0.5, the low-X side this time.
    m->SetAcc(AXIS_X, 0.5f);
    Frame();
    smokes = All<CGCmpMissileSmoke>(stage, MOVE_EFFECT);
    ASSERT_EQ(smokes.size(), 2u);
    EXPECT_NEAR(smokes[1]->GetPos(AXIS_X), m->GetPos(AXIS_X) - 24.0f - 0.5f, 1e-4);
}

TEST_F(Shots, MissilesUseTheirOwnBounds)
{
    struct Case {
        float x, y;
        bool stays;
    } cases[] = {{480, 0, true}, {481, 0, false}, {0, 280, true}, {0, -281, false}};
    for (const auto& c : cases) {
        auto* m = new CGCmpMissile();
        m->Initialize();
        m->SetPos(c.x, c.y, 0);
        ASSERT_EQ(stage.Request(MOVE_JIKISHOT, m), 1);
        Frame();
        EXPECT_EQ(CountIn(stage, MOVE_JIKISHOT), c.stays ? 1 : 0) << c.x << "," << c.y;
        stage.KillMoveCategory(MOVE_JIKISHOT);
        stage.KillMoveCategory(MOVE_EFFECT);
    }
}

TEST_F(Shots, SmartMissileSpeedsUpAndStraightensTowardTheNearerHorizontal)
{
    const float pi = 3.14159265f;
    struct Case {
        float rz;
        float turn;
    } cases[] = {{pi / 2, +0.01f}, {-pi / 2, +0.01f}, {0.3f, -0.01f}, {pi - 0.3f, +0.01f}};
    for (const auto& c : cases) {
        auto* m = new CGCmpSmartMissile();
        m->Initialize();
        // In polar coordinates the Y velocity carries the heading, so it is set to the same angle
        // as the Z rotation. Both must show the same turn after one frame.
        m->SetCoordType(COORD_XYPOLAR_RZ);
        m->SetPos(AXIS_RZ, c.rz);
        m->SetVel(AXIS_Y, c.rz);
        ASSERT_EQ(stage.Request(MOVE_JIKISHOT, m), 1);
        Frame();
        // After its first frame the missile's speed along its heading is 0.6.
        EXPECT_FLOAT_EQ(m->GetVel(AXIS_X), 0.6f);
        EXPECT_NEAR(m->GetVel(AXIS_Y), c.rz + c.turn, 1e-6) << c.rz;
        EXPECT_NEAR(m->GetPos(AXIS_RZ), c.rz + c.turn, 1e-6) << c.rz;
        stage.KillMoveCategory(MOVE_JIKISHOT);
        stage.KillMoveCategory(MOVE_EFFECT);
    }
}

}  // namespace

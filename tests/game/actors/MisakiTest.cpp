// Misaki on a test scene with scripted keys, frame by frame: her size, speed
// and weapon families by shot level, the manual bomb, shield recovery, items
// and the order of her random draws.
#include "game/actors/CmpHeavyShot.h"
#include "game/actors/CmpJikiMisaki.h"
#include "game/actors/CmpMessage.h"
#include "game/actors/CmpMisakiBomb.h"
#include "game/actors/CmpShot.h"
#include "game/actors/CmpSmartMissile.h"
#include "scene/core/HitAreaModel.h"
#include "scene/script/ComSet.h"
#include "tests/game/actors/ActorStageKit.h"

#include <cmath>
#include <memory>

namespace {

using namespace actorstage;

class Misaki : public ActorTest {
protected:
    // Entry takes 61 frames before the ship reaches JIKI_NORMAL.
    CGCmpJikiMisaki* Normal(int32_t level)
    {
        state->SetCharacter(CHARACTER_MISAKI);
        state->SetShotLevel(level);
        auto* ship = BringIn<CGCmpJikiMisaki>();
        for (int f = 0; f < 61; ++f) Frame();
        EXPECT_EQ(ship->GetJikiState(), JIKI_NORMAL);
        return ship;
    }
    static int Item(CGCmpJiki* ship)
    {
        // Sends the ship the flow set with a value of 10, as an item pickup does, and returns what
        // ExecComSet reports.
        std::unique_ptr<CGComSet> set(CGComSet::CreateImaginationFlow(CGRndLong(10, 0, 0)));
        return ship->ExecComSet(set.get());
    }
    // Counts the shots of type T that have moved exactly once, which are the ones fired in the
    // last frame.
    template <class T>
    size_t Fresh()
    {
        size_t n = 0;
        for (CGCmpScript* s : All<CGCmpScript>(stage, MOVE_JIKISHOT))
            if (dynamic_cast<T*>(s) && s->GetMoveCount() == 1) ++n;
        return n;
    }
};

TEST_F(Misaki, SizeSpeedAndFamiliesFollowTheShotLevel)
{
    // By level: ratio (level + 1) / 4, speed 9 - 2 x level, shield 2500 x (level + 1), plus the
    // count of each weapon fired in one shot frame.
    struct Row {
        int32_t level;
        float ratio, speed;
        int32_t shield;
        size_t heavy, shots, missiles;
    } table[] = {
        {0, 0.25f, 9, 2500, 1, 0, 0},
        {1, 0.5f, 7, 5000, 1, 2, 0},
        {2, 0.75f, 5, 7500, 1, 2, 4},
        {3, 1.0f, 3, 10000, 1, 4, 4},
    };
    for (const Row& row : table) {
        // Clears the last row's ship and shots, so each level starts fresh and Fresh counts only
        // its own.
        stage.KillMoveCategory(MOVE_JIKISHOT);
        stage.KillMoveCategory(MOVE_JIKI);
        stage.RemoveDeadComponents();
        auto* ship = Normal(row.level);
        EXPECT_EQ(ship->GetShield(), row.shield) << row.level;
        const float x0 = ship->GetPos(AXIS_X);
        Keys k;
        k.right = true;
        k.shot = true;
        Frame(k);
        // One frame with right held moves her by exactly the level's speed.
        EXPECT_FLOAT_EQ(ship->GetPos(AXIS_X), x0 + row.speed) << row.level;
        CGHitAreaModel* box = ship->GetHitAreaModel(0);
        ASSERT_NE(box, nullptr);
        // The hit box scales with the ratio: at level 0, -60 x 0.25 = -15 and 25 x 0.25 = 6.25.
        EXPECT_FLOAT_EQ(box->GetValue(0), -60.0f * row.ratio) << row.level;
        EXPECT_FLOAT_EQ(box->GetValue(4), 25.0f * row.ratio) << row.level;
        EXPECT_EQ(Fresh<CGCmpHeavyShot>(), row.heavy) << row.level;
        EXPECT_EQ(Fresh<CGCmpShot>(), row.shots) << row.level;
        EXPECT_EQ(Fresh<CGCmpSmartMissile>(), row.missiles) << row.level;
        // Her body drawn at the ratio (in a frame the invincible blink shows it).
        layer.dg.draws.clear();
        // Damaging is turned on so DrawBody emits the body regardless of the blink.
        ship->SetEnableDamaging(1);
        ship->DrawBody();
        ASSERT_EQ(layer.dg.With("obj ").size(), 1u);
        // The ratio is printed with %g, so 0.25 shows as " o0.25 ".
        EXPECT_NE(layer.dg.With("obj ")[0].find(Format(" o%g ", row.ratio)), std::string::npos) << layer.dg.With("obj ")[0];
    }
}

TEST_F(Misaki, HeavyShotsEverySeventhFrameAlternateSidesAndTurnWithHer)
{
    auto* ship = Normal(0);
    Keys shot;
    shot.shot = true;
    std::vector<int> fired;
    std::vector<float> dy;
    for (int f = 0; f < 15; ++f) {
        Frame(shot);
        for (CGCmpHeavyShot* h : All<CGCmpHeavyShot>(stage, MOVE_JIKISHOT))
            if (h->GetMoveCount() == 1) {
                fired.push_back(f);
                dy.push_back(h->GetPos(AXIS_Y) - ship->GetPos(AXIS_Y));
                EXPECT_FLOAT_EQ(h->GetVel(AXIS_X), 16.0f);
            }
    }
    // Fired on frames 0, 7 and 14: every seventh frame from the first.
    EXPECT_EQ(fired, (std::vector<int>{0, 7, 14}));
    ASSERT_EQ(dy.size(), 3u);
    // The sides alternate: 4 above her, then 4 below.
    EXPECT_FLOAT_EQ(dy[0], 4.0f);
    EXPECT_FLOAT_EQ(dy[1], -4.0f);

    // Facing left the heavy shots fly to -X; her laser shots then go to +X.
    state->SetShotLevel(3);
    Keys turn;
    turn.turn = true;
    Frame(turn);
    EXPECT_EQ(ship->GetFacing(), 0);
    // Clears the shots fired before the turn, so only those after it are checked.
    stage.KillMoveCategory(MOVE_JIKISHOT);
    for (int f = 0; f < 12; ++f) Frame(shot);
    bool heavy = false, backward = false;
    for (CGCmpScript* s : All<CGCmpScript>(stage, MOVE_JIKISHOT)) {
        if (dynamic_cast<CGCmpHeavyShot*>(s)) {
            heavy = true;
            EXPECT_LT(s->GetVel(AXIS_X), 0.0f);
        }
        // Lasers fire backward, so when she faces left they end up more than 5 ahead of her in +X.
        if (dynamic_cast<CGCmpShot*>(s) && s->GetPos(AXIS_X) > ship->GetPos(AXIS_X) + 5) backward = true;
    }
    EXPECT_TRUE(heavy);
    EXPECT_TRUE(backward);
}

TEST_F(Misaki, ValcanAnglesAreDrawnFirstThenSecond)
{
    auto* ship = Normal(1);
    Keys shot;
    shot.shot = true;
    PollKeys(shot);
    // The seed is drawn twice and then reset, so the move draws the same two values: a1 for the
    // first valcan, then a2 for the second.
    MzSrand(99);
    const int d1 = MzRand(), d2 = MzRand();
    MzSrand(99);
    ASSERT_EQ(stage.Move(16), 1);
    // An angle lies in -0.07 to 0.13.
    const float a1 = -0.1f + 0.2f * static_cast<float>(d1) / 32767.0f + 0.03f;
    const float a2 = -0.1f + 0.2f * static_cast<float>(d2) / 32767.0f + 0.03f;
    std::vector<CGCmpShot*> shots = All<CGCmpShot>(stage, MOVE_JIKISHOT);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_FLOAT_EQ(shots[0]->GetVel(AXIS_Y), 24.0f * std::sin(a1));
    // The second valcan mirrors the first in y and in its turn.
    EXPECT_FLOAT_EQ(shots[1]->GetVel(AXIS_Y), -24.0f * std::sin(a2));
    EXPECT_FLOAT_EQ(shots[0]->GetPos(AXIS_RZ), a1);
    EXPECT_FLOAT_EQ(shots[1]->GetPos(AXIS_RZ), -a2);
    (void)ship;
}

TEST_F(Misaki, LaserPairsDrawAfterTheValcansFirstThenSecondAndFireBackwards)
{
    auto* ship = Normal(3);
    Keys shot;
    shot.shot = true;
    PollKeys(shot);
    // The frame's draws: a1, a2 of the valcans, then b1, b2 of the first
    // laser pair (n = 0: no sweep yet).
    MzSrand(7);
    float u[4];
    // At level 3 the move makes four draws: two for the valcans, then two for the lasers.
    for (float& v : u) v = static_cast<float>(MzRand()) / 32767.0f;
    MzSrand(7);
    ASSERT_EQ(stage.Move(16), 1);
    const float b1 = -0.1f + 0.2f * u[2] + 0.03f, b2 = -0.1f + 0.2f * u[3] + 0.03f;
    const float pi = 3.14159265f;
    std::vector<CGCmpShot*> shots = All<CGCmpShot>(stage, MOVE_JIKISHOT);
    ASSERT_EQ(shots.size(), 4u);
    CGCmpShot *l1 = shots[2], *l2 = shots[3];
    // The laser flies to -X, so its heading is pi - b rather than b.
    EXPECT_FLOAT_EQ(l1->GetVel(AXIS_X), -24.0f * std::cos(b1));
    EXPECT_FLOAT_EQ(l1->GetVel(AXIS_Y), 24.0f * std::sin(b1));
    EXPECT_FLOAT_EQ(l2->GetVel(AXIS_X), -24.0f * std::cos(b2));
    EXPECT_FLOAT_EQ(l2->GetVel(AXIS_Y), -24.0f * std::sin(b2));
    EXPECT_NEAR(l1->GetPos(AXIS_RZ), pi - b1, 1e-6);
    EXPECT_NEAR(l2->GetPos(AXIS_RZ), -(pi - b2), 1e-6);
    // From 10 behind her, 16 above and below (full size at level 3), moved once.
    EXPECT_FLOAT_EQ(l1->GetPos(AXIS_X) - l1->GetVel(AXIS_X), ship->GetPos(AXIS_X) - 10.0f);
    EXPECT_FLOAT_EQ(l1->GetPos(AXIS_Y) - l1->GetVel(AXIS_Y), ship->GetPos(AXIS_Y) + 16.0f);
    EXPECT_FLOAT_EQ(l2->GetPos(AXIS_Y) - l2->GetVel(AXIS_Y), ship->GetPos(AXIS_Y) - 16.0f);

    // Every fourth frame a pair, turned pi / 32 further from straight back.
    std::vector<float> upper;
    // Over frames 1 to 63, pairs come on frames 4, 8 and so on up to 60: 15 pairs.
    for (int f = 1; f < 4 * 16; ++f) {
        Frame(shot);
        // Keeps only the new shots that fly backward and start above her, one per upper laser.
        for (CGCmpShot* s : All<CGCmpShot>(stage, MOVE_JIKISHOT))
            if (s->GetMoves() == 1 && s->GetVel(AXIS_X) < 0.0f && s->GetPos(AXIS_Y) - s->GetVel(AXIS_Y) > ship->GetPos(AXIS_Y))
                upper.push_back(std::atan2(s->GetVel(AXIS_Y), -s->GetVel(AXIS_X)));
    }
    ASSERT_EQ(upper.size(), 15u);
    for (size_t n = 1; n <= upper.size(); ++n) {
        // The nth pair turns n x pi / 32, plus the -0.07 to 0.13 jitter; the 1e-5 allows for float
        // rounding.
        const float sweep = pi * static_cast<float>(n) / 32.0f;
        EXPECT_GE(upper[n - 1], sweep - 0.07f - 1e-5f) << n;
        EXPECT_LE(upper[n - 1], sweep + 0.13f + 1e-5f) << n;
    }
}

TEST_F(Misaki, ABombCostsALevelAndRefillsTheShieldButNotAtLevelZero)
{
    // At level 0 the bomb key does nothing.
    auto* ship = Normal(0);
    Keys bomb;
    bomb.blade = true;
    Frame(bomb);
    EXPECT_EQ(state->GetShotLevel(), 0);
    EXPECT_EQ(CountIn(stage, MOVE_BOMB), 0);

    stage.KillMoveCategory(MOVE_JIKI);
    stage.RemoveDeadComponents();
    // From level 2 the bomb drops her to 1. The shield refills to level 1's capacity, 5000, and
    // the flow empties.
    ship = Normal(2);
    ship->SetShield(100);
    state->SetFlow(200);
    Frame(bomb);
    EXPECT_EQ(state->GetShotLevel(), 1);
    EXPECT_EQ(ship->GetShield(), 5000);
    EXPECT_EQ(state->GetFlow(), 0);
    EXPECT_EQ(ship->GetInvincible(), 270) << "set in this frame's move, after the count-down";
    EXPECT_EQ(ship->GetEnableDamaging(), 0);
    EXPECT_EQ(All<CGCmpMisakiBomb>(stage, MOVE_BOMB).size(), 1u);
    EXPECT_EQ(PlayCount(StageCommonResources.wavMisakiBomb), 1);
}

TEST_F(Misaki, ShieldComesBackSevenEverySecondIdleFrame)
{
    auto* ship = Normal(3);
    ship->SetShield(1000);
    Keys shot, bomb;
    shot.shot = true;
    bomb.blade = true;
    // Frame: keys, shield after it.
    struct Row {
        Keys keys;
        int32_t shield;
    } rows[] = {
        {shot, 1000}, {shot, 1000}, {shot, 1000},
        {{}, 1000},  // the release frame: the timer counts down
        {{}, 1007},  // one frame later the first step
        {{}, 1007}, {{}, 1014}, {{}, 1014}, {shot, 1014}, {{}, 1014}, {{}, 1021},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Frame(rows[i].keys);
        EXPECT_EQ(ship->GetShield(), rows[i].shield) << i;
    }
    // Holding button 2 (after its push) keeps the shield where it is.
    state->SetShotLevel(0);
    ship->SetShield(2000);
    for (int f = 0; f < 5; ++f) Frame(bomb);
    EXPECT_EQ(ship->GetShield(), 2000);
    // While the bomb key is held, the timer stays at 1 and no step is taken.
    EXPECT_EQ(ship->GetRecoveryTimer(), 1);
    // Capped at the level's capacity (2500 at level 0).
    ship->SetShield(2499);
    // 2499 + 7 would pass the cap, so the shield stops at 2500.
    for (int f = 0; f < 4; ++f) Frame();
    EXPECT_EQ(ship->GetShield(), 2500);
}

TEST_F(Misaki, ItemsFillTheFlowAndAFullGaugeRaisesTheLevel)
{
    auto* ship = Normal(1);
    state->SetFlow(100);
    EXPECT_EQ(Item(ship), 1);
    // Each item adds 3 to the flow.
    EXPECT_EQ(state->GetFlow(), 103);
    // 314 + 3 reaches the 316 that fills the gauge. That raises the level to 2, refills the shield
    // to 7500, empties the flow, adds 10000 to the score and shows a kind 1 message.
    state->SetFlow(314);
    ship->SetShield(10);
    const int64_t score = state->GetScore();
    EXPECT_EQ(Item(ship), 1);
    EXPECT_EQ(state->GetShotLevel(), 2);
    EXPECT_EQ(ship->GetShield(), 7500);
    EXPECT_EQ(state->GetFlow(), 0);
    EXPECT_EQ(state->GetScore(), score + 10000);
    auto messages = All<CGCmpMessage>(stage, MOVE_EFFECT);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->GetKind(), 1);
    // At level 3 only the pickup sound.
    state->SetShotLevel(3);
    state->SetFlow(50);
    const int before = PlayCount(StageCommonResources.wavItemGet);
    Item(ship);
    EXPECT_EQ(state->GetFlow(), 50);
    EXPECT_EQ(PlayCount(StageCommonResources.wavItemGet), before + 1);
}

TEST_F(Misaki, AMissLeavesShotLevelTwoForTheNextShip)
{
    auto* ship = Normal(0);
    // Invincibility is cleared so the damage lands.
    ship->SetInvincible(0);
    Frame();
    std::unique_ptr<CGComSet> hit(CGComSet::CreateByCode(ComSet_Damage));
    // 3000 damage is more than level 0's 2500 shield, so she goes down.
    hit->SetLong(0, 3000);
    ship->ExecComSet(hit.get());
    EXPECT_EQ(ship->GetJikiState(), JIKI_MISS);
    // The state's frame count passes 40 in its 42nd move.
    int moves = 0;
    // Frames run until the ship leaves MOVE_JIKI, with 60 as a bound.
    for (; moves < 60 && CountIn(stage, MOVE_JIKI) > 0; ++moves) Frame();
    EXPECT_EQ(moves, 42);
    // The ship is gone, so the stage is told there is no ship.
    stage.SetJiki(nullptr);
    // After the miss the run state holds shot level 2 for the next ship.
    EXPECT_EQ(state->GetShotLevel(), 2);
    EXPECT_EQ(PlayCount(StageCommonResources.wavMisakiDown), 1);
}

}  // namespace

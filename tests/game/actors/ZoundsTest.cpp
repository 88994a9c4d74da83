// Zounds and its options on a test scene with scripted keys, frame by frame:
// flight, damage and the game-over fall, the flow gauge and the options it
// adds, the three formations, thrown mines, and the options' own movers.
#include "base/Utils.h"
#include "game/actors/CmpExp.h"
#include "game/actors/CmpExplode.h"
#include "game/actors/CmpJikiSmoke.h"
#include "game/actors/CmpJikiZounds.h"
#include "game/actors/CmpMessage.h"
#include "game/actors/CmpOption.h"
#include "game/actors/CmpOptionMine.h"
#include "game/actors/CmpOptionPulse.h"
#include "game/actors/CmpShieldWarning.h"
#include "game/actors/CmpShot.h"
#include "game/actors/MovOption.h"
#include "scene/script/ComSet.h"
#include "tests/game/actors/ActorStageKit.h"

#include <cmath>
#include <memory>

namespace {

using namespace actorstage;

constexpr float kPi = 3.14159265f;

class Zounds : public ActorTest {
protected:
    // The ship as the scene brings it in (Rx 0.4, four options), flown to
    // state 1.
    CGCmpJikiZounds* Normal()
    {
        // The character is set before BringIn so the scene brings in Zounds. Rx 0.4 is the ship's
        // bank at rest, which the flight test banks away from.
        state->SetCharacter(CHARACTER_ZOUNDS);
        auto* ship = BringIn<CGCmpJikiZounds>(0.4f);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(ship->AddOption(), 1);
        for (int f = 0; f < 61; ++f) Frame();
        EXPECT_EQ(ship->GetJikiState(), JIKI_NORMAL);
        return ship;
    }
    // Builds a damage command by its code with the power in slot 0 and returns what the ship's
    // ExecComSet returns. The unique_ptr frees the set afterwards.
    static int Hit(CGCmpJiki* ship, int32_t power)
    {
        std::unique_ptr<CGComSet> set(CGComSet::CreateByCode(ComSet_Damage));
        set->SetLong(0, power);
        return ship->ExecComSet(set.get());
    }
    static int Item(CGCmpJiki* ship)
    {
        // An imagination-flow item with 10 as its value. In the heal test one item raises the
        // shield by 350.
        std::unique_ptr<CGComSet> set(CGComSet::CreateImaginationFlow(CGRndLong(10, 0, 0)));
        return ship->ExecComSet(set.get());
    }
    // Both calls are needed: the ship's entry leaves it invincible, and damage must also be
    // enabled.
    static void Damageable(CGCmpJiki* ship)
    {
        ship->SetInvincible(0);
        ship->SetEnableDamaging(1);
    }
};

TEST_F(Zounds, FliesEightAFrameBanksTowardItsRestAndStaysOnScreen)
{
    auto* ship = Normal();
    const float x0 = ship->GetPos(AXIS_X);
    Keys right;
    right.right = true;
    for (int f = 1; f <= 3; ++f) {
        Frame(right);
        // The ship moves 8 units per frame while right is held.
        EXPECT_FLOAT_EQ(ship->GetPos(AXIS_X), x0 + 8.0f * f);
    }
    for (int f = 0; f < 100; ++f) Frame(right);
    EXPECT_EQ(ship->GetPos(AXIS_X), 400.0f) << "half of the virtual width";
    Keys up;
    up.up = true;
    Frame(up);
    EXPECT_FLOAT_EQ(ship->GetPos(AXIS_RX), 0.3f) << "up banks 0.1 a frame from 0.4";
    // Released, Rx returns toward 0.4 by 0.08 a frame, from 0.3 to 0.38, and then holds there.
    Frame();
    EXPECT_FLOAT_EQ(ship->GetPos(AXIS_RX), 0.38f);
    Frame();
    EXPECT_FLOAT_EQ(ship->GetPos(AXIS_RX), 0.38f) << "within 0.08 of its rest: stays";
}

TEST_F(Zounds, DamageIsDoubledAndAProductBelowOneLeavesTheShield)
{
    auto* ship = Normal();
    Damageable(ship);
    // At the default ratio of 2.0, a hit of 100 costs 200 of the 10000 shield and sets the hit
    // flag.
    EXPECT_EQ(Hit(ship, 100), 1);
    EXPECT_EQ(ship->GetShield(), 10000 - 200);
    EXPECT_EQ(ship->GetHitFlag(), 1);
    // 100 × 0.005 is 0.5, which truncates to 0, so the shield stays at 9800.
    GameRules.ZOUNDS_DAMAGE_RATIO = 0.005f;
    EXPECT_EQ(Hit(ship, 100), 1);
    EXPECT_EQ(ship->GetShield(), 9800) << "0.5 truncates to 0";
    // With damage disabled, even a ratio of 2.0 takes nothing off the shield.
    ship->SetEnableDamaging(0);
    GameRules.ZOUNDS_DAMAGE_RATIO = 2.0f;
    Hit(ship, 100);
    EXPECT_EQ(ship->GetShield(), 9800) << "not while invincible";
}

TEST_F(Zounds, ShieldGoneTheOptionsGoNothingFillsAndTheShipFallsOut)
{
    auto* ship = Normal();
    Damageable(ship);
    ship->SetPos(AXIS_Y, 0.0f);
    // The flow is set before the fatal hit, so the fall can show that pushes leave 300 untouched.
    state->SetFlow(300);
    // 6000 × 2 = 12000 exceeds the 10000 shield. The shield stops at 0, the game is over and every
    // option is removed.
    Hit(ship, 6000);
    EXPECT_EQ(ship->GetShield(), 0);
    EXPECT_EQ(ship->IsGameOver(), 1);
    EXPECT_EQ(ship->GetOptionCount(), 0);
    Hit(ship, 100);
    EXPECT_EQ(ship->GetShield(), 0);
    EXPECT_EQ(Item(ship), 1);
    EXPECT_EQ(ship->GetShield(), 0) << "items stop too";

    // The fall: pushes of 0, 1 and 2 fill nothing, add nothing, throw nothing.
    const int64_t score = state->GetScore();
    Keys all;
    all.shot = all.turn = all.blade = true;
    int fall = 0;
    std::vector<int> explosions;
    // The scene deletes the ship in the frame it ends itself.
    for (; fall < 200 && CountIn(stage, MOVE_JIKI) > 0; ++fall) {
        const int before = PlayCount(StageCommonResources.wavZoundsDown);
        Frame(fall % 2 == 0 ? all : Keys{});
        // A rise in the wavZoundsDown play count marks this fall frame as one with an explosion.
        if (PlayCount(StageCommonResources.wavZoundsDown) > before) explosions.push_back(fall);
        EXPECT_EQ(state->GetFlow(), 300) << fall;
        if (CountIn(stage, MOVE_JIKI) > 0) {
            // The ship pointer is read only while the ship is still in MOVE_JIKI, since the scene
            // deletes it in its last frame.
            EXPECT_EQ(ship->GetOptionCount(), 0) << fall;
        }
    }
    // Clears the stage's link to the ship, which the scene has already deleted.
    stage.SetJiki(nullptr);
    EXPECT_EQ(state->GetScore(), score);
    EXPECT_TRUE(All<CGCmpOptionMine>(stage, MOVE_JIKISHOT).empty());
    EXPECT_TRUE(All<CGCmpShot>(stage, MOVE_JIKISHOT).empty()) << "the gun stops";
    // Y velocity 3 - 0.2 (n + 1) to n = 44 (Y -72), then -6 - 0.01 (n - 44):
    // below -300 in move 81, the 82nd of the fall.
    EXPECT_EQ(fall, 82);
    // The fall explodes every 10 frames from frame 0, nine times up to frame 80.
    EXPECT_EQ(explosions, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80}));
}

TEST_F(Zounds, WithFourOptionsTheFlowStaysAndItemsHeal)
{
    auto* ship = Normal();
    state->SetFlow(100);
    ship->SetShield(5000);
    // One item heals 350, from 5000 to 5350.
    EXPECT_EQ(Item(ship), 1);
    EXPECT_EQ(ship->GetShield(), 5350);
    Keys push;
    push.shot = true;
    // With four options a shot push adds no flow.
    Frame(push);
    EXPECT_EQ(state->GetFlow(), 100);
    ship->SetShield(9900);
    Item(ship);
    // An item at 9900 stops at the 10000 cap instead of reaching 10250.
    EXPECT_EQ(ship->GetShield(), 10000) << "capped";
}

TEST_F(Zounds, PushesFillTheFlowAndAFullGaugeAddsAnOption)
{
    auto* ship = Normal();
    // With one option removed, pushes fill the flow again.
    ship->RemoveOption();
    state->SetFlow(0);
    Keys shot, both;
    shot.shot = true;
    both.shot = both.turn = true;
    Frame(shot);
    // One push adds 8 to the flow.
    EXPECT_EQ(state->GetFlow(), 8);
    Frame();
    // The released frame before this one makes both buttons fresh presses. Two pushes add 16,
    // taking the flow from 8 to 24.
    Frame(both);
    EXPECT_EQ(state->GetFlow(), 24) << "two pushes in one frame count twice";
    // Holding turn together with shot left the formation at ZOUNDS_OPTION_SIDE.
    EXPECT_EQ(ship->GetOptionType(), ZOUNDS_OPTION_SIDE);
    Frame();
    state->SetFlow(300);
    const int64_t score = state->GetScore();
    // With the flow set full at 300, this frame's push adds the fourth option and empties the
    // gauge. It also adds 10000 to the score, shows a kind 2 message, plays one pulse effect and
    // plays wavFlowStock once.
    Frame(both);
    EXPECT_EQ(ship->GetOptionCount(), 4);
    EXPECT_EQ(state->GetFlow(), 0);
    EXPECT_EQ(state->GetScore(), score + 10000);
    auto messages = All<CGCmpMessage>(stage, MOVE_EFFECT);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->GetKind(), 2);
    EXPECT_EQ(All<CGCmpOptionPulse>(stage, MOVE_EFFECT).size(), 1u);
    EXPECT_EQ(PlayCount(StageCommonResources.wavFlowStock), 1);
    // The second push of that frame found four options: the flow stays 0.
    Frame();
    Frame(shot);
    EXPECT_EQ(state->GetFlow(), 0);
}

TEST_F(Zounds, FormationsSetEachOptionsTarget)
{
    auto* ship = Normal();
    // The ship sits at (10, 20) so every target can be checked as an offset from it.
    ship->SetPos(AXIS_X, 10.0f);
    ship->SetPos(AXIS_Y, 20.0f);
    // Y offsets by option index, shared by formations 0 and 2.
    const float rows[4] = {-30, 30, -60, 60};
    struct Formation {
        float x[4], y[4], rz[4];
    };
    // Formation 1 puts the options on a circle of radius 35 around the ship, at these angles. Each
    // option faces outward, its Z rotation equal to its angle.
    const float s[4] = {3 * kPi / 4 - kPi / 5, kPi / 5 - 3 * kPi / 4, kPi / 4 + kPi / 5, -kPi / 4 - kPi / 5};
    Formation table[3];
    for (int i = 0; i < 4; ++i) {
        // Formation 0 lines the options up 40 behind the ship, and formation 2 lines them up 20
        // ahead.
        table[0].x[i] = 10 - 40;
        table[0].y[i] = 20 + rows[i];
        table[1].x[i] = 10 + 35 * std::cos(s[i]);
        table[1].y[i] = 20 + 35 * std::sin(s[i]);
        table[1].rz[i] = s[i];
        table[2].x[i] = 10 + 20;
        table[2].y[i] = 20 + rows[i];
    }
    // Z rotations of formations 0 and 2: small angles near 0 for the first, angles near pi for the
    // second.
    const float c[4] = {0.25f, -0.25f, 0.2f, -0.2f}, b[4] = {kPi - 0.2f, kPi + 0.2f, kPi - 0.15f, kPi + 0.15f};
    for (int i = 0; i < 4; ++i) table[0].rz[i] = c[i], table[2].rz[i] = b[i];
    Keys turn;
    turn.turn = true;
    // Type 0 is the formation after Normal(), and each turn press moves on by one. The ship is put
    // back at (10, 20) before the frame whose targets are checked.
    for (int type = 0; type < 3; ++type) {
        if (type > 0) {
            Frame(turn);
            ship->SetPos(AXIS_X, 10.0f);
            ship->SetPos(AXIS_Y, 20.0f);
        }
        // Option 0's RX target rises by 0.05 every frame, whichever formation is in use.
        const float spin = ship->GetOption(0)->GetTarget(AXIS_RX);
        Frame();
        ASSERT_EQ(ship->GetOptionType(), type);
        for (int i = 0; i < 4; ++i) {
            CGCmpOption* o = ship->GetOption(i);
            EXPECT_NEAR(o->GetTarget(AXIS_X), table[type].x[i], 1e-4) << type << "/" << i;
            EXPECT_NEAR(o->GetTarget(AXIS_Y), table[type].y[i], 1e-4) << type << "/" << i;
            EXPECT_NEAR(o->GetTarget(AXIS_RZ), table[type].rz[i], 1e-5) << type << "/" << i;
        }
        EXPECT_NEAR(ship->GetOption(0)->GetTarget(AXIS_RX), spin + 0.05f, 1e-5) << "spun each frame";
    }
}

TEST_F(Zounds, AMineIsThrownTowardTheHeldDirectionsAndNoneWithoutOptions)
{
    auto* ship = Normal();
    struct Case {
        bool up, down, left, right;
        float dx, dy;
    } cases[] = {{false, false, false, false, 165, 0}, {true, false, false, true, 165, 165},
                 {false, true, true, false, -165, -165}, {false, false, true, false, -165, 0}};
    int thrown = 0;
    for (const Case& c : cases) {
        Keys k;
        k.blade = true;
        k.up = c.up, k.down = c.down, k.left = c.left, k.right = c.right;
        // A frame without blade ends the previous press, so each case throws as a new press.
        Frame();
        const int before = ship->GetOptionCount();
        Frame(k);
        ++thrown;
        // Each throw costs one option, so the four cases use up all four.
        EXPECT_EQ(ship->GetOptionCount(), before - 1);
        auto mines = All<CGCmpOptionMine>(stage, MOVE_JIKISHOT);
        ASSERT_EQ(static_cast<int>(mines.size()), thrown);
        CGCmpOptionMine* mine = mines.back();
        // The target was the ship's position in the frame it was thrown; the
        // ship has moved since by what the keys held.
        float sx = ship->GetPos(AXIS_X) - (c.right ? 8.0f : c.left ? -8.0f : 0.0f);
        float sy = ship->GetPos(AXIS_Y) - (c.up ? 8.0f : c.down ? -8.0f : 0.0f);
        EXPECT_FLOAT_EQ(mine->GetTarget(AXIS_X), sx + c.dx);
        EXPECT_FLOAT_EQ(mine->GetTarget(AXIS_Y), sy + c.dy);
    }
    Keys push;
    push.blade = true;
    Frame();
    Frame(push);
    // With no option left, a fifth blade press throws no mine.
    EXPECT_EQ(All<CGCmpOptionMine>(stage, MOVE_JIKISHOT).size(), 4u) << "no option left: no mine";
}

TEST_F(Zounds, AMineFiresOnItsMovesOneFourSevenAndExplodesInItsHundredAndTwentyFirst)
{
    // Only the scene's ship is needed; the mine is made and requested directly.
    Normal();
    auto* mine = new CGCmpOptionMine();
    ASSERT_EQ(mine->Initialize(), 1);
    ASSERT_EQ(stage.Request(MOVE_JIKISHOT, mine), 1);
    std::vector<int> volleys;
    for (int move = 1; move <= 121; ++move) {
        Frame();
        // Shots sent in this frame have moved once.
        size_t fresh = 0;
        // A shot with exactly one move was sent in this frame. Each volley must hold exactly four.
        for (CGCmpShot* s : All<CGCmpShot>(stage, MOVE_JIKISHOT)) fresh += s->GetMoves() == 1 ? 1 : 0;
        if (fresh > 0) {
            EXPECT_EQ(fresh, 4u) << move;
            volleys.push_back(move);
        }
        if (move < 121) {
            EXPECT_NE(mine->GetExist(), 0) << move;  // deleted at the end of its last frame
        }
        if (move == 120) {
            ASSERT_EQ(All<CGCmpExp>(stage, MOVE_EXPLOSION).size(), 0u);
        }
    }
    // Volleys come every three moves from move 1, so the 41st is at 1 + 3 × 40 = 121, the move in
    // which the mine explodes.
    ASSERT_EQ(volleys.size(), 41u) << "the last in the move it explodes";
    for (size_t i = 0; i < volleys.size(); ++i) EXPECT_EQ(volleys[i], static_cast<int>(1 + 3 * i));
    // Shots already sent outlive the mine.
    EXPECT_EQ(CountIn(stage, MOVE_JIKISHOT) > 0, true);
    EXPECT_TRUE(All<CGCmpOptionMine>(stage, MOVE_JIKISHOT).empty()) << "gone after its 121st move";
    EXPECT_EQ(All<CGCmpExplode>(stage, MOVE_EXPLOSION).size(), 3u) << "its three-part explosion";
}

TEST_F(Zounds, RandomDrawsComeInTheirOrderForAMineVolleyAndTheFallsExplosions)
{
    auto* ship = Normal();
    // A volley: one heading per shot, in the order the shots are sent.
    auto* mine = new CGCmpOptionMine();
    ASSERT_EQ(mine->Initialize(), 1);
    ASSERT_EQ(stage.Request(MOVE_JIKISHOT, mine), 1);
    // Seeding, drawing four numbers and reseeding with the same 31 makes the volley draw those
    // same four numbers. Each shot's heading is 2π times its number, and its X velocity is 16
    // times the cosine.
    MzSrand(31);
    float u[4];
    for (float& v : u) v = static_cast<float>(MzRand()) / 32767.0f;
    MzSrand(31);
    Frame();
    std::vector<CGCmpShot*> volley;
    for (CGCmpShot* s : All<CGCmpShot>(stage, MOVE_JIKISHOT))
        if (s->GetMoves() == 1) volley.push_back(s);
    ASSERT_EQ(volley.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const float h = 2.0f * static_cast<float>(GetPI()) * u[i];
        EXPECT_FLOAT_EQ(volley[i]->GetPos(AXIS_RZ), h) << i;
        EXPECT_FLOAT_EQ(volley[i]->GetVel(AXIS_X), 16.0f * std::cos(h)) << i;
    }
    // Removes the mine and runs a frame so its shots do not mix with the fall's checks.
    mine->SetExist(0);
    Frame();

    // The fall's first explosion: the numbers its own set-up draws, then its
    // velocity X, Y and Z.
    MzSrand(55);
    {
        CGCmpExplode probe;
        ASSERT_EQ(probe.Initialize(), 1);
    }
    const int own = DrawsSince(55);
    ASSERT_GT(own, 0);
    MzSrand(55);
    std::vector<float> r;
    // Each velocity is (r - 0.5) × 32, which lies between -16 and 16.
    for (int i = 0; i < own + 3; ++i) r.push_back(static_cast<float>(MzRand()) / 32767.0f);
    Damageable(ship);
    // The fatal hit happens before reseeding, so none of its draws shift the sequence the fall's
    // first frame uses.
    Hit(ship, 6000);
    ASSERT_EQ(ship->IsGameOver(), 1);
    MzSrand(55);
    Frame();
    auto explosions = All<CGCmpExplode>(stage, MOVE_EXPLOSION);
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_FLOAT_EQ(explosions[0]->GetVel(AXIS_X), (r[own] - 0.5f) * 32.0f);
    EXPECT_FLOAT_EQ(explosions[0]->GetVel(AXIS_Y), (r[own + 1] - 0.5f) * 32.0f);
    EXPECT_FLOAT_EQ(explosions[0]->GetVel(AXIS_Z), (r[own + 2] - 0.5f) * 32.0f);
}

TEST_F(Zounds, OptionsCloseOnTargetsByAnEighthAndFireOnlyWhenFree)
{
    auto* ship = Normal();
    CGCmpOption* o = ship->GetOption(0);
    // Option 0 is driven by hand through its follow mover, one Mover call per step, outside the
    // scene's own update.
    CGMovOption follow;
    follow.SetComponent(o);
    o->SetPos(0, 0, 0, 0, 0, 0);
    // X closes by an eighth of the gap, 100 / 8 = 12.5. Y, only 1 away, arrives at once, and RZ
    // steps by 0.2 toward 1.0.
    o->SetTargets(100, 1, 0, 0, 0, 1.0f);
    follow.Mover(0, 1);
    EXPECT_FLOAT_EQ(o->GetPos(AXIS_X), 12.5f);
    EXPECT_FLOAT_EQ(o->GetPos(AXIS_Y), 1.0f) << "1 away: arrives";
    EXPECT_FLOAT_EQ(o->GetPos(AXIS_RZ), 0.2f);
    for (int i = 0; i < 4; ++i) follow.Mover(0, 1);
    EXPECT_FLOAT_EQ(o->GetPos(AXIS_RZ), 1.0f) << "0.2 a move until within 0.2";
    // From 0, RX and RY reach 0.3 and 0.7 in this single move.
    o->SetTargets(100, 1, 0, 0.3f, 0.7f, 1.1f);
    follow.Mover(0, 1);
    EXPECT_FLOAT_EQ(o->GetPos(AXIS_RX), 0.3f);
    EXPECT_FLOAT_EQ(o->GetPos(AXIS_RY), 0.7f);
    EXPECT_FLOAT_EQ(o->GetPos(AXIS_RZ), 1.1f) << "0.1 away: arrives";

    // Held fire with the ship held by the scene: no shot, the cooldown runs down.
    CGMovOptionTrriger trigger;
    trigger.SetComponent(o);
    Keys shot;
    shot.shot = true;
    // Polling with shot held makes the trigger see a held fire button. After its first move the
    // cooldown stands at 4.
    PollKeys(shot);
    trigger.Mover(0, 1);
    EXPECT_EQ(trigger.GetCooldown(), 4);
    // A forced position of -1 holds the ship in place by the scene. Six moves run the cooldown
    // down to 0 without sending any shot.
    stage.SetJikiForcedPos(-1);
    const size_t before = All<CGCmpShot>(stage, MOVE_JIKISHOT).size();
    for (int i = 0; i < 6; ++i) trigger.Mover(0, 1);
    EXPECT_EQ(trigger.GetCooldown(), 0);
    EXPECT_EQ(All<CGCmpShot>(stage, MOVE_JIKISHOT).size(), before);
    stage.SetJikiForcedPos(0);
    // Released from the scene, one more move sends a single shot at the option's Z rotation of
    // 1.1, with speed 16 and ZOUNDS_SHOT_POWER.
    trigger.Mover(0, 1);
    auto shots = All<CGCmpShot>(stage, MOVE_JIKISHOT);
    ASSERT_EQ(shots.size(), before + 1);
    CGCmpShot* s = shots.back();
    EXPECT_FLOAT_EQ(s->GetVel(AXIS_X), 16.0f * std::cos(1.1f));
    EXPECT_FLOAT_EQ(s->GetPos(AXIS_RZ), 1.1f);
    EXPECT_EQ(s->GetPower(), GameRules.ZOUNDS_SHOT_POWER);
}

TEST_F(Zounds, LowShieldSmokesEveryFrameAndWarnsEverySixteen)
{
    auto* ship = Normal();
    // At a shield of 2999 the ship adds smoke every frame. Over 32 frames it adds a warning twice,
    // once per 16 frames.
    ship->SetShield(2999);
    int smokes = 0, warnings = 0;
    for (int f = 0; f < 32; ++f) {
        const size_t s0 = All<CGCmpJikiSmoke>(stage, MOVE_EFFECT).size();
        const size_t w0 = All<CGCmpShieldWarning>(stage, MOVE_EFFECT).size();
        Frame();
        smokes += All<CGCmpJikiSmoke>(stage, MOVE_EFFECT).size() > s0 ? 1 : 0;
        warnings += All<CGCmpShieldWarning>(stage, MOVE_EFFECT).size() > w0 ? 1 : 0;
    }
    EXPECT_EQ(smokes, 32);
    EXPECT_EQ(warnings, 2);
}

TEST_F(Zounds, StageClearKeepsShieldAndOptionsForTheNextStage)
{
    auto* ship = Normal();
    ship->RemoveOption();
    ship->SetShield(4321);
    // The ship is stopped, then set to stage clear. The next frame saves its shield and its three
    // options into the game state.
    ship->StopMove();
    ship->SetJikiState(JIKI_STAGECLEAR);
    Frame();
    EXPECT_EQ(state->GetShield(), 4321);
    EXPECT_EQ(state->GetOptionCount(), 3);
    // Because Rz is already 0, the ship reaches JIKI_FRAMEOUT in the same frame, and the frame
    // after that its options are gone.
    EXPECT_EQ(ship->GetJikiState(), JIKI_FRAMEOUT) << "Rz already 0: arrives at once";
    Frame();
    EXPECT_EQ(ship->GetOptionCount(), 0);

    // The next stage's ship takes them over.
    auto* next = BringIn<CGCmpJikiZounds>(0.4f);
    for (int i = 0; i < 4; ++i) next->AddOption();
    // The next stage's ship takes the saved shield of 4321. It keeps its own four options, since
    // it already has four.
    EXPECT_EQ(next->ResumePreviousStageState(), 1);
    EXPECT_EQ(next->GetShield(), 4321);
    EXPECT_EQ(next->GetOptionCount(), 4) << "four already: none added";
}

}  // namespace

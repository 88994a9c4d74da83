// Hitomi and her dolphin on a test scene with scripted keys, frame by frame:
// hits counted in points, items and the two gauges, the spread and its random
// draws, the two lasers, the dolphin placed, recalled, firing and bombing,
// the miss fall, and her HUD frame.
#include "game/actors/CmpDownWing.h"
#include "game/actors/CmpHitomiFrame.h"
#include "game/actors/CmpIkariBomb.h"
#include "game/actors/CmpIruka.h"
#include "game/actors/CmpJikiHitomi.h"
#include "game/actors/CmpMessage.h"
#include "game/actors/CmpShot.h"
#include "scene/script/ComSet.h"
#include "tests/game/actors/ActorStageKit.h"

#include <cmath>
#include <memory>

namespace {

using namespace actorstage;

constexpr float kPi = 3.14159265f;

class Hitomi : public ActorTest {
protected:
    // Hitomi is brought in and given 61 frames, after which her entry has finished and she is in
    // JIKI_NORMAL.
    CGCmpJikiHitomi* Normal()
    {
        state->SetCharacter(CHARACTER_HITOMI);
        auto* ship = BringIn<CGCmpJikiHitomi>();
        for (int f = 0; f < 61; ++f) Frame();
        EXPECT_EQ(ship->GetJikiState(), JIKI_NORMAL);
        return ship;
    }
    static int Hit(CGCmpJiki* ship)
    {
        // The damage command set carries 1 in its first long; unique_ptr frees the set once the
        // ship has executed it.
        std::unique_ptr<CGComSet> set(CGComSet::CreateByCode(ComSet_Damage));
        set->SetLong(0, 1);
        return ship->ExecComSet(set.get());
    }
    static int Item(CGComponent* taker)
    {
        // Each item here adds 10 to the laser gauge, as the flow checks below show.
        std::unique_ptr<CGComSet> set(CGComSet::CreateImaginationFlow(CGRndLong(10, 0, 0)));
        return taker->ExecComSet(set.get());
    }
    // Shots sent in the last frame.
    std::vector<CGCmpShot*> Fresh()
    {
        std::vector<CGCmpShot*> out;
        for (CGCmpShot* s : All<CGCmpShot>(stage, MOVE_JIKISHOT))
            if (s->GetMoves() == 1) out.push_back(s);
        return out;
    }
};

TEST_F(Hitomi, EachHitCostsAPointAndTheFourthIsFatal)
{
    auto* ship = Normal();
    // Clearing the invincibility left over from her entry lets the first hit land.
    ship->SetInvincible(0);
    Frame();
    const _StageCommonResources& r = StageCommonResources;
    const int32_t speech[3] = {r.objSBIta, r.objSBIta, r.objSBPinch};
    for (int hit = 0; hit < 3; ++hit) {
        ASSERT_EQ(ship->GetEnableDamaging(), 1) << hit;
        EXPECT_EQ(Hit(ship), 1);
        // Her shield starts at 3, so three hits leave 2, 1 and 0, and only the fourth ends in a
        // miss.
        EXPECT_EQ(ship->GetShield(), 2 - hit);
        EXPECT_EQ(ship->GetSpeechObject(), speech[hit]) << hit;
        EXPECT_EQ(ship->GetInvincible(), 90);
        // A hit inside the 90 frames does nothing.
        for (int f = 0; f < 89; ++f) Frame();
        Hit(ship);
        EXPECT_EQ(ship->GetShield(), 2 - hit) << hit;
        // This frame completes the 90, so the next loop's hit lands.
        Frame();
    }
    // The sound plays once for each of the three survived hits.
    EXPECT_EQ(PlayCount(r.wavHitomiOut), 3);
    Hit(ship);
    EXPECT_EQ(ship->GetShield(), 0);
    EXPECT_EQ(ship->GetSpeechObject(), r.objSBHau);
    EXPECT_EQ(ship->GetJikiState(), JIKI_MISS);
    EXPECT_EQ(All<CGCmpDownWing>(stage, MOVE_EFFECT).size(), 16u);
}

TEST_F(Hitomi, ItemsFillTheLaserGaugeAndTheShieldGaugeOnlyBelowFullShield)
{
    auto* ship = Normal();
    state->SetFlow(500);
    EXPECT_EQ(Item(ship), 1);
    // Each item adds 10 to the flow, but the shield gauge grows only while her shield is below
    // full.
    EXPECT_EQ(state->GetFlow(), 510);
    EXPECT_EQ(ship->GetShieldGauge(), 0) << "full shield: the gauge stays";

    ship->SetShield(2);
    state->SetFlow(995);
    Item(ship);
    // 995 + 10 is held at the maximum of 1000, and reaching it once shows message kind 3 and her
    // ready speech.
    EXPECT_EQ(state->GetFlow(), 1000);
    EXPECT_EQ(ship->GetShieldGauge(), 5);
    auto messages = All<CGCmpMessage>(stage, MOVE_EFFECT);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->GetKind(), 3);
    EXPECT_EQ(ship->GetSpeechObject(), StageCommonResources.objSBReady);
    Item(ship);
    EXPECT_EQ(All<CGCmpMessage>(stage, MOVE_EFFECT).size(), 1u) << "already full: no message";
    EXPECT_EQ(ship->GetShieldGauge(), 10);

    // 595 + 5 reaches 600: one point back, the gauge empties.
    for (int i = 0; i < 117; ++i) Item(ship);
    EXPECT_EQ(ship->GetShieldGauge(), 595);
    Item(ship);
    EXPECT_EQ(ship->GetShield(), 3);
    EXPECT_EQ(ship->GetShieldGauge(), 0);
    EXPECT_EQ(ship->GetSpeechObject(), StageCommonResources.objSBKaihuku);

    // An item the dolphin collects reaches her through it.
    state->SetFlow(0);
    Item(ship->GetIruka());
    EXPECT_EQ(state->GetFlow(), 10);
}

TEST_F(Hitomi, SpreadFiresEightShotsEveryFourthFrameDrawingPlaceThenSpeed)
{
    auto* ship = Normal();
    Keys shot;
    shot.shot = true;
    MzSrand(321);
    float u[8];
    // The eight uniform values the ship will draw, recorded and then replayed by the second
    // seeding.
    for (float& v : u) v = static_cast<float>(MzRand()) / 32767.0f;
    MzSrand(321);
    Frame(shot);
    std::vector<CGCmpShot*> spread = Fresh();
    // The dolphin fires three of its own in that frame.
    std::vector<CGCmpShot*> hers;
    // The dolphin's shots are fresh too, so only shots of her power are kept.
    for (CGCmpShot* s : spread)
        if (s->GetPower() == GameRules.HITOMI_SHOT_POWER) hers.push_back(s);
    ASSERT_EQ(hers.size(), 8u);
    const float y = ship->GetPos(AXIS_Y);
    // Shot 1: Y + 16 + rnd(-8, 8), speed rnd(14, 18); shot 2: Y - 16 + rnd(-4, 4).
    const float vx1 = 14.0f + 4.0f * u[1], vx2 = 14.0f + 4.0f * u[3];
    EXPECT_NEAR(hers[0]->GetPos(AXIS_Y), y + 16.0f - 8.0f + 16.0f * u[0], 1e-3);
    EXPECT_NEAR(hers[0]->GetVel(AXIS_X), vx1, 1e-4);
    EXPECT_NEAR(hers[1]->GetPos(AXIS_Y), y - 16.0f - 4.0f + 8.0f * u[2], 1e-3);
    EXPECT_NEAR(hers[1]->GetVel(AXIS_X), vx2, 1e-4);
    // Shots 3 and 4 take no random draw: speed 16 at fixed angles of +0.2 and -0.2 radians.
    EXPECT_NEAR(hers[2]->GetVel(AXIS_Y), 16.0f * std::sin(0.2f), 1e-5);
    EXPECT_NEAR(hers[3]->GetVel(AXIS_Y), -16.0f * std::sin(0.2f), 1e-5);
    // Shots 5 and 6 use draws 4 to 7, again place before speed.
    EXPECT_NEAR(hers[4]->GetPos(AXIS_Y), y + 8.0f - 8.0f + 16.0f * u[4], 1e-3);
    EXPECT_NEAR(hers[5]->GetVel(AXIS_X), 14.0f + 4.0f * u[7], 1e-4);
    // Shot 7 has already moved once, so subtracting its Y speed recovers its start, 40 above her.
    EXPECT_NEAR(hers[6]->GetPos(AXIS_Y) - hers[6]->GetVel(AXIS_Y), y + 40.0f, 1e-3);
    std::vector<int> fired = {0};
    for (int f = 1; f < 10; ++f) {
        Frame(shot);
        size_t n = 0;
        for (CGCmpShot* s : Fresh()) n += s->GetPower() == GameRules.HITOMI_SHOT_POWER ? 1 : 0;
        if (n) fired.push_back(f);
    }
    // With the key held, spreads go out in frames 0, 4 and 8 only.
    EXPECT_EQ(fired, (std::vector<int>{0, 4, 8}));
}

TEST_F(Hitomi, BothLasersBurnTheGaugeAndEndTogether)
{
    auto* ship = Normal();
    CGCmpIruka* iruka = ship->GetIruka();
    ASSERT_NE(iruka, nullptr);
    Keys laser;
    laser.turn = true;
    state->SetFlow(999);
    Frame(laser);
    EXPECT_EQ(ship->IsLaserActive(), 0) << "not full";
    // A frame with no keys comes between the tries, so each try begins with the key up.
    Frame();
    state->SetFlow(1000);
    stage.SetJikiForcedPos(1);
    Frame(laser);
    EXPECT_EQ(ship->IsLaserActive(), 0) << "not while the scene holds her";
    stage.SetJikiForcedPos(0);
    Frame();
    Frame(laser);
    EXPECT_EQ(ship->IsLaserActive(), 1);
    EXPECT_EQ(iruka->IsLaserActive(), 1);
    EXPECT_EQ(ship->GetSpeechObject(), StageCommonResources.objSBBurnH);
    EXPECT_EQ(iruka->GetSpeechObject(), StageCommonResources.objSBBurnI);
    EXPECT_EQ(state->GetFlow(), 1000) << "the first burn comes the next frame";
    Frame();
    // Each burn takes 4 from the gauge.
    EXPECT_EQ(state->GetFlow(), 996);
    // The gauge is empty after 249 more burns (frame 250), whose width already
    // narrows: 1 falls to 0 over frames 250 to 259.
    int frames = 1;
    while (ship->IsLaserActive() && frames < 400) {
        Frame();
        ++frames;
        EXPECT_EQ(iruka->IsLaserActive(), ship->IsLaserActive()) << frames;
    }
    EXPECT_EQ(frames, 259);
    EXPECT_EQ(state->GetFlow(), 0);
    EXPECT_EQ(iruka->IsLaserActive(), 0);
}

TEST_F(Hitomi, LaserJitterDrawsHerXAndYThenTheDolphinsAndBothDrawWhereTheyShake)
{
    auto* ship = Normal();
    CGCmpIruka* iruka = ship->GetIruka();
    state->SetFlow(GameRules.HITOMI_GAUGE_MAX);
    Keys laser;
    laser.turn = true;
    Frame(laser);
    ASSERT_EQ(ship->IsLaserActive(), 1);
    MzSrand(4242);
    int j[4];
    // (MzRand() & 15) - 8 gives -8 to 7; the four draws shake her X, her Y, the dolphin's X and
    // its Y, in that order.
    for (int& v : j) v = (MzRand() & 15) - 8;
    MzSrand(4242);
    layer.dg.draws.clear();
    Frame();
    const int32_t objLaser = StageCommonResources.objLaser;
    std::vector<std::string> lasers = layer.dg.With(Format("obj %d ", objLaser));
    ASSERT_EQ(lasers.size(), 2u);
    // Hers 20 ahead, the dolphin's 20 ahead as it faces right; each shaken by its own pair.
    const std::string hers = Format("obj %d @%g,%g,%g ", objLaser, ship->GetPos(AXIS_X) + static_cast<float>(j[0]) + 20.0f,
                                    ship->GetPos(AXIS_Y) + static_cast<float>(j[1]), ship->GetPos(AXIS_Z));
    const std::string its = Format("obj %d @%g,%g,%g ", objLaser, iruka->GetPos(AXIS_X) + static_cast<float>(j[2]) + 20.0f,
                                   iruka->GetPos(AXIS_Y) + static_cast<float>(j[3]), iruka->GetPos(AXIS_Z));
    int found = 0;
    // 1 for her laser and 2 for the dolphin's, so 3 means each was found at its own shaken place.
    for (const std::string& l : lasers) found += (l.rfind(hers, 0) == 0 ? 1 : 0) + (l.rfind(its, 0) == 0 ? 2 : 0);
    EXPECT_EQ(found, 3) << lasers[0] << "\n" << lasers[1] << "\nwanted " << hers << "\nand " << its;
}

TEST_F(Hitomi, SheAndHerWingsDrawWithoutTheZBufferWhichComesBackAfter)
{
    auto* ship = Normal();
    ship->SetInvincible(0);
    Frame();
    layer.dg.draws.clear();
    layer.dg.SetZBufferMode(1);
    ASSERT_EQ(ship->DrawBody(), 1);
    const _StageCommonResources& r = StageCommonResources;
    const std::vector<std::string> d = layer.dg.With("obj ");
    ASSERT_EQ(d.size(), 2u);
    // Body and wing patterns share the table 0, 1, 2, 3, 2, 1; the body steps every 2 counts and
    // the wing every 4. With c = 10 the body shows 1 and the wing 2.
    const int32_t s[6] = {0, 1, 2, 3, 2, 1}, c = ship->GetBodyCounter();
    EXPECT_EQ(d[0].rfind(Format("obj %d @%g,%g,", r.objJiki_Hitomi + s[c / 2 % 6], ship->GetPos(AXIS_X) - 2,
                                ship->GetPos(AXIS_Y) - 4),
                         0),
              0u)
        << d[0];
    EXPECT_NE(d[0].find(" z0 "), std::string::npos) << d[0];
    EXPECT_EQ(d[1].rfind(Format("obj %d @%g,%g,", r.objJiki_Wing + s[c / 4 % 6], ship->GetPos(AXIS_X) - 14,
                                ship->GetPos(AXIS_Y) + 32),
                         0),
              0u)
        << d[1];
    EXPECT_NE(d[1].find(" z0 "), std::string::npos) << d[1];
    // Both draws used z0, and the Z buffer mode of 1 set before them is in force again.
    EXPECT_EQ(layer.dg.zbuffer, 1);
}

TEST_F(Hitomi, AtAStageClearThePlacedDolphinFollowsAgainAndLeavesWithHer)
{
    auto* ship = Normal();
    CGCmpIruka* iruka = ship->GetIruka();
    Keys place;
    place.blade = true;
    Frame(place);
    ASSERT_EQ(iruka->IsSet(), 1);
    ship->SetShield(2);
    ship->SetJikiState(JIKI_STAGECLEAR);
    Frame();
    EXPECT_EQ(ship->GetJikiState(), JIKI_FRAMEOUT) << "her turn is over at once";
    // Her remaining shield of 2 is carried into the game state.
    EXPECT_EQ(state->GetShield(), 2);
    EXPECT_EQ(iruka->GetMode(), 0) << "following again";
    EXPECT_FLOAT_EQ(iruka->GetAcc(AXIS_X), 0.2f) << "and speeding off";
}

TEST_F(Hitomi, TheDolphinIsPlacedByTheHeldDirectionAndRecalled)
{
    auto* ship = Normal();
    CGCmpIruka* iruka = ship->GetIruka();
    struct Case {
        bool up, down, left, right;
        int32_t mode;
        float angle;
    } cases[] = {{false, false, false, false, 6, 0},     {true, false, false, false, 8, kPi / 2},
                 {true, false, true, false, 7, 3 * kPi / 4}, {false, true, false, true, 3, -kPi / 4},
                 {false, false, true, false, 4, kPi},     {false, true, false, false, 2, -kPi / 2}};
    for (const Case& c : cases) {
        Keys place;
        place.blade = true;
        place.up = c.up, place.down = c.down, place.left = c.left, place.right = c.right;
        // A frame with no keys before each case, so each press starts with the blade key up.
        Frame();
        const float sx = ship->GetPos(AXIS_X), sy = ship->GetPos(AXIS_Y);
        Frame(place);
        ASSERT_EQ(iruka->GetMode(), c.mode);
        EXPECT_EQ(iruka->IsSet(), 1);
        // The ship moved 7 by the held keys before the dolphin was placed.
        const float px = sx + (c.right ? 7.0f : c.left ? -7.0f : 0.0f);
        const float py = sy + (c.up ? 7.0f : c.down ? -7.0f : 0.0f);
        EXPECT_NEAR(iruka->GetTarget(AXIS_X), px + 150.0f * std::cos(c.angle), 1e-3) << c.mode;
        EXPECT_NEAR(iruka->GetTarget(AXIS_Y), py + 150.0f * std::sin(c.angle), 1e-3) << c.mode;
        // Modes 4 and 7 (angles π and 3π/4) face left.
        EXPECT_EQ(iruka->FacesRight(), c.mode == 4 || c.mode == 7 ? 0 : 1);
        // Drawn mirrored facing left, with culling and the Z buffer off.
        layer.dg.draws.clear();
        layer.dg.SetCullMode(1);
        layer.dg.SetZBufferMode(1);
        // Culling and the Z buffer are both set to 1 first, so the draw line shows them turned off
        // and the checks after it show them restored.
        iruka->Draw(0, 1, 14);
        ASSERT_FALSE(layer.dg.With("obj ").empty());
        const std::string body = layer.dg.With("obj ")[0];
        EXPECT_NE(body.find(iruka->FacesRight() ? " s1,1,1 " : " s-1,1,1 "), std::string::npos) << body;
        EXPECT_NE(body.find("cull0 z0"), std::string::npos) << body;
        EXPECT_EQ(layer.dg.cull, 1) << "restored";
        EXPECT_EQ(layer.dg.zbuffer, 1) << "restored";
        for (int f = 0; f < 20; ++f) Frame();
        EXPECT_FLOAT_EQ(iruka->GetPos(AXIS_X), iruka->GetTarget(AXIS_X)) << "stays where it was put";
        Keys recall;
        recall.blade = true;
        Frame(recall);
        EXPECT_EQ(iruka->GetMode(), 5);
        // The recall, mode 5, must bring it back into following within 20 frames.
        for (int f = 0; f < 20 && iruka->GetMode() == 5; ++f) Frame();
        EXPECT_EQ(iruka->GetMode(), 0) << "back to following once arrived";
    }
}

TEST_F(Hitomi, PlacedTheDolphinKeepsItsAngerAndAFullGaugeSendsEightBombs)
{
    auto* ship = Normal();
    CGCmpIruka* iruka = ship->GetIruka();
    iruka->AddAnger(100);
    Frame();
    EXPECT_EQ(iruka->GetAnger(), 92) << "following, it cools by 8 a frame";
    Keys place;
    place.blade = true;
    Frame(place);
    Frame();
    const int32_t anger = iruka->GetAnger();
    Frame();
    EXPECT_EQ(iruka->GetAnger(), anger) << "placed, it keeps it";
    EXPECT_EQ(iruka->IsAngry(), 0);
    // It held less than 400 before, so adding 400 reaching exactly 400 shows the cap.
    iruka->AddAnger(400);
    EXPECT_EQ(iruka->GetAnger(), 400) << "capped";
    EXPECT_EQ(iruka->IsAngry(), 1);
    Frame();
    auto bombs = All<CGCmpIkariBomb>(stage, MOVE_SUBSHOT);
    ASSERT_EQ(bombs.size(), 8u);
    EXPECT_EQ(iruka->GetAnger(), 0);
    EXPECT_EQ(PlayCount(StageCommonResources.wavHitomiBomb), 1);
    EXPECT_EQ(iruka->GetSpeechObject(), StageCommonResources.objSBUga);
    for (int i = 0; i < 8; ++i) {
        // Bomb i leaves at angle 2πi/8 with speed 8: eight evenly spaced directions, the first
        // along +X.
        EXPECT_NEAR(bombs[i]->GetVel(AXIS_X), 8.0f * std::cos(2 * kPi * i / 8), 1e-4) << i;
        EXPECT_EQ(bombs[i]->GetPower(), GameRules.IKARI_BOMB_POWER);
    }
}

TEST_F(Hitomi, TheCounterFanIsFiveShotsNeverAbsorbedAgain)
{
    auto* ship = Normal();
    CGCmpIruka* iruka = ship->GetIruka();
    const size_t before = All<CGCmpShot>(stage, MOVE_JIKISHOT).size();
    ASSERT_EQ(iruka->AppearShot_Counter(), 1);
    auto shots = All<CGCmpShot>(stage, MOVE_JIKISHOT);
    ASSERT_EQ(shots.size(), before + 5);
    for (size_t i = 0; i < 5; ++i) {
        CGCmpShot* s = shots[before + i];
        // The five angles run from -2π/5 to +2π/5 in steps of π/5 (-72° to +72°, 36° apart); each
        // shot's Z rotation equals its angle.
        const float a = -2 * kPi / 5 + kPi * i / 5;
        EXPECT_EQ(s->GetHitFlag(), 1);
        EXPECT_NEAR(s->GetVel(AXIS_X), 16 * std::cos(a), 1e-4);
        EXPECT_NEAR(s->GetPos(AXIS_RZ), a, 1e-5);
        EXPECT_EQ(s->GetPower(), GameRules.IRUKA_SHOT_POWER);
    }
}

TEST_F(Hitomi, TheMissFallEndsWhenSheAndHerDolphinAreDown)
{
    auto* ship = Normal();
    CGCmpIruka* iruka = ship->GetIruka();
    ship->SetShield(0);
    ship->SetInvincible(0);
    Frame();
    Hit(ship);
    ASSERT_EQ(ship->GetJikiState(), JIKI_MISS);
    int frames = 0;
    while (CountIn(stage, MOVE_JIKI) > 0 && frames < 300) {
        // Measured before the frame: once both were at -304 or below, one more frame must end the
        // fall.
        const bool bothDown = ship->GetPos(AXIS_Y) <= -304.0f && iruka->GetPos(AXIS_Y) <= -304.0f;
        Frame();
        ++frames;
        if (CountIn(stage, MOVE_JIKI) > 0) {
            EXPECT_GE(ship->GetPos(AXIS_Y), -304.0f) << "held at -304";
            EXPECT_FALSE(bothDown && frames > 1) << frames;
        }
    }
    // The ship has left MOVE_JIKI, so the stage's pointer to it is cleared.
    stage.SetJiki(nullptr);
    EXPECT_LT(frames, 300);
}

TEST_F(Hitomi, FrameShowsShieldPointsGaugesAndABlinkingReadySign)
{
    auto* ship = Normal();
    _StageCommonResources& r = StageCommonResources;
    auto* frame = new CGCmpHitomiFrame();
    ASSERT_EQ(stage.Request(MOVE_EFFECT, frame), 1);
    ship->SetShield(2);
    ship->GetIruka()->AddAnger(200);
    state->SetFlow(999);
    layer.dg.draws.clear();
    frame->Draw(0, 1, 25);
    // One shield box per remaining point: 2.
    EXPECT_EQ(layer.dg.With(Format("spr %d ", r.sprShieldBox)).size(), 2u);
    EXPECT_TRUE(layer.dg.With(Format("spr %d ", r.sprReadyToBurn)).empty()) << "one short of full";
    state->SetFlow(1000);
    std::vector<int> shown;
    for (int f = 0; f < 70; ++f) {
        layer.dg.draws.clear();
        frame->Draw(0, 1, 25);
        // The frame number is recorded before Move advances it.
        if (!layer.dg.With(Format("spr %d ", r.sprReadyToBurn)).empty()) shown.push_back(frame->GetFrame());
        frame->Move(0, 1);
    }
    ASSERT_FALSE(shown.empty());
    // The sign shows only while bit 32 of the frame counter is clear: 32 frames on, 32 off.
    for (int f : shown) EXPECT_EQ(f & 32, 0) << f;
    // Over frames 0 to 69 it is hidden for frames 32 to 63, 32 in all, leaving 38 shown.
    EXPECT_EQ(shown.size(), 70u - 32u);
}

}  // namespace

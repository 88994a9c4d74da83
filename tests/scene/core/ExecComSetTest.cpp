// Executing command sets on components: every code 0 to 29, the replicator
// commands and the order of their random draws, damage, sounds and the hit
// exchange between two components.
#include "scene/core/CmpScript.h"
#include "scene/core/HitAreaModel.h"
#include "scene/core/Replicator.h"
#include "scene/script/ComSet.h"
#include "tests/support/Logs.h"
#include "tests/support/Probes.h"

#include "media/av/SoundUnit.h"
#include "platform/Random.h"
#include "platform/win/Window.h"
#include "tests/media/av/AVTestKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace mztest;

namespace {

using Set = std::unique_ptr<CGComSet>;

// Wraps a constant in the random-valued parameter type that the factories take; with both other
// arguments at 0, every case below expects exactly v back.
CGRndFloat F(float v)
{
    return CGRndFloat(v, 0, 0);
}

CGRndLong L(int32_t v)
{
    return CGRndLong(v, 0, 0);
}

CGRndBOOL B(int v)
{
    return CGRndBOOL(v, 0, 0);
}

// One row per code: the factory-built set, which the loop owns from then on, a setup run on a
// fresh component, and the check run afterwards.
struct CodeCase {
    int32_t code;
    CGComSet* set;
    std::function<void(CGCmpScript&)> before;
    std::function<void(CGCmpScript&)> check;
};

TEST(ExecComSet, EveryCodeOnAScriptComponent)
{
    LogCapture logs("codes");
    // The replicator float layout, as the parameter test below traces it, is three coordinates of
    // 21 floats (base, step, spawn). Each has six positions, six velocities and six accelerations,
    // then alpha, its rate and its acceleration, so floats[0] is the base X position.
    float floats[REPLICATOR_FLOAT_COUNT] = {};
    floats[0] = 7.0f;
    // Code 22 is built by hand: long 0 is the model slot (2), long 1 the model kind (1, which the
    // bad-set test shows is handled as a boundary box), then six floats.
    CGComSet* model22 = new CGComSet();
    model22->SetCode(ComSet_SetHitAreaModel);
    model22->AddLong(2);
    model22->AddLong(1);
    for (float v : {4.0f, 3.0f, 2.0f, -4.0f, -3.0f, -2.0f}) model22->AddFloat(v);

    auto none = [](CGCmpScript&) {};
    std::vector<CodeCase> table = {
        {0, CGComSet::CreateSetExist(B(0)), none, [](CGCmpScript& c) { EXPECT_EQ(c.GetExist(), 0); }},
        {1, CGComSet::CreateStopMove(),
         [](CGCmpScript& c) {
             c.SetVel(1, 2, 3, 4, 5, 6);
             c.SetAcc(1, 1, 1, 1, 1, 1);
         },
         [](CGCmpScript& c) {
             for (int32_t a = 0; a < 6; ++a) {
                 EXPECT_EQ(c.GetVel(a), 0.0f);
                 EXPECT_EQ(c.GetAcc(a), 0.0f);
             }
         }},
        {2, CGComSet::CreateSetPos(1, F(5)), none, [](CGCmpScript& c) { EXPECT_EQ(c.GetPos(AXIS_Y), 5.0f); }},
        {3, CGComSet::CreateSetAlpha(F(3)), none, [](CGCmpScript& c) { EXPECT_EQ(c.GetAlpha(), 1.0f); }},
        {4, CGComSet::CreateAddPos(2, F(1.5f)), [](CGCmpScript& c) { c.SetPos(AXIS_Z, 1); },
         [](CGCmpScript& c) { EXPECT_EQ(c.GetPos(AXIS_Z), 2.5f); }},
        {5, CGComSet::CreateAddAlpha(F(-0.5f)), none, [](CGCmpScript& c) { EXPECT_EQ(c.GetAlpha(), 0.5f); }},
        {6, CGComSet::CreateSetVel(3, F(2)), none, [](CGCmpScript& c) { EXPECT_EQ(c.GetVel(AXIS_RX), 2.0f); }},
        {7, CGComSet::CreateAddVel(0, F(1)), [](CGCmpScript& c) { c.SetVel(AXIS_X, 2); },
         [](CGCmpScript& c) { EXPECT_EQ(c.GetVel(AXIS_X), 3.0f); }},
        {8, CGComSet::CreateAddAlphaVel(F(0.125f)), [](CGCmpScript& c) { c.SetAlphaVel(0.125f); },
         [](CGCmpScript& c) { EXPECT_EQ(c.GetCoordinate()->GetAlphaVel(), 0.25f); }},
        {9, CGComSet::CreateSetAcc(4, F(-1)), none, [](CGCmpScript& c) { EXPECT_EQ(c.GetAcc(AXIS_RY), -1.0f); }},
        {10, CGComSet::CreateSetAlphaAcc(F(0.5f)), none,
         [](CGCmpScript& c) { EXPECT_EQ(c.GetCoordinate()->GetAlphaAcc(), 0.5f); }},
        {11, CGComSet::CreateAddAcc(5, F(2)), [](CGCmpScript& c) { c.SetAcc(AXIS_RZ, 1); },
         [](CGCmpScript& c) { EXPECT_EQ(c.GetAcc(AXIS_RZ), 3.0f); }},
        {12, CGComSet::CreateAddAlphaAcc(F(0.25f)), [](CGCmpScript& c) { c.SetAlphaAcc(0.25f); },
         [](CGCmpScript& c) { EXPECT_EQ(c.GetCoordinate()->GetAlphaAcc(), 0.5f); }},
        {13, CGComSet::CreateSpecifyNextFrame(9), none, [](CGCmpScript& c) { EXPECT_EQ(c.GetFrame(), 0); }},
        {14, CGComSet::CreateSetCoordType(2), none,
         [](CGCmpScript& c) { EXPECT_EQ(c.GetCoordinate()->GetCoordType(), COORD_XYPOLAR_RZ); }},
        {15, CGComSet::CreateReplicatorEnemy(2, 5, 1, 0, 4, -2, "Zako", floats, FALSE, TRUE, ""), none,
         [](CGCmpScript& c) {
             // Code 15's arguments are count 2, interval 5, spawns 1, aim 0, prop code 4, sound
             // index -2, prop name, floats and the two flags. The enemy form takes no category and
             // yields MOVE_ENEMY.
             auto* r = dynamic_cast<CGEnemyReplicator*>(c.GetReplicator(0));
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->GetMoveCategory(), MOVE_ENEMY);
             EXPECT_EQ(r->GetPropCode(), 4);
             EXPECT_EQ(r->GetBase().GetPos(AXIS_X), 7.0f);
         }},
        {16, CGComSet::CreateReplicatorEneShot(2, 5, 1, 0, 4, -2, "Tama", floats, FALSE, TRUE, ""), none,
         [](CGCmpScript& c) {
             auto* r = dynamic_cast<CGEneShotReplicator*>(c.GetReplicator(0));
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->GetMoveCategory(), MOVE_ENESHOT);
         }},
        {17, CGComSet::CreateReplicatorComponent(2, 5, 1, 0, 12, 4, -2, "Bomb", floats, FALSE, TRUE, ""), none,
         [](CGCmpScript& c) {
             auto* r = dynamic_cast<CGComponentReplicator*>(c.GetReplicator(0));
             ASSERT_NE(r, nullptr);
             // Code 17 carries category 12 explicitly, and it comes back as MOVE_EXPLOSION.
             EXPECT_EQ(r->GetMoveCategory(), MOVE_EXPLOSION);
         }},
        {18, CGComSet::CreatePosTo(0, F(10), F(3)), none, [](CGCmpScript& c) { EXPECT_EQ(c.GetPos(AXIS_X), 3.0f); }},
        {19, CGComSet::CreatePosToByAcc(0, F(10), F(2), B(1)), none,
         [](CGCmpScript& c) {
             // From rest, the velocity takes the whole amount of 2.
             EXPECT_EQ(c.GetVel(AXIS_X), 2.0f);
             EXPECT_EQ(c.GetPos(AXIS_X), 0.0f) << "no snap";
         }},
        {20, CGComSet::CreateVelTo(1, F(5), F(2)), none, [](CGCmpScript& c) { EXPECT_EQ(c.GetVel(AXIS_Y), 2.0f); }},
        {21, CGComSet::CreateSetHitArea(F(4), F(3), F(2), F(-4), F(-3), F(-2)),
         [](CGCmpScript& c) { c.AddHitAreaModel(new CGHitAreaModelBoundaryBox()); },
         [](CGCmpScript& c) {
             // SetHitArea rewrites a model that already exists, so the setup adds one first. The
             // box comes back reordered: value 0 is -4 where the set's first float was 4, and
             // value 5 is 2.
             ASSERT_EQ(c.GetHitAreaModelCount(), 1);
             CGHitAreaModel* m = c.GetHitAreaModel(0);
             EXPECT_EQ(m->GetType(), HITAREA_BOUNDARYBOX);
             EXPECT_EQ(m->GetValue(0), -4.0f);
             EXPECT_EQ(m->GetValue(5), 2.0f);
         }},
        {22, model22, none,
         [](CGCmpScript& c) {
             // Writing slot 2 into an empty list grows it to three entries and leaves slots 0 and
             // 1 null; value 3 of the reordered box is 4.
             ASSERT_EQ(c.GetHitAreaModelCount(), 3);
             EXPECT_EQ(c.GetHitAreaModel(0), nullptr);
             EXPECT_EQ(c.GetHitAreaModel(2)->GetValue(3), 4.0f);
         }},
        {23, CGComSet::CreateEnableDamaging(B(0)), none, [](CGCmpScript& c) { EXPECT_EQ(c.GetEnableDamaging(), 0); }},
        {24, CGComSet::CreateEnableAttacking(B(0)), none,
         [](CGCmpScript& c) { EXPECT_EQ(c.GetEnableAttacking(), 0); }},
        {25, CGComSet::CreateSetShield(L(12)), none, [](CGCmpScript& c) { EXPECT_EQ(c.GetShield(), 12); }},
        {26, CGComSet::CreateSetPower(L(4)), none, [](CGCmpScript& c) { EXPECT_EQ(c.GetPower(), 4); }},
        {27, CGComSet::CreatePlayWav("", -2), none, [](CGCmpScript& c) { EXPECT_EQ(c.GetExist(), 1); }},
        {28, CGComSet::CreateDamage(L(3)), [](CGCmpScript& c) { c.SetShield(5); },
         [](CGCmpScript& c) {
             // Damage 3 on shield 5 leaves 2 and raises both flags.
             EXPECT_EQ(c.GetShield(), 2);
             EXPECT_EQ(c.GetDamaged(), 1);
             EXPECT_EQ(c.GetHitFlag(), 1);
         }},
        {29, CGComSet::CreateRequestSendEValueA(L(50)), none, [](CGCmpScript& c) { EXPECT_EQ(c.GetExist(), 1); }},
    };
    // Confirms the table holds exactly one row per code from 0 to 29.
    ASSERT_EQ(table.size(), 30u);
    for (CodeCase& c : table) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        // The unique_ptr owns each set, including model22, which was built with new above.
        Set set(c.set);
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->GetCode(), c.code);
        // Each code runs on its own freshly initialized component, so no case sees another's
        // state.
        CGCmpScript target;
        target.Initialize();
        c.before(target);
        ASSERT_EQ(target.ExecComSet(set.get()), 1);
        c.check(target);
    }
    // Nothing was logged as an error across all thirty codes, including code 27 with an empty name
    // and index -2.
    EXPECT_EQ(logs.Errors(), "");
}

TEST(ExecComSet, PlainComponentIgnoresScriptAndUnknownCodes)
{
    // Codes 13, 25, 26, 28 and 29 act only on a script component, and -1, 30 and 1000 are unknown.
    // A plain component returns 1 for all of them and changes nothing, even with a long attached.
    for (int32_t code : {-1, 13, 25, 26, 28, 29, 30, 1000}) {
        SCOPED_TRACE(code);
        Probe p("p", nullptr);
        p.SetPos(1, 2, 3);
        CGComSet set;
        set.SetCode(code);
        set.AddLong(77);
        EXPECT_EQ(p.ExecComSet(&set), 1);
        EXPECT_EQ(p.GetPos(AXIS_Y), 2.0f);
        EXPECT_EQ(p.GetExist(), 1);
    }
}

// Each refusal returns 0 and logs a message naming the class and method that refused it.
TEST(ExecComSet, NullShortAndBadSetsFailWithTheirMessage)
{
    LogCapture logs("bad");
    Probe p("p", nullptr);
    CGCmpScript s;
    EXPECT_EQ(p.ExecComSet(nullptr), 0);
    EXPECT_EQ(s.ExecComSet(nullptr), 0);
    CGComSet shortPos;
    shortPos.SetCode(ComSet_SetPos);
    // SetPos needs an axis long and a float; with only the axis, the set is refused.
    shortPos.AddLong(0);
    EXPECT_EQ(p.ExecComSet(&shortPos), 0) << "a set without its float is refused, not read past";
    CGComSet shortDamage;
    shortDamage.SetCode(ComSet_Damage);
    EXPECT_EQ(s.ExecComSet(&shortDamage), 0);
    // Axis 9 passes the parameter count check and fails inside SetPos itself.
    Set badAxis(CGComSet::CreateSetPos(9, F(1)));
    EXPECT_EQ(p.ExecComSet(badAxis.get()), 0);
    CGComSet badModel;
    badModel.SetCode(ComSet_SetHitAreaModel);
    badModel.AddLong(0);
    badModel.AddLong(7);
    for (int i = 0; i < 6; ++i) badModel.AddFloat(0.0f);
    EXPECT_EQ(p.ExecComSet(&badModel), 0);
    // With kind 1 the model code is accepted, and slot -1 then fails inside the boundary-box
    // setter, which logs the last message below.
    badModel.SetLong(1, 1);
    badModel.SetLong(0, -1);
    EXPECT_EQ(p.ExecComSet(&badModel), 0) << "a negative model index is refused";

    std::string e = logs.Errors();
    EXPECT_NE(e.find("CGComponent::ExecComSet : ComSet に NULL が指定されました。\n"), std::string::npos);
    EXPECT_NE(e.find("CGCmpScript::ExecComSet : ComSet に NULL が指定されました。\n"), std::string::npos);
    EXPECT_NE(e.find("CGComponent::ExecComSet : コード 2 のパラメータが不足しています。\n"), std::string::npos);
    EXPECT_NE(e.find("CGCmpScript::ExecComSet : コード 28 のパラメータが不足しています。\n"), std::string::npos);
    EXPECT_NE(e.find("CGComponent::ExecComSet_SetPos : SetPos に失敗しました。\n"), std::string::npos);
    EXPECT_NE(e.find("CGComponent::ExecComSet_SetHitAreaModel : 不正なコード(7)が指定されました。\n"),
              std::string::npos);
    EXPECT_NE(e.find("ExecComSet_SetHitAreaModel_BoundaryBox : 当たり判定モデルを設定できませんでした。\n"),
              std::string::npos);
}

TEST(ExecComSetReplicator, ParametersReachTheReplicator)
{
    float f[REPLICATOR_FLOAT_COUNT];
    // i / 64 is exact in float and different for each i, so each value shows which slot it landed
    // in.
    for (int i = 0; i < REPLICATOR_FLOAT_COUNT; ++i) f[i] = static_cast<float>(i) / 64.0f;
    // The arguments in order are count 3, interval 10, spawns 2, aim mode 1, category 13, prop
    // code -1, sound index -1, prop name and floats. Then come TRUE and FALSE, which read back as
    // slave mode 1 and follow master 0, and finally the sound name.
    Set set(CGComSet::CreateReplicatorComponent(3, 10, 2, 1, 13, -1, -1, "Spark", f, TRUE, FALSE, "Fire"));
    Probe p("p", nullptr);
    ASSERT_EQ(p.ExecComSet(set.get()), 1);
    CGReplicator* r = p.GetReplicator(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetCount(), 3);
    EXPECT_EQ(r->GetInterval(), 10);
    EXPECT_EQ(r->GetSpawns(), 2);
    EXPECT_EQ(r->GetAimMode(), 1);
    EXPECT_EQ(r->GetMoveCategory(), 13);
    EXPECT_EQ(r->GetPropCode(), -1);
    EXPECT_STREQ(r->GetPropName().GetText(), "Spark");
    EXPECT_EQ(r->GetSoundIndex(), -1);
    EXPECT_STREQ(r->GetSoundName().GetText(), "Fire");
    EXPECT_EQ(r->GetSlaveMode(), 1);
    EXPECT_EQ(r->GetFollowMaster(), 0);
    const CGCoordinate* coords[3] = {&r->GetBase(), &r->GetStep(), &r->GetSpawn()};
    for (int k = 0; k < 3; ++k) {
        // Base, step and spawn start at floats 0, 21 and 42. Within each, the velocities start at
        // offset 6, the accelerations at 12 and alpha at 18.
        const float* g = f + 21 * k;
        for (int32_t a = 0; a < 6; ++a) {
            EXPECT_EQ(coords[k]->GetPos(a), g[a]);
            EXPECT_EQ(coords[k]->GetVel(a), g[6 + a]);
            EXPECT_EQ(coords[k]->GetAcc(a), g[12 + a]);
        }
        EXPECT_EQ(coords[k]->GetAlpha(), g[18]);
        EXPECT_EQ(coords[k]->GetAlphaVel(), g[19]);
        EXPECT_EQ(coords[k]->GetAlphaAcc(), g[20]);
    }

    // Replication off: success, nothing added.
    Probe off("off", nullptr);
    off.SetReplicationOff(1);
    ASSERT_EQ(off.ExecComSet(set.get()), 1);
    EXPECT_EQ(off.GetReplicatorCount(), 0);

    LogCapture logs("replicator");
    // Prop code -1 and an empty name leave nothing to spawn, so the set fails and the count stays
    // at the one replicator added above.
    Set unnamed(CGComSet::CreateReplicatorEneShot(1, 1, 1, 0, -1, -1, "", nullptr, FALSE, FALSE, ""));
    EXPECT_EQ(p.ExecComSet(unnamed.get()), 0);
    EXPECT_EQ(p.GetReplicatorCount(), 1);
    EXPECT_NE(logs.Errors().find("CGComponent::ExecComSet_ReplicatorEneShot : 特性コード・特性名称が指定されていません。\n"),
              std::string::npos);
}

TEST(ExecComSetReplicator, RandomParametersAreDrawnInTableOrder)
{
    // Spreads on L0, L5 and two floats: the draws must land on them in that order.
    Set set(CGComSet::CreateReplicatorComponent(1, 1, 1, 0, 13, 2, -2, "P", nullptr, FALSE, FALSE, ""));
    // SetLong and GetFloat replace single parameters after the factory has built the set. Float 62
    // is the spawn coordinate's alpha acceleration (2 × 21 + 20).
    set->SetLong(0, CGRndLong(1, 100, 0));
    set->SetLong(5, CGRndLong(2, 1000, 0));
    *set->GetFloat(0) = CGRndFloat(0, 50, 0);
    *set->GetFloat(62) = CGRndFloat(0, 0.5f, 0);

    // The same seed and the same four evaluations in table order give the values that the
    // execution must reproduce draw for draw.
    MzSrand(123456);
    int32_t l0 = CGRndLong(1, 100, 0).Evaluate();
    int32_t l5 = CGRndLong(2, 1000, 0).Evaluate();
    float f0 = CGRndFloat(0, 50, 0).Evaluate();
    float f62 = CGRndFloat(0, 0.5f, 0).Evaluate();
    // A first draw equal to the 1 passed in could not be told apart from an undrawn value, so that
    // outcome stops the test.
    ASSERT_NE(l0, 1);

    MzSrand(123456);
    Probe p("p", nullptr);
    ASSERT_EQ(p.ExecComSet(set.get()), 1);
    CGReplicator* r = p.GetReplicator(0);
    EXPECT_EQ(r->GetCount(), l0);
    EXPECT_EQ(r->GetPropCode(), l5);
    EXPECT_EQ(r->GetBase().GetPos(AXIS_X), f0);
    EXPECT_EQ(r->GetSpawn().GetAlphaAcc(), f62);
}

// Runs a stage whose owner fires a random replicator and returns the bits of
// every spawn's position after some frames.
std::vector<uint32_t> ReplayPositions()
{
    // Each run builds its own stage and reseeds, so both runs start from the same state.
    FakeDGScope graphics;
    ProbeStage stage;
    EXPECT_EQ(stage.Initialize(), 1);
    MzSrand(123456);
    Probe* owner = new Probe("owner", nullptr);
    owner->SetPos(10, 20, 0);
    stage.Request(MOVE_ENEMY, owner);
    // Count 4, interval 3 and 3 spawns per firing, into MOVE_ENESHOT with prop code 5.
    Set fire(CGComSet::CreateReplicatorComponent(4, 3, 3, 0, MOVE_ENESHOT, 5, -2, "Shot", nullptr, FALSE, FALSE, ""));
    *fire->GetFloat(6) = CGRndFloat(1, 2, -1);          // base X velocity
    *fire->GetFloat(7) = CGRndFloat(0, 0.75f, 0);       // base Y velocity
    *fire->GetFloat(48) = CGRndFloat(0, 0.5f, -0.25f);  // per-spawn X velocity
    EXPECT_EQ(owner->ExecComSet(fire.get()), 1);
    std::vector<uint32_t> bits;
    for (int f = 0; f < 15; ++f) {
        EXPECT_EQ(stage.Move(16), 1);
        // Each spawn moves by its velocity through a random-free step.
        for (Probe* s : stage.built) s->CalculateNextState(1.0f);
    }
    // Only X and Y of each spawn are kept: 12 spawns give 24 values.
    for (Probe* s : stage.built) {
        for (int32_t a = 0; a < 2; ++a) {
            float v = s->GetPos(a);
            uint32_t u;
            // Copying the bits makes the comparison exact, with no tolerance, and with -0 and NaN
            // patterns kept distinct.
            std::memcpy(&u, &v, sizeof u);
            bits.push_back(u);
        }
    }
    return bits;
}

TEST(ExecComSetReplicator, TwoRunsFromTheSceneSeedAreBitIdentical)
{
    std::vector<uint32_t> first = ReplayPositions();
    std::vector<uint32_t> second = ReplayPositions();
    EXPECT_EQ(first.size(), 24u) << "four firings of three spawns";
    EXPECT_EQ(first, second);
}

// The rows are damage, shield and the damaging flag, then the expected shield, the damaged and hit
// flags, exploded and exist. The shield stops at 0 (7 on 5 gives 0), a shield of 0 explodes even
// on 0 or -4 damage, negative damage adds nothing back, and with damaging off nothing changes.
TEST(ExecComSetDamage, ShieldFlagsAndExplosion)
{
    struct Case {
        int32_t damage, shield, enable;
        int32_t shieldAfter, damaged, hit, exploded, exist;
    };
    const Case table[] = {
        {7, 5, 1, 0, 1, 1, 1, 0},  {0, 0, 1, 0, 0, 0, 1, 0},   {0, 5, 1, 5, 0, 0, 0, 1},
        {3, 5, 0, 5, 0, 0, 0, 1},  {3, 5, 1, 2, 1, 1, 0, 1},   {5, 5, 1, 0, 1, 1, 1, 0},
        {-4, 5, 1, 5, 0, 0, 0, 1}, {-4, 0, 1, 0, 0, 0, 1, 0},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(std::to_string(c.damage) + " on " + std::to_string(c.shield) + " enable " +
                     std::to_string(c.enable));
        CGCmpScript s;
        s.SetShield(c.shield);
        s.SetEnableDamaging(c.enable);
        Set dmg(CGComSet::CreateDamage(L(c.damage)));
        ASSERT_EQ(s.ExecComSet(dmg.get()), 1);
        EXPECT_EQ(s.GetShield(), c.shieldAfter);
        EXPECT_EQ(s.GetDamaged(), c.damaged);
        EXPECT_EQ(s.GetHitFlag(), c.hit);
        EXPECT_EQ(s.GetExploded(), c.exploded);
        EXPECT_EQ(s.GetExist(), c.exist);
    }
}

// Both hits in one frame count, 10 - 1 - 1 = 8, and a single Move clears the damaged flag.
TEST(ExecComSetDamage, DamagedFlagLastsOneMove)
{
    CGCmpScript s;
    s.SetShield(10);
    Set dmg(CGComSet::CreateDamage(L(1)));
    s.ExecComSet(dmg.get());
    s.ExecComSet(dmg.get());
    EXPECT_EQ(s.GetShield(), 8) << "two hits in one frame both count";
    EXPECT_EQ(s.GetDamaged(), 1);
    ASSERT_EQ(s.Move(16, 1.0f), 1);
    EXPECT_EQ(s.GetDamaged(), 0);
}

// A script component set up with shield, power and the two enable flags.
struct Fighter {
    CGCmpScript c;
    Fighter(int32_t shield, int32_t power, int32_t damaging, int32_t attacking)
    {
        c.SetShield(shield);
        c.SetPower(power);
        c.SetEnableDamaging(damaging);
        c.SetEnableAttacking(attacking);
    }
};

// The attacker's power comes off the target's shield if the target takes damage. The target's
// power comes off the attacker's shield if the target attacks. Both ways: 5 - 3 = 2 and 10 - 4 =
// 6. A destroyed target still reflects: 5 - 9 goes to 0, yet the attacker drops to 6. An attacker
// at 1 hit by 4 is destroyed, while the target keeps 50 - 9 = 41.
TEST(HitExchange, AttackerAndTargetTradePowers)
{
    struct Case {
        const char* what;
        int32_t aShield, aPower, aDamaging, aAttacking;
        int32_t bShield, bPower, bDamaging, bAttacking;
        int32_t aAfter, bAfter;
        int32_t aExist, bExist;
    };
    const Case table[] = {
        {"both ways", 10, 3, 1, 1, 5, 4, 1, 1, 6, 2, 1, 1},
        {"target takes no damage but reflects its power", 10, 3, 1, 1, 5, 2, 0, 1, 8, 5, 1, 1},
        {"attacker not attacking sends an empty set", 10, 3, 1, 0, 5, 4, 1, 1, 6, 5, 1, 1},
        {"target not attacking reflects nothing", 10, 3, 1, 1, 5, 4, 1, 0, 10, 2, 1, 1},
        {"target destroyed still reflects", 10, 9, 1, 1, 5, 4, 1, 1, 6, 0, 1, 0},
        {"attacker destroyed by the reflection", 1, 9, 1, 1, 50, 4, 1, 1, 0, 41, 0, 1},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        Fighter a(c.aShield, c.aPower, c.aDamaging, c.aAttacking);
        Fighter b(c.bShield, c.bPower, c.bDamaging, c.bAttacking);
        ProbeStage stage;
        ASSERT_EQ(stage.OnAffect(&a.c, &b.c), 1);
        EXPECT_EQ(a.c.GetShield(), c.aAfter);
        EXPECT_EQ(b.c.GetShield(), c.bAfter);
        EXPECT_EQ(a.c.GetExist(), c.aExist);
        EXPECT_EQ(b.c.GetExist(), c.bExist);
    }

    // Dead on either side: nothing happens.
    Fighter a(10, 3, 1, 1), b(5, 4, 1, 1);
    // A dead target or a dead attacker makes DoAffect return 1 without dealing any damage.
    b.c.SetExist(0);
    EXPECT_EQ(a.c.DoAffect(&b.c), 1);
    EXPECT_EQ(b.c.GetShield(), 5);
    b.c.SetExist(1);
    a.c.SetExist(0);
    EXPECT_EQ(a.c.DoAffect(&b.c), 1);
    EXPECT_EQ(b.c.GetShield(), 5);
    LogCapture logs("affect");
    a.c.SetExist(1);
    // A null target is the one refusal: DoAffect returns 0 and logs a message.
    EXPECT_EQ(a.c.DoAffect(nullptr), 0);
    EXPECT_NE(logs.Errors().find("CGComponent::DoAffect : ターゲットが NULL です。\n"), std::string::npos);
}

// A component that makes its target move: exchange of plain command sets.
class Pusher : public Probe {
public:
    Pusher() : Probe("pusher", nullptr) {}
    // The effect list is applied to the target and the reflection list to the attacker, so b moves
    // 5 on X and a gets a Y velocity of -1.
    int CreateEffectComSets(ComSetList& list) override
    {
        list.Add(CGComSet::CreateAddPos(AXIS_X, CGRndFloat(5, 0, 0)));
        return 1;
    }
    int CreateReflectComSets(ComSetList& list) override
    {
        list.Add(CGComSet::CreateSetVel(AXIS_Y, CGRndFloat(-1, 0, 0)));
        return 1;
    }
};

TEST(HitExchange, TwoComponentsExchangeTheirCommandSets)
{
    Pusher a;
    Pusher b;
    ASSERT_EQ(a.DoAffect(&b), 1);
    EXPECT_EQ(b.GetPos(AXIS_X), 5.0f) << "the attacker's effect";
    EXPECT_EQ(a.GetVel(AXIS_Y), -1.0f) << "the target's reflection";
    // a's own effect never reaches a, so its X stays 0.
    EXPECT_EQ(a.GetPos(AXIS_X), 0.0f);
}

// Sounds through a sound unit with a device (SDL's dummy driver).
class ExecPlayWav : public ::testing::Test {
protected:
    // The video driver is set only if none is set already, because setenv with 0 keeps an existing
    // value. The sound unit needs a window. AddWav returns the index each name gets, 0 for "Zero"
    // and 1 for "Fire", and the sets below rely on those indices.
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        mztest::UseAudioDriver("dummy");
        HWND w = CreateGameWindow(WinWindowDesc{"Marzolet", "wav", 64, 64, false, false, nullptr});
        ASSERT_NE(w, nullptr);
        mztest::WriteText("tone.wav", mztest::ConstantWav(1000, 200));
        CGSoundUnit* unit = GetSoundUnit();
        unit->SetWindow(w);
        ASSERT_EQ(unit->Initialize(8), 1);
        ASSERT_EQ(unit->AddWav("tone.wav", "Zero", 1), 0);
        ASSERT_EQ(unit->AddWav("tone.wav", "Fire", 1), 1);
    }
    // Releases the sound unit shared by the whole suite.
    static void TearDownTestSuite() { GetSoundUnit()->Release(); }
};

TEST_F(ExecPlayWav, KnownUnknownAndNegativeIndices)
{
    LogCapture logs("playwav");
    Probe p("p", nullptr);
    // An index that already matches the name plays without a resolution message.
    Set resolved(CGComSet::CreatePlayWav("Fire", 1));
    EXPECT_EQ(p.ExecComSet(resolved.get()), 1);
    EXPECT_EQ(logs.Messages().find("再生時に名前解決を行いました"), std::string::npos);

    // Index -1 makes the name resolve at play time, and that is logged once.
    Set late(CGComSet::CreatePlayWav("Fire", -1));
    EXPECT_EQ(p.ExecComSet(late.get()), 1);
    EXPECT_EQ(Count(logs.Messages(), "CGComponent::ExecComSet_PlayWav : 再生時に名前解決を行いました。\n"), 1u);

    Set missing(CGComSet::CreatePlayWav("Nowhere", -1));
    // A name with no sound still returns 1. After the first execution the set's index holds -2,
    // and the missing name is logged only that one time.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p.ExecComSet(missing.get()), 1) << "play goes on without the sound";
    EXPECT_EQ(missing->GetLong(0)->GetValue(), -2);
    EXPECT_EQ(Count(logs.Errors(), "Nowhere"), 1u) << "the missing name is logged once";

    // Other negative indices, here -5, are refused with 0.
    Set negative(CGComSet::CreatePlayWav("Fire", -5));
    EXPECT_EQ(p.ExecComSet(negative.get()), 0);
    EXPECT_NE(logs.Errors().find("負のインデックスが指定されました。(-5)\n"), std::string::npos);
}

}  // namespace

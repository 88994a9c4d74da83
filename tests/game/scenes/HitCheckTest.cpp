// The scene's hit checks on the real layer: area strikes take one damage per
// target and frame whatever boxes and cells collect it; Sayuki's blade and
// laser strike at their powers; own shots and the ship meet enemies through
// the engine's exchange; items touched by the ship are collected once.
#include "tests/game/scenes/GameSceneKit.h"

#include "game/actors/CmpJiki.h"
#include "game/actors/CmpIruka.h"
#include "game/actors/CmpJikiHitomi.h"
#include "game/actors/CmpJikiSayuki.h"
#include "scene/kit/Cmp2DAnim.h"
#include "scene/core/CmpScript.h"
#include "scene/core/HitAreaModel.h"

#include <gtest/gtest.h>

using namespace gamescene;

namespace {

// A script component with one box of half-size `half`, at (x, y).
template <typename T>
T* WithBox(T* c, float x, float y, float half, int32_t shield, int32_t power = 0)
{
    // The box runs from -half to +half in X and Y and from -50 to 50 in Z, measured from the
    // position set at the end, so a half of 30 at the origin covers -30 to 30.
    auto* box = new CGHitAreaModelBoundaryBox();
    box->SetBox(-half, -half, -50.0f, half, half, 50.0f);
    c->AddHitAreaModel(box);
    // The shield is what each strike takes its power from. The power defaults to 0, so a target
    // built here deals nothing unless a power is given.
    c->SetShield(shield);
    c->SetPower(power);
    c->SetPos(x, y, 0.0f);
    return c;
}

// A scene whose hit check strikes twice more after its own, with a blade-like
// box and a laser-like box that both cover the origin.
class TwoBoxScene : public TestScene {
public:
    // These are public so each test can reshape the two boxes after Initialize; anchor is the
    // component passed to StrikeArea as the one that strikes.
    CGHitAreaModelBoundaryBox blade, laser;
    CGCmpScript anchor;
    int HitCheck() override
    {
        // The stage's own check runs first, and a zero from it ends the check without the extra
        // strikes. Because of the &&, the laser box strikes only when the blade's StrikeArea
        // returns nonzero.
        if (!CGStageCommon::HitCheck()) return 0;
        return StrikeArea(&blade, &anchor, 2000, "blade shots\n", "blade enemies\n") &&
               StrikeArea(&laser, &anchor, 300, "laser shots\n", "laser enemies\n");
    }
};

class HitCheckTest : public GameSceneTest {};

TEST_F(HitCheckTest, ATargetInTwoBoxesAndSeveralCellsTakesOneStrikeAFrame)
{
    TwoBoxScene scene;
    ASSERT_EQ(scene.Initialize(), 1);
    // The blade's box covers ±60 around the origin. The laser's box runs from X 0 to 900 within
    // ±120 in Y. Both therefore cover the enemy at the origin and the shot at (10, 0).
    scene.blade.SetBox(-60, -60, -100, 60, 60, 100);
    scene.laser.SetBox(0, -120, -100, 900, 120, 100);
    // Spans four cells of the 100 x 60 grid around the origin.
    CGCmpEnemy* enemy = WithBox(scene.CreateEnemy(), 0.0f, 0.0f, 30.0f, 10000);
    ASSERT_EQ(scene.Request(MOVE_ENEMY, enemy), 1);
    CGCmpEneShot* shot = WithBox(scene.CreateEneShot(), 10.0f, 0.0f, 5.0f, 10000);
    ASSERT_EQ(scene.Request(MOVE_ENESHOT, shot), 1);
    // In each frame both targets sit in both boxes and in several cells, yet each loses only the
    // blade's 2000. It is not 2000 + 300, and it is not once per cell: after frame 2 the shield is
    // 10000 - 4000 = 6000.
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_EQ(scene.Frame(), 1);
        EXPECT_EQ(enemy->GetShield(), 10000 - 2000 * frame) << frame;
        EXPECT_EQ(shot->GetShield(), 10000 - 2000 * frame) << frame;
    }
    // Only the laser's box: its power.
    scene.blade.SetBox(500, 500, 0, 501, 501, 1);
    ASSERT_EQ(scene.Frame(), 1);
    EXPECT_EQ(enemy->GetShield(), 4000 - 300);
}

TEST_F(HitCheckTest, AStruckEnemyThatDiesTakesNoSecondStrike)
{
    TwoBoxScene scene;
    ASSERT_EQ(scene.Initialize(), 1);
    scene.blade.SetBox(-60, -60, -100, 60, 60, 100);
    // Both boxes cover the shot. Its 1500 shield is below the blade's 2000, so the first strike
    // kills it. The test expects it gone from its category and no error logged, which means the
    // laser never strikes it again.
    scene.laser.SetBox(-60, -60, -100, 60, 60, 100);
    auto* dying = static_cast<CGCmpScript*>(WithBox(scene.CreateEneShot(), 0.0f, 0.0f, 5.0f, 1500));
    ASSERT_EQ(scene.Request(MOVE_ENESHOT, dying), 1);
    ASSERT_EQ(scene.Frame(), 1);
    EXPECT_EQ(scene.GetMoveCategory(MOVE_ENESHOT)->GetCount(), 0);
    EXPECT_EQ(Errors(), "");
}

class SayukiHitTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        // The run state takes the character before the scene is initialized, so that AppearJiki
        // brings in Sayuki's ship; the dynamic_cast then checks that it did.
        State()->Initialize(CHARACTER_SAYUKI);
        ASSERT_EQ(scene.Initialize(), 1);
        ASSERT_EQ(scene.AppearJiki(), 1);
        sayuki = dynamic_cast<CGCmpJikiSayuki*>(scene.GetJiki(0));
        ASSERT_NE(sayuki, nullptr);
        // The ship enters over up to 100 frames; input only takes effect once it reaches
        // JIKI_NORMAL.
        for (int i = 0; i < 100 && sayuki->GetJikiState() != JIKI_NORMAL; ++i) ASSERT_EQ(scene.Frame(), 1);
        ASSERT_EQ(sayuki->GetJikiState(), JIKI_NORMAL);
        // A full gauge, so the 'C' press below can start the blade.
        sayuki->SetBladeGauge(GameRules.BLADE_CAPACITY);
        // Just in front of her, across the grid line at X -100.
        enemy = WithBox(scene.CreateEnemy(), sayuki->GetPos(AXIS_X) + 25.0f, sayuki->GetPos(AXIS_Y), 20.0f, 100000);
        ASSERT_EQ(scene.Request(MOVE_ENEMY, enemy), 1);
    }
    TestScene scene;
    CGCmpJikiSayuki* sayuki = nullptr;
    CGCmpEnemy* enemy = nullptr;
};

TEST_F(SayukiHitTest, TheBladeCutsOnceAFrameForItsTwelveCuttingSteps)
{
    // Holding 'C' for one frame starts the blade. Its step 0 cuts in this frame, before `before`
    // is read, so the loop never sees that cut.
    ASSERT_EQ(scene.Frame({'C'}), 1);
    ASSERT_TRUE(sayuki->IsBladeActive());
    int cuts = 0;
    int32_t before = enemy->GetShield();
    // Over 60 frames, each frame whose shield differs from the last counts as one cut, and each
    // cut must be exactly BLADE_POWER.
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(scene.Frame(), 1);
        int32_t now = enemy->GetShield();
        if (now != before) {
            EXPECT_EQ(before - now, GameRules.BLADE_POWER);
            ++cuts;
        }
        before = now;
    }
    // Step 0 cut in the frame of the push, steps 1 to 11 after it.
    EXPECT_EQ(cuts, 11);
    // Twelve cuts in all: the 11 counted by the loop and the one made in the frame of the push.
    EXPECT_EQ(enemy->GetShield(), 100000 - 12 * GameRules.BLADE_POWER);
    EXPECT_FALSE(sayuki->IsLaserActive());
}

TEST_F(SayukiHitTest, TheLaserBurnsAtItsPowerOnceAFrame)
{
    // 'C' is held until the laser is active, for at most BLADE_FREEZE + 13 frames. The loop stops
    // at the first active frame.
    for (int i = 0; i < GameRules.BLADE_FREEZE + 13 && !sayuki->IsLaserActive(); ++i) ASSERT_EQ(scene.Frame({'C'}), 1);
    ASSERT_TRUE(sayuki->IsLaserActive());
    const int32_t before = enemy->GetShield();
    for (int i = 0; i < 5; ++i) ASSERT_EQ(scene.Frame(), 1);
    // Five frames, each lowering the shield by LASER_POWER once: the total is 5 × LASER_POWER.
    EXPECT_EQ(before - enemy->GetShield(), 5 * GameRules.LASER_POWER);
}

TEST_F(SayukiHitTest, OwnShotsMeetEnemiesAndTheShipCollectsItemsOnce)
{
    // Plain script components are entered straight into the own-shot and item categories. The shot
    // sits on the enemy with power 100 and shield 1.
    auto* shot = new CGCmpScript();
    shot->Initialize();
    WithBox(shot, enemy->GetPos(AXIS_X), enemy->GetPos(AXIS_Y), 4.0f, 1, 100);
    ASSERT_EQ(scene.Request(MOVE_JIKISHOT, shot), 1);
    auto* item = new CGCmpScript();
    item->Initialize();
    // The item is placed on the ship itself, so the first frame's check touches it.
    WithBox(item, sayuki->GetPos(AXIS_X), sayuki->GetPos(AXIS_Y), 4.0f, 1);
    ASSERT_EQ(scene.Request(MOVE_ITEM, item), 1);
    const int32_t before = enemy->GetShield();
    ASSERT_EQ(scene.Frame(), 1);
    // Only a drop is required here, not its size.
    EXPECT_LT(enemy->GetShield(), before);
    // After one frame the item is gone from its category, collected a single time.
    EXPECT_EQ(scene.GetMoveCategory(MOVE_ITEM)->GetCount(), 0);
}

class HitomiHitTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        State()->Initialize(CHARACTER_HITOMI);
        ASSERT_EQ(scene.Initialize(), 1);
        ASSERT_EQ(scene.AppearJiki(), 1);
        hitomi = dynamic_cast<CGCmpJikiHitomi*>(scene.GetJiki(0));
        ASSERT_NE(hitomi, nullptr);
        for (int i = 0; i < 100 && hitomi->GetJikiState() != JIKI_NORMAL; ++i) ASSERT_EQ(scene.Frame(), 1);
        ASSERT_EQ(hitomi->GetJikiState(), JIKI_NORMAL);
        iruka = hitomi->GetIruka();
        ASSERT_NE(iruka, nullptr);
    }
    // Each shot has a half-size of 3 and a shield of 100000, so strikes never remove it. EXPECT is
    // used rather than ASSERT because this function returns a value.
    CGCmpEneShot* Shot(float x, float y)
    {
        CGCmpEneShot* shot = WithBox(scene.CreateEneShot(), x, y, 3.0f, 100000);
        EXPECT_EQ(scene.Request(MOVE_ENESHOT, shot), 1);
        return shot;
    }
    // Counts the CGCmp2DAnim components in the explosion category, where grazes leave their
    // sparks.
    int Sparks()
    {
        int n = 0;
        for (CGComponent* c = scene.GetMoveCategory(MOVE_EXPLOSION)->GetHead(); c; c = c->GetNext()) {
            n += dynamic_cast<CGCmp2DAnim*>(c) != nullptr;
        }
        return n;
    }
    TestScene scene;
    CGCmpJikiHitomi* hitomi = nullptr;
    CGCmpIruka* iruka = nullptr;
};

TEST_F(HitomiHitTest, AShotRestingInTheGrazeBoxGrazesOnceWithOneSpark)
{
    // The flow starts at zero, so the graze's gain can be read straight off the gauge.
    State()->SetFlow(0);
    CGCmpEneShot* shot = Shot(hitomi->GetPos(AXIS_X), hitomi->GetPos(AXIS_Y) + 40.0f);
    // The shot rests 40 above the ship for ten frames. The flow still rises by one
    // HITOMI_KASURI_UNIT, with one spark, and the shot survives.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(scene.Frame(), 1);
    EXPECT_EQ(State()->GetFlow(), GameRules.HITOMI_KASURI_UNIT);
    EXPECT_EQ(Sparks(), 1);
    EXPECT_EQ(shot->GetExist(), 1);
    // A second shot grazes too, never past the gauge's maximum.
    State()->SetFlow(GameRules.HITOMI_GAUGE_MAX - 1);
    Shot(hitomi->GetPos(AXIS_X), hitomi->GetPos(AXIS_Y) - 40.0f);
    ASSERT_EQ(scene.Frame(), 1);
    EXPECT_EQ(State()->GetFlow(), GameRules.HITOMI_GAUGE_MAX);
    EXPECT_EQ(Sparks(), 2);
    EXPECT_EQ(Errors(), "");
}

TEST_F(HitomiHitTest, TheDolphinAbsorbsShotsOnlyWhilePlaced)
{
    // The dolphin is not placed, so a shot at its position passes through unharmed. It is then
    // removed by hand so it does not count below.
    ASSERT_EQ(iruka->IsSet(), 0);
    CGCmpEneShot* passing = Shot(iruka->GetGlobalPos(AXIS_X), iruka->GetGlobalPos(AXIS_Y));
    ASSERT_EQ(scene.Frame(), 1);
    EXPECT_EQ(passing->GetExist(), 1);
    passing->SetExist(0);

    ASSERT_EQ(scene.Frame({'C'}), 1);  // placed to the right
    // Thirty frames give the dolphin time to settle in place before IsSet is checked.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(scene.Frame(), 1);
    ASSERT_EQ(iruka->IsSet(), 1);
    const int32_t anger = iruka->GetAnger();
    CGCmpEneShot* absorbed = Shot(iruka->GetGlobalPos(AXIS_X), iruka->GetGlobalPos(AXIS_Y));
    ASSERT_EQ(scene.Frame(), 1);
    EXPECT_EQ(scene.GetMoveCategory(MOVE_ENESHOT)->GetCount(), 0) << "the shot is gone";
    (void)absorbed;
    // The anger must rise by at least one shot's unit, less one IRUKA_ANGRY_REDUCE, which allows
    // for a frame of decay.
    EXPECT_GE(iruka->GetAnger(), anger + GameRules.IRUKA_ANGRY_UNIT_ENESHOT - GameRules.IRUKA_ANGRY_REDUCE);
}

TEST_F(HitomiHitTest, BothLasersOnOneEnemyStrikeItOnceAFrame)
{
    // The enemy sits 200 to the right of the ship with a half-size of 60, where the lasers reach
    // it.
    CGCmpEnemy* enemy = WithBox(scene.CreateEnemy(), hitomi->GetPos(AXIS_X) + 200.0f, hitomi->GetPos(AXIS_Y), 60.0f, 100000);
    ASSERT_EQ(scene.Request(MOVE_ENEMY, enemy), 1);
    // A full gauge, so that 'X' fires the laser within five frames.
    State()->SetFlow(GameRules.HITOMI_GAUGE_MAX);
    for (int i = 0; i < 5 && !hitomi->IsLaserActive(); ++i) ASSERT_EQ(scene.Frame({'X'}), 1);
    ASSERT_TRUE(hitomi->IsLaserActive());
    const int32_t before = enemy->GetShield();
    for (int i = 0; i < 4; ++i) ASSERT_EQ(scene.Frame(), 1);
    // Four frames of both lasers cost four HITOMI_LASER_POWER in total, once a frame and not once
    // per laser.
    EXPECT_EQ(before - enemy->GetShield(), 4 * GameRules.HITOMI_LASER_POWER);
}

}  // namespace

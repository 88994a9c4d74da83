// Items on a test scene: the launch, the area, the pull toward Sayuki's ship,
// Hitomi's dolphin and Misaki's push, and what a touch gives.
#include "game/actors/CmpItem.h"
#include "scene/script/ComSet.h"
#include "tests/game/actors/ActorStageKit.h"

namespace {

using namespace actorstage;

// A ship that keeps the command sets it is sent.
class Catcher : public CGCmpScript {
public:
    // One entry per set: the code and its first long, or 0 when the set has no longs.
    std::vector<std::pair<int32_t, int32_t>> got;  // code, long 0
    int Draw(uint32_t, float, int32_t) override { return 1; }
    int DrawQueue() override { return 1; }
    int ExecComSet(CGComSet* set) override
    {
        // The count is checked first, so a set without longs records 0.
        got.emplace_back(set->GetCode(), set->GetLongCount() ? set->GetLong(0)->GetValue() : 0);
        return 1;
    }
};

class Items : public ActorTest {
protected:
    CGCmpItem* Item(float x, float y)
    {
        auto* item = new CGCmpItem();
        item->Initialize();
        // Configure(0) makes a normal item, as OnlyCodesZeroAndOneConfigure checks.
        EXPECT_EQ(item->Configure(0), 1);
        item->SetPos(x, y, 0);
        EXPECT_EQ(stage.Request(MOVE_ITEM, item), 1);
        return item;
    }
    // Launched, then held still where the test wants it.
    CGCmpItem* StillItem(float x, float y)
    {
        CGCmpItem* item = Item(0, 0);
        // The first frame applies the launch. StopMove then clears it, so the position set next
        // holds.
        Frame();
        item->StopMove();
        item->SetPos(x, y, 0);
        return item;
    }
    Catcher* ShipAt(float x, float y)
    {
        auto* ship = new Catcher();
        ship->SetPos(x, y, 0);
        EXPECT_EQ(stage.Request(MOVE_JIKI, ship), 1);
        // SetJiki makes it the ship that items pull toward and touch.
        stage.SetJiki(ship);
        return ship;
    }
};

TEST_F(Items, LaunchesForwardWithFloatRandomSpeedsAndDriftsBack)
{
    state->SetCharacter(0);
    MzSrand(99);
    CGCmpItem* item = Item(0, 0);
    Frame();
    // The same seed gives the item's three draws again, in the same order: x speed, y speed, spin.
    MzSrand(99);
    // The x speed lies in 1.9 to just under 3.9, and the y speed in -4 to just under 4.
    const float vx = 2.0f + 2.0f * static_cast<float>(MzRand() & 511) / 512.0f - 0.1f;
    const float vy = 8.0f * static_cast<float>(MzRand() & 511) / 512.0f - 4.0f;
    const float spin = (MzRand() / 32767.0f) / 10.0f;
    EXPECT_FLOAT_EQ(item->GetVel(AXIS_X), vx);
    EXPECT_FLOAT_EQ(item->GetVel(AXIS_Y), vy);
    EXPECT_FLOAT_EQ(item->GetVel(AXIS_RX), spin);
    EXPECT_FLOAT_EQ(item->GetAcc(AXIS_X), -0.1f);
    Frame();
    // The second frame only adds the -0.1 acceleration; the speed is not drawn again.
    EXPECT_FLOAT_EQ(item->GetVel(AXIS_X), vx - 0.1f);  // launched once only
}

TEST_F(Items, StayOnTheAreaBoundsAndLeaveJustBeyond)
{
    state->SetCharacter(0);
    struct Case {
        float x, y;
        bool stays;
    } cases[] = {{600, 0, true},  {600.5f, 0, false},  {-500, 0, true}, {-500.5f, 0, false},
                 {0, 300, true},  {0, 300.5f, false},  {0, -300, true}, {0, -300.5f, false}};
    for (const auto& c : cases) {
        StillItem(c.x, c.y);
        Frame();
        EXPECT_EQ(CountIn(stage, MOVE_ITEM), c.stays ? 1 : 0) << c.x << "," << c.y;
        // Removes the item so each case counts only its own.
        stage.KillMoveCategory(MOVE_ITEM);
    }
}

TEST_F(Items, SayukisShipPullsWithinTwoHundredAndThePullStaysBeyond)
{
    state->SetCharacter(1);
    ShipAt(0, 0);
    CGCmpItem* near = StillItem(200, 0);
    Frame();
    EXPECT_EQ(near->GetAttracted(), 1);
    // At 200 the pull is -200 x (20000 / 40000) / 200 = -0.5.
    EXPECT_FLOAT_EQ(near->GetAcc(AXIS_X), -200.0f * (20000.0f / 40000.0f) / 200.0f);
    near->StopMove();
    near->SetAcc(AXIS_Y, 0.25f);
    // At 200.5 the item is out of range: it is no longer attracted, and the old acceleration
    // stays.
    near->SetPos(200.5f, 0, 0);
    Frame();
    EXPECT_EQ(near->GetAttracted(), 0);
    EXPECT_FLOAT_EQ(near->GetAcc(AXIS_Y), 0.25f);  // kept from before
}

TEST_F(Items, AnAttractedItemShowsTheRingOnLayerEighteen)
{
    state->SetCharacter(1);
    ShipAt(0, 0);
    CGCmpItem* item = StillItem(100, 0);
    layer.dg.draws.clear();
    Frame();
    ASSERT_EQ(item->GetAttracted(), 1);
    auto rings = layer.dg.With(Format("obj %d ", StageCommonResources.objInvincibleField));
    ASSERT_EQ(rings.size(), 1u);
    // The ring line for an attracted item carries o0.7.
    EXPECT_NE(rings[0].find(" o0.7 cull0"), std::string::npos) << rings[0];
}

TEST_F(Items, MisakisPushAimsTheItemAtTwelveAUnitAStepOnlyOnThePush)
{
    state->SetCharacter(2);
    ShipAt(0, 0);
    // (120, 160) is 200 from the ship, so the unit direction toward it is (-0.6, -0.8). Twelve
    // times that gives -7.2 and -9.6.
    CGCmpItem* item = StillItem(120, 160);
    Frame({true});
    EXPECT_FLOAT_EQ(item->GetVel(AXIS_X), -12.0f * 0.6f);
    EXPECT_FLOAT_EQ(item->GetVel(AXIS_Y), -12.0f * 0.8f);
    item->StopMove();
    // The push acts only on the frame the key goes down, so holding it adds nothing.
    Frame({true});  // held: nothing new
    EXPECT_FLOAT_EQ(item->GetVel(AXIS_X), 0.0f);
    Frame({false});
    item->StopMove();
    // At distance 0 there is no direction. The test checks that the velocity stays and the
    // position stays finite.
    item->SetPos(0, 0, 0);
    item->SetVel(AXIS_X, 3.0f);
    Frame({true});  // on the ship: no direction, the velocity stays
    EXPECT_FLOAT_EQ(item->GetVel(AXIS_X), 3.0f);
    EXPECT_TRUE(std::isfinite(item->GetPos(AXIS_X)));
}

TEST_F(Items, HitomisItemsFarFromHerGoToHerDolphin)
{
    state->SetCharacter(3);
    // The ship at -300 is 450 from the item, but the dolphin at 100 is 50 from it. The negative x
    // acceleration shows the pull goes toward the dolphin.
    Catcher* ship = ShipAt(-300, 0);
    auto* dolphin = new Catcher();
    ship->AddSlave(dolphin, 0);
    dolphin->SetPos(100, 0, 0);
    CGCmpItem* item = StillItem(150, 0);
    Frame();
    EXPECT_EQ(item->GetAttracted(), 1);
    EXPECT_LT(item->GetAcc(AXIS_X), 0.0f);
}

TEST_F(Items, ATouchCountsScoresAndSendsTheFlowOfFive)
{
    state->SetCharacter(1);
    state->SetScore(0);
    Catcher* ship = ShipAt(0, 0);
    ship->SetPower(0);
    CGCmpItem* item = StillItem(0, 0);
    // The ship's touch consumes the item, adds ITEM_SCORE, counts one item and sends the ship the
    // flow set with the value 5.
    ASSERT_EQ(ship->DoAffect(item), 1);
    EXPECT_EQ(item->GetExist(), 0);
    EXPECT_EQ(state->GetScore(), GameRules.ITEM_SCORE);
    EXPECT_EQ(stage.GetItemCount(), 1);
    ASSERT_EQ(ship->got.size(), 1u);
    EXPECT_EQ(ship->got[0], std::make_pair(static_cast<int32_t>(ComSet_RequestSendEValueA), 5));
}

TEST_F(Items, OnlyCodesZeroAndOneConfigure)
{
    CGCmpItem item;
    item.Initialize();
    // Code 2 is refused and sets up no hit area.
    EXPECT_EQ(item.Configure(2), 0);
    EXPECT_EQ(item.GetHitAreaModelCount(), 0);
    EXPECT_EQ(item.Configure(1), 1);
    EXPECT_EQ(item.GetItemCode(), 1);
    EXPECT_EQ(item.GetPower(), 0);
}

}  // namespace

// The game enemy on a test scene: its score scaled by the player's strength,
// small and large explosions, the item count, one score per destruction, and
// the order of the random draws of a large explosion.
#include "game/actors/CmpESPScore.h"
#include "game/actors/CmpItem.h"
#include "game/actors/CmpPiece.h"
#include "game/actors/CmpPulse.h"
#include "game/actors/CmpShot.h"
#include "game/actors/CmpSmoke.h"
#include "game/actors/CmpTarvoEnemy.h"
#include "scene/kit/Cmp2DAnim.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"
#include "tests/game/actors/ActorStageKit.h"

namespace {

using namespace actorstage;

// A ship stand-in with a shield and options as slaves.
class Ship : public CGCmpScript {
public:
    int Draw(uint32_t, float, int32_t) override { return 1; }
    int DrawQueue() override { return 1; }
};

class Enemy : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        // The property manager is a single shared instance, reset here and in TearDown so
        // properties added by one test do not reach the next.
        CGPropManager::GetInstance()->Initialize();
        prop = CGPropManager::GetInstance()->GetPropByIndex(CGPropManager::GetInstance()->AddProp("Foe"));
        ASSERT_NE(prop, nullptr);
    }
    void TearDown() override
    {
        CGPropManager::GetInstance()->Initialize();
        ActorTest::TearDown();
    }
    // An enemy of the property's shield, score 100, in category 9.
    CGCmpTarvoEnemy* Foe(int32_t propShield, int32_t shield = 100, int32_t item = -1)
    {
        // The property's shield, not the enemy's own shield, is what the tests vary for explosion
        // size and item count.
        prop->SetShield(propShield);
        auto* e = new CGCmpTarvoEnemy();
        e->Initialize();
        e->SetProp(prop);
        e->SetShield(shield);
        e->SetScore(100);
        e->SetItemCode(item);
        e->SetPos(50, 60, 0);
        EXPECT_EQ(stage.Request(MOVE_ENEMY, e), 1);
        return e;
    }
    int Shoot(CGComponent* target, int32_t power = 1000)
    {
        // A shot on the stack, destroyed on return. Its default power of 1000 destroys a
        // shield-100 enemy in one hit.
        CGCmpShot shot;
        shot.Initialize();
        shot.SetPower(power);
        return shot.DoAffect(target);
    }
    CGProp* prop = nullptr;
};

TEST_F(Enemy, ScoreGrowsWithThePlayersStrength)
{
    struct Case {
        int32_t character;
        int32_t shotLevel;
        int32_t options;  // -1: no ship
        int32_t shipShield;
        int32_t hitomiMax;
        // The expected multiple of the base score of 100.
        int32_t factor;
    } cases[] = {
        {0, 0, 4, 0, 3, 17}, {0, 0, 0, 0, 3, 1},  {0, 0, 1, 0, 3, 5},   {0, 0, -1, 0, 3, 17},
        {1, 0, 0, 0, 3, 1},  {1, 2, 0, 0, 3, 9},  {1, 4, 0, 0, 3, 17},  {2, 1, 0, 0, 3, 6},
        {2, 3, 0, 0, 3, 17}, {3, 0, 0, 3, 3, 17}, {3, 0, 0, 1, 3, 6},   {3, 0, 0, 1, 0, 17},
        {3, 0, -1, 0, 3, 17}, {7, 0, 0, 0, 3, 17},
    };
    for (const auto& c : cases) {
        state->SetCharacter(c.character);
        state->SetShotLevel(c.shotLevel);
        // GameRules is shared, mutable state, so each case sets the shield maximum it expects.
        GameRules.HITOMI_SHIELD_MAX = c.hitomiMax;
        Ship* ship = nullptr;
        if (c.options >= 0) {
            ship = new Ship();
            ship->SetShield(c.shipShield);
            for (int i = 0; i < c.options; ++i) ship->AddSlave(new Ship(), 1);
            stage.SetJiki(ship);
        } else {
            stage.SetJiki(nullptr);
        }
        CGCmpTarvoEnemy e;
        e.Initialize();
        // The enemy is only attached to the stage, not requested into a category; GetScore returns
        // the set 100 already scaled.
        e.SetStage(&stage);
        e.SetScore(100);
        EXPECT_EQ(e.GetScore(), 100 * c.factor) << c.character << " level " << c.shotLevel << " options " << c.options;
        // The stage lets go of the ship before it is deleted, so it never holds a freed pointer.
        stage.SetJiki(nullptr);
        delete ship;
    }
}

TEST_F(Enemy, ShieldOf8000AndMoreExplodesLarge)
{
    struct Case {
        int32_t shield;
        int anims, smokes, pulses;
        int32_t sound;
    } cases[] = {{7999, 1, 3, 0, StageCommonResources.wavBomb}, {8000, 7, 15, 2, StageCommonResources.wavMBomb}};
    for (const auto& c : cases) {
        // Clearing the played list makes PlayCount count only this case's sounds.
        Played().clear();
        auto* e = Foe(c.shield);
        ASSERT_EQ(Shoot(e), 1);
        EXPECT_EQ(e->GetExist(), 0);
        EXPECT_EQ(All<CGCmp2DAnim>(stage, MOVE_EXPLOSION).size(), static_cast<size_t>(c.anims)) << c.shield;
        EXPECT_EQ(All<CGCmpSmoke>(stage, MOVE_EXPLOSION).size(), static_cast<size_t>(c.smokes)) << c.shield;
        EXPECT_EQ(All<CGCmpPulse>(stage, MOVE_EFFECT).size(), static_cast<size_t>(c.pulses)) << c.shield;
        EXPECT_EQ(PlayCount(c.sound), 1);
        EXPECT_EQ(All<CGCmpESPScore>(stage, MOVE_EFFECT).size(), 1u);
        EXPECT_EQ(All<CGCmpPiece>(stage, MOVE_EFFECT).size(), 4u);
        // Each effect was moved once in the frame of its creation, or waits for its category.
        for (auto* a : All<CGCmp2DAnim>(stage, MOVE_EXPLOSION)) EXPECT_EQ(a->GetFrame(), 1);
        // Emptying every category used lets the next case count its effects from zero.
        for (int32_t cat : {MOVE_ENEMY, MOVE_EXPLOSION, MOVE_EFFECT, MOVE_ITEM}) stage.KillMoveCategory(cat);
    }
}

TEST_F(Enemy, ItemCountComesFromTheItemPropertyOrTheShield)
{
    CGPropManager* pm = CGPropManager::GetInstance();
    auto makeItem = [&](const char* name, int32_t type, int32_t code) {
        int32_t i = pm->AddProp(name);
        pm->GetPropByIndex(i)->SetType(type);
        pm->GetPropByIndex(i)->SetCode(code);
        return i;
    };
    const int32_t five = makeItem("Five", Prop_Programmed, 5);
    const int32_t scripted = makeItem("Scripted", Prop_Script, 5);
    const int32_t zero = makeItem("Zero", Prop_Programmed, 0);
    struct Case {
        int32_t shield, item;
        size_t items;
    } cases[] = {{49999, -1, 1}, {50000, -1, 30}, {100, five, 5},  {100, scripted, 1},
                 {100, zero, 1}, {100, 999, 1},   {50000, five, 30}};
    for (const auto& c : cases) {
        auto* e = Foe(c.shield, 100, c.item);
        ASSERT_EQ(Shoot(e), 1);
        auto items = All<CGCmpItem>(stage, MOVE_ITEM);
        EXPECT_EQ(items.size(), c.items) << c.shield << " item " << c.item;
        // Launched at once by their forced request.
        for (auto* it : items) EXPECT_EQ(it->GetMoveCountOfItem(), 1);
        for (int32_t cat : {MOVE_ENEMY, MOVE_EXPLOSION, MOVE_EFFECT, MOVE_ITEM}) stage.KillMoveCategory(cat);
    }
}

TEST_F(Enemy, TwoHitsInOneFrameScoreOnce)
{
    // Character 1 at shot level 0 has factor 1, so one destruction is worth exactly 100.
    state->SetCharacter(1);
    state->SetShotLevel(0);
    state->SetScore(0);
    auto* e = Foe(100, 100);
    ASSERT_EQ(Shoot(e), 1);
    // The second hit lands on an enemy the first already destroyed; it adds no score, pop-up or
    // item.
    ASSERT_EQ(Shoot(e), 1);
    EXPECT_EQ(state->GetScore(), 100);
    EXPECT_EQ(All<CGCmpESPScore>(stage, MOVE_EFFECT).size(), 1u);
    EXPECT_EQ(All<CGCmpItem>(stage, MOVE_ITEM).size(), 1u);
}

TEST_F(Enemy, AnUndamageableEnemyAtShieldZeroNeverScores)
{
    state->SetScore(0);
    auto* e = Foe(100, 0);
    e->SetEnableDamaging(0);
    // At shield 0 with damaging off, three hits neither destroy it nor create any item or
    // explosion.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Shoot(e), 1);
    EXPECT_EQ(e->GetExist(), 1);
    EXPECT_EQ(state->GetScore(), 0);
    EXPECT_EQ(CountIn(stage, MOVE_ITEM), 0);
    EXPECT_EQ(CountIn(stage, MOVE_EXPLOSION), 0);
}

TEST_F(Enemy, AHitThatLeavesShieldScoresNothingAndTheAttackerGetsTheEnemysPower)
{
    state->SetScore(0);
    auto* e = Foe(100, 500);
    e->SetPower(77);
    CGCmpShot shot;
    shot.Initialize();
    shot.SetShield(1000);
    ASSERT_EQ(shot.DoAffect(e), 1);
    // The enemy loses 100 of its 500 shield, and the shot's own shield loses the enemy's power of
    // 77.
    EXPECT_EQ(e->GetShield(), 400);
    EXPECT_EQ(state->GetScore(), 0);
    EXPECT_EQ(shot.GetShield(), 1000 - 77);
}

TEST_F(Enemy, ALargeExplosionWithItemsDrawsItsNumbersInOneOrderEveryRun)
{
    CGPropManager* pm = CGPropManager::GetInstance();
    const int32_t three = pm->AddProp("Three");
    pm->GetPropByIndex(three)->SetType(Prop_Programmed);
    pm->GetPropByIndex(three)->SetCode(3);
    std::vector<std::vector<float>> runs;
    for (int run = 0; run < 2; ++run) {
        // Prop shield 9000 gives the large explosion, and the programmed code 3 gives three items.
        auto* e = Foe(9000, 100, three);
        // Seeding just before the hit makes both runs start from the same random state.
        MzSrand(123456);
        ASSERT_EQ(Shoot(e), 1);
        // 87 draws for the enemy's explosion and effects, plus 5 for the launch of each of the
        // three items.
        EXPECT_EQ(DrawsSince(123456), 87 + 5 * 3);
        std::vector<float> where;
        for (int32_t cat : {MOVE_ITEM, MOVE_EXPLOSION, MOVE_EFFECT}) {
            for (CGComponent* c = stage.GetMoveCategory(cat)->GetHead(); c; c = c->GetNext()) {
                for (int32_t axis = 0; axis < COORD_AXES; ++axis) {
                    where.push_back(c->GetPos(axis));
                    where.push_back(c->GetVel(axis));
                }
            }
        }
        runs.push_back(where);
        for (int32_t cat : {MOVE_ENEMY, MOVE_EXPLOSION, MOVE_EFFECT, MOVE_ITEM}) stage.KillMoveCategory(cat);
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    // memcmp compares the float bits, so any difference in position or speed, however small, fails
    // the test.
    EXPECT_EQ(0, std::memcmp(runs[0].data(), runs[1].data(), runs[0].size() * sizeof(float)));
}

TEST_F(Enemy, ItsOwnDrawsComeInTheAnnouncedOrder)
{
    // Seven explosions X then Y, fifteen smokes of three, then the pieces.
    auto* e = Foe(9000, 100);
    // Seeding, shooting, and seeding again lets the draws below replay the enemy's own draws in
    // order.
    MzSrand(4242);
    ASSERT_EQ(Shoot(e), 1);
    MzSrand(4242);
    std::vector<float> vx;
    for (int i = 0; i < 7; ++i) {
        vx.push_back(RandomFloat(-4, 0, 8));
        RandomFloat(-4, 0, 8);
    }
    auto anims = All<CGCmp2DAnim>(stage, MOVE_EXPLOSION);
    ASSERT_EQ(anims.size(), 7u);
    for (size_t i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(anims[i]->GetVel(AXIS_X), vx[i]);
    // Skips 45 smoke draws (15 smokes of three) and the 5 for launching the single item that a
    // shield under 50000 drops.
    for (int i = 0; i < 45 + 5; ++i) MzRand();  // smokes, then the one item's launch
    auto pieces = All<CGCmpPiece>(stage, MOVE_EFFECT);
    ASSERT_EQ(pieces.size(), 4u);
    // The first piece's kind is the next draw modulo 4.
    EXPECT_EQ(pieces[0]->GetKind(), MzRand() % 4);
}

}  // namespace

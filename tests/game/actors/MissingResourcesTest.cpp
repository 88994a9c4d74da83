// A scene whose scripts define none of the ships' names: every index is -1.
// Each ship with its companions, weapons and HUD frame flies, fires, throws
// or places, and draws every layer, leaving the missing pictures and sounds
// out without a failed frame and without a line in the error log.
#include "game/actors/CmpBossGauge.h"
#include "game/actors/CmpHitomiFrame.h"
#include "game/actors/CmpIruka.h"
#include "game/actors/CmpJikiHitomi.h"
#include "game/actors/CmpJikiMisaki.h"
#include "game/actors/CmpJikiZounds.h"
#include "game/actors/CmpMainFrame.h"
#include "game/actors/CmpMisakiFrame.h"
#include "game/actors/CmpZoundsFrame.h"
#include "scene/core/CmpScript.h"
#include "tests/game/actors/ActorStageKit.h"
#include "tests/support/Logs.h"

#include <functional>
#include <sstream>

namespace {

using namespace actorstage;

class MissingResources : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        ClearCommonResources();
        ClearCharacterResources();
    }
    void TearDown() override
    {
        ActorTest::TearDown();
        ClearCommonResources();
        ClearCharacterResources();
    }
};

TEST_F(MissingResources, EveryShipFliesFiresAndDrawsWithNoNameDefinedAndLogsNothing)
{
    struct Case {
        const char* name;
        int32_t character;
        std::function<CGCmpJiki*()> bringIn;
        std::function<CGComponent*()> frame;
        std::vector<Keys> script;  // after the entry, each held for 8 frames
    };
    Keys shot, turn, blade, all;
    shot.shot = true;
    turn.turn = true;
    blade.blade = true;
    all.shot = all.turn = all.blade = all.up = true;
    const Case cases[] = {
        {"Zounds", CHARACTER_ZOUNDS,
         [this] {
             auto* ship = BringIn<CGCmpJikiZounds>(0.4f);
             for (int i = 0; i < 4; ++i) ship->AddOption();
             return ship;
         },
         [] { return new CGCmpZoundsFrame(); }, {shot, turn, blade, {}, all}},
        {"Misaki", CHARACTER_MISAKI, [this] { return BringIn<CGCmpJikiMisaki>(); },
         [] { return new CGCmpMisakiFrame(); }, {shot, turn, blade, {}, all}},
        {"Hitomi", CHARACTER_HITOMI, [this] { return BringIn<CGCmpJikiHitomi>(); },
         [] { return new CGCmpHitomiFrame(); }, {shot, turn, blade, {}, blade, all}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage.SetJiki(nullptr);
        stage.KillMoveCategory(-1);
        state->Initialize(c.character);
        state->SetShotLevel(3);
        state->SetFlow(c.character == CHARACTER_HITOMI ? GameRules.HITOMI_GAUGE_MAX : 300);
        mztest::ErrorLog log;
        CGCmpJiki* ship = c.bringIn();
        ASSERT_EQ(stage.Request(MOVE_EFFECT, new CGCmpMainFrame()), 1);
        ASSERT_EQ(stage.Request(MOVE_EFFECT, c.frame()), 1);
        auto* boss = new CGCmpScript();
        ASSERT_EQ(boss->Initialize(), 1);
        boss->SetShield(100);
        ASSERT_EQ(stage.Request(MOVE_ENEMY, boss), 1);
        auto* gauge = new CGCmpBossGauge();
        ASSERT_EQ(gauge->Initialize(), 1);
        ASSERT_GE(boss->AddSlave(gauge, 1), 0);
        for (int f = 0; f < 61; ++f) Frame();
        ASSERT_EQ(ship->GetJikiState(), JIKI_NORMAL);
        ship->SetShield(1);  // the low-shield smoke and warning too
        if (auto* hitomi = dynamic_cast<CGCmpJikiHitomi*>(ship)) hitomi->GetIruka()->AddAnger(GameRules.IRUKA_ANGRY_MAX);
        for (const Keys& k : c.script)
            for (int f = 0; f < 8; ++f) {
                Frame(k);
                Frame();
            }
        EXPECT_GT(CountIn(stage, MOVE_JIKISHOT), 0) << "it fired";
        // The layer is never asked for a resource that is not there.
        std::vector<std::string> asked;
        for (const std::string& d : layer.dg.draws) {
            std::string kind, index;
            std::istringstream(d) >> kind >> index;
            if (index == "-1") asked.push_back(d);
        }
        EXPECT_TRUE(asked.empty()) << asked.size() << " draws, the first: " << asked.front();
        EXPECT_EQ(log.Text(), "");
        layer.dg.draws.clear();
    }
}

}  // namespace

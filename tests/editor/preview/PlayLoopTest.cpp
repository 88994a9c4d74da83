// The play loop on the offscreen GL driver: how many frames it shows for the
// frame range and a component that dies, Stop, the blast button run from the
// message pump, and a stage left with only its camera and overlay.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <set>
#include <string>

#include "editor/core/VLXSetting.h"
#include "editor/preview/PlayLoop.h"
#include "editor/preview/StageVLX.h"
#include "scene/core/Component.h"
#include "scene/core/Mover.h"
#include "scene/script/ComSet.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"
#include "scene/script/SystemConfig.h"
#include "tests/support/Logs.h"
#include "tests/support/OffscreenLayer.h"

namespace {

// Counts what the loop asks of the window; runs `onPump` as the window's
// handlers would run inside the pump. No pacing: the test runs flat out.
struct ScriptedHost : CPlayHost {
    int pumps = 0;
    int presents = 0;
    std::function<void(int)> onPump;
    std::function<void()> onPresent;  // the frame is still in the render target
    void PumpMessages() override
    {
        if (onPump) onPump(pumps);
        ++pumps;
    }
    void Present() override
    {
        if (onPresent) onPresent();
        ++presents;
    }
    void ArmPacer(uint32_t) override {}
    void WaitNextFrame() override {}
    void PollInput() override {}
};

class PlayLoopTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_oldDir = getcwd(nullptr, 0);
        ASSERT_EQ(chdir(MZ_RUN_DIR), 0);
        ASSERT_TRUE(s_layer.Open(160, 120));
        CGSystemConfig::GetInstance()->LoadConfig(CGStageVLX::kResourceScript);
    }
    static void TearDownTestSuite()
    {
        CGSystemConfig::ReleaseInstance();
        s_layer.Close();
        if (s_oldDir && chdir(s_oldDir) == 0) free(s_oldDir);
    }
    void SetUp() override
    {
        ASSERT_EQ(stage.Initialize(), 1) << logs.Errors();
        CGPropManager* pm = CGPropManager::GetInstance();
        pm->Initialize();
        chart = pm->GetMTCDataByIndex(pm->AddMTCData("Chart"));
        pm->GetMoverDescByIndex(pm->AddMoverDesc("Move"))->ConfigureTimeChart("Chart");
        pm->GetDrawerDescByIndex(pm->AddDrawerDesc("Body"))
            ->Configure3DObject("Vostrel_DefaultModel", 1, 1, 1, 1, 1, 1, 13, nullptr, nullptr);
        prop = pm->GetPropByIndex(pm->AddProp("Enemy"));
        prop->ConfigureEmpty("Enemy");
        prop->AddMoverDesc("Move");
        prop->AddDrawerDesc("Body");
        prop->SetShield(1);
        CGComSetMover::SetPreviewMode(1);
    }
    void TearDown() override
    {
        stage.Release();
        CGPropManager::ReleaseInstance();
    }
    void DieAt(int32_t frame)
    {
        chart->AddComSet(CGFrameDesc(-1, EndFrame_Single, frame, 0), CGComSet::CreateSetExist(CGRndBOOL(0, 0, 0)));
    }
    int32_t Play(int32_t minFrame, int32_t maxFrame)
    {
        setting.SetMinFrame(minFrame);
        setting.SetMaxFrame(maxFrame);
        int32_t shown = -1;
        EXPECT_EQ(PlayLoop(stage, *prop, setting, request, host, &shown), 1) << logs.Errors();
        EXPECT_EQ(CGComSetMover::GetPreviewMode(), 1) << "the preview mode is back on";
        int32_t left = 0;
        for (int32_t c = 0; c < stage.GetMoveCategoryCount(); ++c) left += stage.GetMoveCategory(c)->GetCount();
        EXPECT_EQ(left, 2) << "only the camera and the overlay stay";
        return shown;
    }

    static mztest::OffscreenLayer s_layer;
    static char* s_oldDir;
    // In the case's own folder, not in the game's working folder the suite runs in.
    mztest::LogCapture logs{std::string(s_oldDir) + "/play"};
    CGStageVLX stage;
    CVLXSetting setting;
    CPlayRequest request;
    ScriptedHost host;
    CGMTCData* chart = nullptr;
    CGProp* prop = nullptr;
};

mztest::OffscreenLayer PlayLoopTest::s_layer;
char* PlayLoopTest::s_oldDir = nullptr;

}  // namespace

TEST_F(PlayLoopTest, TheFrameRangeAndADyingComponentDecideTheFramesShown)
{
    const struct {
        int32_t dies;  // -1: never
        int32_t minFrame, maxFrame;
        int32_t shown;
    } cases[] = {
        {-1, 100, 100, 101},
        {10, 100, 100, 101},  // gone at 10, played on to MinFrame
        {10, 5, 100, 10},     // gone at 10 after MinFrame: left before drawing frame 10
        {10, 30, 20, 31},     // MinFrame above MaxFrame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dies << " " << c.minFrame << " " << c.maxFrame);
        while (chart->GetComSetCount() > 0) chart->RemoveComSet(0);
        if (c.dies >= 0) DieAt(c.dies);
        host.presents = 0;
        EXPECT_EQ(Play(c.minFrame, c.maxFrame), c.shown);
        EXPECT_EQ(host.presents, c.shown);
    }
}

TEST_F(PlayLoopTest, StopLeavesBeforeTheNextMove)
{
    int moves = 0;
    chart->AddComSet(CGFrameDesc(-1, EndFrame_Infinite, 0, 0), CGComSet::CreateAddPos(0, CGRndFloat(1, 0, 0)));
    host.onPump = [&](int pump) {
        CGComponent* c = stage.GetMoveCategory(MOVE_ENEMY)->GetHead();
        if (c) moves = static_cast<int>(c->GetPos(AXIS_X));
        if (pump == 3) request.stop = 1;
    };
    EXPECT_EQ(Play(100, 100), 3);
    EXPECT_EQ(moves, 3) << "three frames moved, the fourth never";
}

TEST_F(PlayLoopTest, TheBlastButtonDuringAPlayDestroysTheEnemy)
{
    host.onPump = [&](int pump) {
        if (pump == 3) {
            EXPECT_EQ(stage.BlastEnemies(), 1);
        }
    };
    EXPECT_EQ(Play(0, 100), 3) << "destroyed in frame 3, gone before it is drawn";
}

TEST_F(PlayLoopTest, WhatThePlaySpawnsIsKilledAtItsEnd)
{
    CGPropManager* pm = CGPropManager::GetInstance();
    pm->AddMTCData("Still");
    pm->GetMoverDescByIndex(pm->AddMoverDesc("Stay"))->ConfigureTimeChart("Still");
    CGProp* spark = pm->GetPropByIndex(pm->AddProp("Spark"));
    spark->ConfigureEmpty("Spark");
    spark->AddMoverDesc("Stay");
    spark->AddDrawerDesc("Body");
    chart->AddComSet(CGFrameDesc(-1, EndFrame_Single, 0, 0),
                     CGComSet::CreateReplicatorComponent(1, 1, 4, 0, MOVE_EFFECT2, -1, -1, "Spark", nullptr, FALSE,
                                                         FALSE, ""));
    ASSERT_EQ(CGPropManager::GetInstance()->NameResolve(), 1);
    int spawned = 0;
    host.onPump = [&](int) { spawned = std::max(spawned, stage.GetMoveCategory(MOVE_EFFECT2)->GetCount()); };
    EXPECT_EQ(Play(5, 5), 6);
    EXPECT_GE(spawned, 4);
}

// A built-in component that the chart spawns cannot appear in the editor: the
// play says so under the frame counter, in the pane, not only in the error log.
TEST_F(PlayLoopTest, ABuiltInComponentThePlayCannotShowIsNamedUnderTheFrameCounter)
{
    CGPropManager* pm = CGPropManager::GetInstance();
    pm->GetPropByIndex(pm->AddProp("Gauge12"))->ConfigureProgrammed("Gauge12", 12);
    const int font = stage.GetDebugFontIndex();
    const int top = 5 + s_layer.layer->GetCharHeight(font) + 2, bottom = top + s_layer.layer->GetCharHeight(font);
    for (bool spawns : {false, true}) {
        SCOPED_TRACE(spawns ? "spawns Gauge12" : "spawns nothing");
        while (chart->GetComSetCount() > 0) chart->RemoveComSet(0);
        if (spawns)
            chart->AddComSet(CGFrameDesc(-1, EndFrame_Single, 0, 0),
                             CGComSet::CreateReplicatorComponent(1, 1, 1, 0, MOVE_EFFECT, -1, -1, "Gauge12", nullptr,
                                                                 FALSE, FALSE, ""));
        ASSERT_EQ(pm->NameResolve(), 1);
        int lit = 0;  // pixels of the line under the counter in the last frame
        host.onPresent = [&] {
            const std::vector<uint32_t> px = s_layer.Pixels();
            lit = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < 160; ++x) lit += (px[static_cast<size_t>(y) * 160 + x] & 0xFFFFFF) != 0;
        };
        Play(3, 3);
        if (spawns) {
            EXPECT_EQ(stage.GetAbsentEmbedded(), std::set<std::string>{"Gauge12"});
            EXPECT_GT(lit, 30);
            EXPECT_NE(logs.Errors().find("組み込みコンポーネント[Gauge12]はこのシーンにありません。"), std::string::npos);
        } else {
            EXPECT_TRUE(stage.GetAbsentEmbedded().empty());
            EXPECT_EQ(lit, 0);
        }
    }
}

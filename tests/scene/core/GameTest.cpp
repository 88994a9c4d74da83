// The application frame: elapsed time, the order of a frame, scene change by
// stage code with the link code, the end flag and Present.
#include "scene/core/Game.h"
#include "tests/support/Logs.h"
#include "tests/support/Probes.h"

#include "platform/win/Keyboard.h"
#include "platform/win/Time.h"

#include <gtest/gtest.h>

using namespace mztest;

namespace {

class TestGame : public CGGame {
public:
    explicit TestGame(FakeDG* dg) { m_pDGControl = dg; }
    ~TestGame() override
    {
        // The fake layer is the test's; Release would hand it to ReleaseDGControl.
        m_pDGControl = nullptr;
    }
    int Initialize(HWND) override
    {
        m_pStage = PrepareNextStage(1);
        return m_pStage ? 1 : 0;
    }
    CGStage* PrepareNextStage(int32_t code) override
    {
        prepared.push_back(code);
        if (code == 0 || code == unbuildable) return nullptr;
        ProbeStage* stage = new ProbeStage();
        stage->trace = trace;
        if (!stage->Initialize()) {
            delete stage;
            return nullptr;
        }
        stage->SetForceDraw(0);
        Probe* p = new Probe("in stage " + std::to_string(code), trace);
        p->layers = {LAYER_FLAT};
        stage->Request(MOVE_EFFECT, p);
        last = p;
        return stage;
    }
    int UpdateInput() override
    {
        ++inputs;
        return failInput ? 0 : 1;
    }
    void SetStage(CGStage* stage) { m_pStage = stage; }

    std::vector<std::string>* trace = nullptr;
    std::vector<int32_t> prepared;
    Probe* last = nullptr;
    int inputs = 0;
    int failInput = 0;
    int32_t unbuildable = -1;  // a code whose scene cannot be built
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.trace = &trace;
        ASSERT_EQ(game.Initialize(nullptr), 1);
    }
    FakeDGScope graphics{true};
    LogCapture logs{"game"};
    std::vector<std::string> trace;
    TestGame game{&graphics.dg};
};

// Runs first in this program: no frame has happened yet.
TEST_F(GameTest, FirstFramePassesZeroMillisecondsThenTheTimerDifference)
{
    // Read before the first frame reads the timer, however long the gap to the sleep.
    uint32_t t0 = timeGetTime();
    ASSERT_EQ(game.OnOneFrame(), 1);
    EXPECT_EQ(game.last->lastMs, 0u);
    Sleep(30);
    ASSERT_EQ(game.OnOneFrame(), 1);
    uint32_t t1 = timeGetTime();
    EXPECT_GE(game.last->lastMs, 25u);
    EXPECT_LE(game.last->lastMs, t1 - t0 + 5);
}

TEST_F(GameTest, OneFrameInOrder)
{
    trace.clear();
    graphics.dg.calls.clear();
    ASSERT_EQ(game.OnOneFrame(), 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"move in stage 1", "eval in stage 1", "queue in stage 1",
                                               "draw in stage 1 16"}));
    ASSERT_GE(graphics.dg.calls.size(), 3u);
    EXPECT_EQ(graphics.dg.calls.front(), "StartToDraw");
    EXPECT_EQ(graphics.dg.calls[1], "Clear");
    EXPECT_EQ(graphics.dg.calls.back(), "EndToDraw");
    EXPECT_EQ(game.inputs, 1);
    EXPECT_EQ(game.IsEnd(), 0);
    ASSERT_EQ(game.Present(), 1);
    EXPECT_EQ(graphics.dg.calls.back(), "Flip");
}

TEST_F(GameTest, NextStageCodeChangesTheSceneAfterRemovingTheDead)
{
    CGStage* first = game.GetStage();
    Probe* dying = game.last;
    dying->SetExist(0);
    first->SetLinkCode(42);
    first->SetNextStageCode(7);
    trace.clear();
    ASSERT_EQ(game.OnOneFrame(), 1);
    EXPECT_EQ(game.prepared, (std::vector<int32_t>{1, 7}));
    CGStage* second = game.GetStage();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetLinkCode(), 42);
    EXPECT_EQ(second->GetForceDraw(), 1);
    EXPECT_EQ(second->IsNextStageSet(), 0);
    // The dying component went after the frame, before the new scene was built.
    auto del = std::find(trace.begin(), trace.end(), "delete in stage 1");
    ASSERT_NE(del, trace.end());
    EXPECT_EQ(std::find(trace.begin(), trace.end(), "move in stage 7"), trace.end()) << "moved from the next call on";
    ASSERT_EQ(game.OnOneFrame(), 1);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "move in stage 7"), trace.end());
}

TEST_F(GameTest, MasterWithQueuedSlaveDiesInTheFrameThatChangesScene)
{
    Probe* master = new Probe("master", &trace);
    Probe* slave = new Probe("slave", &trace);
    slave->layers = {LAYER_FLAT};
    master->AddSlave(slave, 1);
    master->layers = {LAYER_CAMERA};
    game.GetStage()->Request(MOVE_ENEMY, master);
    // Killed while drawing (as a drawer ends its owner's life), after both were queued.
    master->onDraw = [](Probe& self) {
        self.SetExist(0);
        self.GetStage()->SetNextStageCode(2);
    };
    ASSERT_EQ(game.OnOneFrame(), 1);
    EXPECT_EQ(game.prepared.back(), 2);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "delete slave"), trace.end());
    ASSERT_EQ(game.OnOneFrame(), 1);
}

TEST_F(GameTest, NoNextSceneEndsTheProgram)
{
    game.GetStage()->SetNextStageCode(0);
    EXPECT_EQ(game.OnOneFrame(), 0);
    EXPECT_EQ(game.IsEnd(), 1);
    EXPECT_EQ(game.GetStage(), nullptr);
    EXPECT_EQ(game.OnOneFrame(), 0);
    EXPECT_NE(logs.Errors().find("CGGame::OnOneFrame : m_pStage が NULL になっています。\n"), std::string::npos);
}

// Only code 0 is the end; a scene that cannot be built fails the frame and
// leaves no scene, which tells the program's loop it was no quit.
TEST_F(GameTest, ASceneThatCannotBeBuiltFailsTheFrameWithoutEndingIt)
{
    game.unbuildable = 7;
    game.GetStage()->SetNextStageCode(7);
    EXPECT_EQ(game.OnOneFrame(), 0);
    EXPECT_EQ(game.IsEnd(), 0);
    EXPECT_EQ(game.GetStage(), nullptr);
    EXPECT_EQ(game.prepared, (std::vector<int32_t>{1, 7}));
    EXPECT_NE(logs.Errors().find("CGGame::OnOneFrame : ステージの組み替えに失敗しました。\n"), std::string::npos);
}

TEST_F(GameTest, EscapeEndsWithoutRunningTheFrame)
{
    SetForcedKeyState(VK_ESCAPE, true);
    trace.clear();
    EXPECT_EQ(game.OnOneFrame(), 1);
    SetForcedKeyState(VK_ESCAPE, false);
    EXPECT_EQ(game.IsEnd(), 1);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(game.inputs, 0);
}

TEST_F(GameTest, FailuresEndTheFrame)
{
    game.failInput = 1;
    EXPECT_EQ(game.OnOneFrame(), 0);
    game.failInput = 0;
    graphics.dg.failStartToDraw = 1;
    EXPECT_EQ(game.OnOneFrame(), 0);
    EXPECT_NE(logs.Messages().find("CGGame::Draw : 描画開始できませんでした。\n"), std::string::npos);
    graphics.dg.failStartToDraw = 0;
    game.last->failMove = 1;
    EXPECT_EQ(game.OnOneFrame(), 0);
    EXPECT_EQ(game.IsEnd(), 0) << "only three cases set the end flag";
}

TEST_F(GameTest, PresentSkipsWhenTheSceneAsks)
{
    graphics.dg.calls.clear();
    game.GetStage()->SetSkipPresent(1);
    EXPECT_EQ(game.Present(), 1);
    EXPECT_TRUE(graphics.dg.calls.empty());
    game.GetStage()->SetSkipPresent(0);
    graphics.dg.failFlip = 1;
    EXPECT_EQ(game.Present(), 0);
    EXPECT_NE(logs.Messages().find("CGGame::Present : バックバッファを Present できませんでした。\n"), std::string::npos);
    EXPECT_EQ(game.CGGame::Initialize(), 0);
}

}  // namespace

// The game program, windowed on an X server of the test's own, with stage 1's
// enemy map cut in half: a person presses START and picks a pilot, and instead
// of a window that vanishes as at a quit, the failure's box comes up, a window
// of its own (on this server, the text only on standard error would be a box
// that failed) showing the failure and the script's place. Answered with
// Return, or ended by SIGTERM while the box's close is held for ever (so that
// only the quit watch's forced end can end it), the program ends with the
// start's failure status, the run's replay on disk. The box is saved with the
// screen as build/screens/scene_failure_box.png for a person to look at.
#include "tests/support/BoxText.h"
#include "tests/support/Files.h"
#include "tests/support/GameOnX.h"
#include "tests/support/GameRun.h"
#include "tests/support/Offscreen.h"
#include "tests/support/Wait.h"
#include "tests/support/XDisplay.h"

#include "media/input/DIControl.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

namespace {

using namespace mzgame;
using namespace mztest;

class SceneFailureKeys : public GameOnX, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GameOnX::SetUp());
        LayOut(ScreenOnlyRules());
        CutInHalf("Resource/Stage1/EneMap.cfg");
    }
    // A key tapped into the game once the scene has run `settle` frames after `mark`.
    void TapIn(const std::string& mark, size_t settle, const std::string& key)
    {
        ASSERT_TRUE(WaitUntil([&] { return !Running() || FramesAfter(mark) >= settle; }))
            << "the scene does not run: " << Ending();
        ASSERT_TRUE(Running()) << Ending();
        ASSERT_EQ(Xdo(TapArgs(key, 80)), 0);
    }
};

TEST_P(SceneFailureKeys, StartAndAPilotIntoAnUnbuildableStageShowTheBoxAndEndWithTheFailure)
{
    const std::string how = GetParam();
    const bool held = how == "SIGTERM";
    std::vector<std::string> env;
    if (held) env = {std::string("LD_PRELOAD=") + kHoldPreload, "MZ_HOLD_MARK=held.txt"};
    ASSERT_NO_FATAL_FAILURE(Start({"/W", "/T"}, env));
    std::string window;
    ASSERT_TRUE(WaitUntil([&] { return !Running() || !(window = VisibleWindow("^Orbisel$")).empty(); }))
        << "no game window: " << Ending();
    ASSERT_TRUE(Running()) << Ending();
    ASSERT_TRUE(Focus(window)) << "the game window does not take the focus";

    TapIn("CGTitle::Initialize : Initializing Title.", 20, "z");
    TapIn("CGCharacterSelect::Initialize : Initializing CharacterSelect.", 30, "z");

    // The failure, then its box: a window of its own.
    const std::string failed = "CGGame::OnOneFrame : ステージの組み替えに失敗しました。";
    ASSERT_TRUE(WaitUntil([&] { return !Running() || ReadLog("error.log").find(failed) != std::string::npos; }))
        << "no failure: " << Ending();
    std::string box;
    ASSERT_TRUE(WaitUntil([&] { return !Running() || !(box = VisibleWindow("^Error$")).empty(); }))
        << "no box: " << Ending();
    ASSERT_FALSE(box.empty()) << "the game ended without showing its box: " << Ending();
    EXPECT_TRUE(fs::exists("SaveData/Replay.dat")) << "the run's records are written before the box waits";
    ASSERT_TRUE(Focus(box)) << "the box does not take the focus";
    // What the player reads: the start's failure and the place in the script.
    WindowPicture grab;
    std::vector<double> scores;
    EXPECT_TRUE(ShowsLines(std::stoul(box), {"ゲームの初期化に失敗しました。", "Resource/Stage1/EneMap.cfg("}, grab, &scores))
        << "the box does not show its lines: " << scores[0] << " " << scores[1];
    if (!held) {
        fs::create_directories(MZ_SHOT_DIR);
        WindowPicture screen;
        EXPECT_TRUE(GrabWindow(0, screen) &&
                    WritePng(std::string(MZ_SHOT_DIR) + "/scene_failure_box.png", screen.w, screen.h, screen.argb, false));
        // Answered as a person does: the box has the focus, Return takes OK.
        ASSERT_EQ(Xdo(TapArgs("Return", 80)), 0);
    } else {
        EXPECT_FALSE(fs::exists("held.txt")) << "a window was destroyed before the box closed";
        kill(game, SIGTERM);
    }
    EXPECT_EQ(Ended(), 25) << Ending();
    if (held) {
        EXPECT_EQ(ReadText("held.txt"), "held\n") << "the box's close was not held: the test proves nothing";
    }
    EXPECT_TRUE(GroupGone()) << "a process of the game outlives it";

    const std::string errors = ReadLog("error.log");
    EXPECT_NE(errors.find("Resource/Stage1/EneMap.cfg("), std::string::npos) << errors;
    const std::string replay = ReadText("SaveData/Replay.dat");
    EXPECT_GT(replay.size(), 0u);
    EXPECT_EQ(replay.size() % SINPUTFORMAT_BYTES, 0u);
}

INSTANTIATE_TEST_SUITE_P(Answers, SceneFailureKeys, testing::Values("Return", "SIGTERM"),
                         [](const testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace

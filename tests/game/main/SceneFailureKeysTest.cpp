// The game program, windowed on an X server of the test's own, with stage 1's
// enemy map cut in half: a person presses START and picks a pilot, and instead
// of a window that vanishes as at a quit, the failure's box comes up, a window
// of its own (on this server, the text only on standard error would be a box
// that failed) showing that the stage could not be prepared and the script's
// place. Answered with Return, or ended by SIGTERM while the box's close is
// held for ever (so that only the quit watch's forced end can end it), the
// program ends with the start's failure status, the run's replay on disk. A
// picture of stage 1 past its bound under a name longer than the box has
// lines for leaves the script's line and the bound in the box. The boxes are
// saved with the screen as build/screens/scene_failure_box.png and
// scene_failure_long_name.png for a person to look at.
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

class StageFailureOnX : public GameOnX {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GameOnX::SetUp());
        // Stage 1 as built, whatever an earlier case of this process changed in it.
        fs::remove_all("Resource");
        LayOut(ScreenOnlyRules());
    }
    // A key tapped into the game once the scene has run `settle` frames after `mark`.
    void TapIn(const std::string& mark, size_t settle, const std::string& key)
    {
        ASSERT_TRUE(WaitUntil([&] { return !Running() || FramesAfter(mark) >= settle; }))
            << "the scene does not run: " << Ending();
        ASSERT_TRUE(Running()) << Ending();
        ASSERT_EQ(Xdo(TapArgs(key, 80)), 0);
    }
    // Windowed, START and a pilot, up to the failure in error.log and the box's
    // window, which has the focus: its id.
    void StartToTheBox(const std::vector<std::string>& env)
    {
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
        ASSERT_TRUE(WaitUntil([&] { return !Running() || !(box = VisibleWindow("^Error$")).empty(); }))
            << "no box: " << Ending();
        ASSERT_FALSE(box.empty()) << "the game ended without showing its box: " << Ending();
        ASSERT_TRUE(Focus(box)) << "the box does not take the focus";
    }
    // The screen with the box as build/screens/<name>.png.
    void SaveScreen(const std::string& name)
    {
        fs::create_directories(MZ_SHOT_DIR);
        WindowPicture screen;
        EXPECT_TRUE(GrabWindow(0, screen) &&
                    WritePng(std::string(MZ_SHOT_DIR) + "/" + name + ".png", screen.w, screen.h, screen.argb, false));
    }
    std::string box;
};

class SceneFailureKeys : public StageFailureOnX, public testing::WithParamInterface<const char*> {};

TEST_P(SceneFailureKeys, StartAndAPilotIntoAnUnbuildableStageShowTheBoxAndEndWithTheFailure)
{
    const std::string how = GetParam();
    const bool held = how == "SIGTERM";
    CutInHalf("Resource/Stage1/EneMap.cfg");
    std::vector<std::string> env;
    if (held) env = {std::string("LD_PRELOAD=") + kHoldPreload, "MZ_HOLD_MARK=held.txt"};
    ASSERT_NO_FATAL_FAILURE(StartToTheBox(env));
    EXPECT_TRUE(fs::exists("SaveData/Replay.dat")) << "the run's records are written before the box waits";
    // What the player reads: the stage that failed in play and the place in the script.
    WindowPicture grab;
    std::vector<double> scores;
    EXPECT_TRUE(ShowsLines(std::stoul(box), {"ステージの準備に失敗しました。", "Resource/Stage1/EneMap.cfg("}, grab, &scores))
        << "the box does not show its lines: " << scores[0] << " " << scores[1];
    if (!held) {
        SaveScreen("scene_failure_box");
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

TEST_F(StageFailureOnX, ALongNameLeavesTheScriptsLineAndTheBoundInTheBox)
{
    const NamedFile wide = AddWidePicture("Resource/Stage1/Stage1.cfg");
    ASSERT_GT(wide.line, 0);
    ASSERT_NO_FATAL_FAILURE(StartToTheBox({}));
    WindowPicture grab;
    std::vector<double> scores;
    const std::vector<std::string> lines = {"ステージの準備に失敗しました。",
                                            "Resource/Stage1/Stage1.cfg(" + std::to_string(wide.line) + ")",
                                            "画像の大きさ 5000 x 16 が、読める大きさ(4096 x 4096)を超えています。"};
    EXPECT_TRUE(ShowsLines(std::stoul(box), lines, grab, &scores))
        << "the box does not show its lines: " << scores[0] << " " << scores[1] << " " << scores[2];
    SaveScreen("scene_failure_long_name");
    ASSERT_EQ(Xdo(TapArgs("Return", 80)), 0);
    EXPECT_EQ(Ended(), 25) << Ending();
    EXPECT_TRUE(GroupGone()) << "a process of the game outlives it";
}

INSTANTIATE_TEST_SUITE_P(Answers, SceneFailureKeys, testing::Values("Return", "SIGTERM"),
                         [](const testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace

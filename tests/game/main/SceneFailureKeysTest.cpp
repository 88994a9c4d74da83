// The game program, windowed on an X server of the test's own, with stage 1's
// enemy map cut in half: a person presses START and picks a pilot, and instead
// of a window that vanishes as at a quit, the failure's box comes up (a window
// where the platform can show one, its text on standard error where it cannot);
// once it is answered the program ends with the start's failure status, the
// run's replay on disk. A box window is saved with the screen as
// build/screens/scene_failure_box.png for a person to look at.
#include "tests/support/Files.h"
#include "tests/support/GameRun.h"
#include "tests/support/Offscreen.h"
#include "tests/support/Wait.h"
#include "tests/support/XDisplay.h"

#include "media/input/DIControl.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <vector>

namespace {

using namespace mzgame;
using namespace mztest;

// The input lines "/T" writes, one a frame, after the text `after` in debug.log.
size_t FramesAfter(const std::string& after)
{
    const std::string log = ReadLog("debug.log");
    const size_t at = log.find(after);
    return at == std::string::npos ? 0 : Count(std::string_view(log).substr(at), "DIControl :");
}

class SceneFailureKeys : public testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(display.Start(&why)) << why;
        ASSERT_EQ(Xdo({"version"}), 0) << "xdotool is missing (package xdotool)";
        LayOut(ScreenOnlyRules());
        CutInHalf("Resource/Stage1/EneMap.cfg");
    }
    void TearDown() override
    {
        if (game <= 0 || !Running()) return;
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
    }
    bool Running()
    {
        if (ended) return false;
        int s = 0;
        if (waitpid(game, &s, WNOHANG) != game) return true;
        ended = true;
        status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
        return false;
    }
    // A key tapped into the game once the scene has run `settle` frames after `mark`.
    void TapIn(const std::string& mark, size_t settle, const std::string& key)
    {
        ASSERT_TRUE(WaitUntil([&] { return !Running() || FramesAfter(mark) >= settle; }))
            << "the scene does not run: " << ReadLog("error.log");
        ASSERT_TRUE(Running()) << ReadLog("error.log");
        ASSERT_EQ(Xdo(TapArgs(key, 80)), 0);
    }

    PrivateDisplay display;
    pid_t game = -1;
    bool ended = false;
    int status = -1;
};

TEST_F(SceneFailureKeys, StartAndAPilotIntoAnUnbuildableStageShowTheBoxAndEndWithTheFailure)
{
    game = StartGameOnX({"/W", "/T"});
    ASSERT_GT(game, 0);
    std::string window;
    ASSERT_TRUE(WaitUntil([&] { return !Running() || !(window = VisibleWindow("^Orbisel$")).empty(); }))
        << "no game window: " << ReadLog("error.log");
    ASSERT_TRUE(Running()) << ReadLog("error.log") << ReadText("stderr.txt");
    ASSERT_TRUE(Focus(window)) << "the game window does not take the focus";

    TapIn("CGTitle::Initialize : Initializing Title.", 20, "z");
    TapIn("CGCharacterSelect::Initialize : Initializing CharacterSelect.", 30, "z");

    // The failure, then the box: a window where the platform can show one,
    // else its text on standard error. Either way the program ends soon after.
    const std::string failed = "CGGame::OnOneFrame : ステージの組み替えに失敗しました。";
    ASSERT_TRUE(WaitUntil([&] { return !Running() || ReadLog("error.log").find(failed) != std::string::npos; }))
        << "no failure: " << ReadLog("error.log");
    long since = MonotonicMs();
    std::string box;
    EXPECT_TRUE(WaitUntil([&] { return !Running() || !(box = VisibleWindow("^Error$")).empty(); }, {}, 10000))
        << "neither a box nor an end 10 s after the failure";
    if (!box.empty()) {
        EXPECT_TRUE(fs::exists("SaveData/Replay.dat")) << "the run's records are written before the box waits";
        // Answered as a person does: the box has the focus, Return takes OK.
        ASSERT_TRUE(Focus(box)) << "the box does not take the focus";
        fs::create_directories(MZ_SHOT_DIR);
        WindowPicture screen;
        EXPECT_TRUE(GrabWindow(0, screen) &&
                    WritePng(std::string(MZ_SHOT_DIR) + "/scene_failure_box.png", screen.w, screen.h, screen.argb, false));
        ASSERT_EQ(Xdo(TapArgs("Return", 80)), 0);
        since = MonotonicMs();
    } else {
        std::string text;
        EXPECT_TRUE(Utf8ToCp932(ReadText("stderr.txt"), text));
        EXPECT_NE(text.find("[Error] ゲームの初期化に失敗しました。\nResource/Stage1/EneMap.cfg("), std::string::npos) << text;
    }
    EXPECT_TRUE(WaitUntil([&] { return !Running(); }, {}, 10000 - (MonotonicMs() - since)))
        << "the game is still running 10 s after " << (box.empty() ? "the failure" : "the box");
    EXPECT_EQ(status, 25);

    const std::string errors = ReadLog("error.log");
    EXPECT_NE(errors.find("Resource/Stage1/EneMap.cfg("), std::string::npos) << errors;
    const std::string replay = ReadText("SaveData/Replay.dat");
    EXPECT_GT(replay.size(), 0u);
    EXPECT_EQ(replay.size() % SINPUTFORMAT_BYTES, 0u);
}

}  // namespace

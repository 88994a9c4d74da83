// The name entry of the game program, windowed on an X server of the test's
// own, typed on as a person types: xdotool presses a key, waits tens of
// milliseconds and lets it go, while the game runs its frames at its own
// pace. What the game saw each frame is read from the input lines that "/T"
// writes to debug.log; the name typed is read from the ranking file.
#include "game/app/RankManager.h"
#include "tests/support/Files.h"
#include "tests/support/GameRun.h"
#include "tests/support/Wait.h"
#include "tests/support/XDisplay.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace mzgame;
using namespace mztest;

// The directions and button 0 as one poll of the input controller saw them.
struct PollLine {
    int right = 0, left = 0, up = 0, down = 0, button0 = 0;
};

// The input lines of debug.log written after the text `after`.
std::vector<PollLine> PollsAfter(const std::string& after)
{
    const std::string log = ReadLog("debug.log");
    std::vector<PollLine> polls;
    size_t at = log.find(after);
    if (at == std::string::npos) return polls;
    const std::string mark = "DIControl :";
    while ((at = log.find(mark, at)) != std::string::npos) {
        const size_t end = log.find('\n', at);
        if (end == std::string::npos) break;  // a line still being written
        // "DIControl : R:%d L:%d U:%d D:%d A:%d ...": the digits after each colon.
        std::vector<int> values;
        for (size_t i = at + mark.size(); i < end; ++i)
            if (log[i] == ':' && i + 1 < end) values.push_back(std::atoi(log.c_str() + i + 1));
        if (values.size() >= 5) polls.push_back({values[0], values[1], values[2], values[3], values[4]});
        at = end;
    }
    return polls;
}

constexpr const char* kSceneUp = "CGNameEntry::Initialize : Initializing NameEntry.";

class NameEntryKeys : public testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(display.Start(&why)) << why;
        ASSERT_EQ(Xdo({"version"}), 0) << "xdotool is missing (package xdotool)";
        // A run that ranks, straight into the name entry.
        LayOut(ScreenOnlyRules("STARTING_STAGE NAMEENTRY\r\nINITIAL_SCORE 500000\r\n"));
        game = StartGameOnX({"/W", "/T"});
        ASSERT_GT(game, 0);

        // The window on the screen with the keyboard's focus.
        std::string window;
        ASSERT_TRUE(WaitUntil([&] {
            return Running() && Xdo({"search", "--onlyvisible", "--name", "Orbisel"}, &window) == 0 && !window.empty();
        })) << "no game window: " << ReadLog("error.log") << ReadText("stderr.txt");
        window = window.substr(0, window.find('\n'));
        std::string focus;
        ASSERT_TRUE(WaitUntil([&] {
            Xdo({"windowfocus", window});
            return Xdo({"getwindowfocus"}, &focus) == 0 && focus.substr(0, focus.find('\n')) == window;
        })) << "the game window does not take the focus";
        // The scene takes input from its first frame: some frames run.
        ASSERT_TRUE(WaitUntil([&] { return !Running() || PollsAfter(kSceneUp).size() >= 10; }))
            << "the name entry does not run: " << ReadLog("error.log");
        ASSERT_TRUE(Running()) << ReadLog("error.log");
    }
    void TearDown() override
    {
        if (game <= 0) return;
        int status = 0;
        if (waitpid(game, &status, WNOHANG) == 0) {
            kill(game, SIGTERM);
            if (!WaitUntil([&] { return waitpid(game, &status, WNOHANG) != 0; })) {
                kill(game, SIGKILL);
                waitpid(game, &status, 0);
            }
        }
    }

    bool Running() { return waitpid(game, nullptr, WNOHANG) == 0; }

    // Waits until the game has seen the key down and then, let go, for enough
    // frames that a second step of the cursor would have been taken.
    void SeenAndLetGo(size_t before, int PollLine::*key)
    {
        ASSERT_TRUE(WaitUntil([&] {
            const std::vector<PollLine> p = PollsAfter(kSceneUp);
            size_t lastDown = 0;
            for (size_t i = before; i < p.size(); ++i)
                if (p[i].*key) lastDown = i + 1;
            return !Running() || (lastDown > 0 && p.size() >= lastDown + kSettleFrames);
        })) << "the game never saw the key";
        ASSERT_TRUE(Running()) << ReadLog("error.log");
    }

    void Tap(const std::string& key, int ms, int PollLine::*seen)
    {
        const size_t before = PollsAfter(kSceneUp).size();
        ASSERT_EQ(Xdo(TapArgs(key, ms)), 0);
        SeenAndLetGo(before, seen);
    }

    void Hold(const std::string& key, int frames, int PollLine::*seen)
    {
        const size_t before = PollsAfter(kSceneUp).size();
        ASSERT_EQ(Xdo({"keydown", key}), 0);
        EXPECT_TRUE(WaitUntil([&] {
            const std::vector<PollLine> p = PollsAfter(kSceneUp);
            int down = 0;
            for (size_t i = before; i < p.size(); ++i) down += p[i].*seen;
            return !Running() || down >= frames;
        }));
        ASSERT_EQ(Xdo({"keyup", key}), 0);
        SeenAndLetGo(before, seen);
    }

    // Frames after a key's release before the next step: more than a glide
    // from cell to cell takes.
    static constexpr size_t kSettleFrames = 30;

    PrivateDisplay display;
    pid_t game = -1;
};

TEST_F(NameEntryKeys, ATapOfUpTo120MsMovesOneCellAndAHeldKeyGlidesOn)
{
    // A of the first row; each letter is taken with Z (button 0).
    Tap("Right", 80, &PollLine::right);
    Tap("z", 60, &PollLine::button0);  // B
    Tap("Right", 120, &PollLine::right);
    Tap("z", 60, &PollLine::button0);  // C
    // Held for about a second: on after the first delay to the row's end.
    Hold("Right", 60, &PollLine::right);
    Tap("z", 60, &PollLine::button0);  // J; the cursor goes to END
    Tap("z", 60, &PollLine::button0);

    fs::path file;
    ASSERT_TRUE(WaitUntil([&] {
        for (const char* folder : kCharacterFolders)
            for (const auto& e : fs::directory_iterator(fs::path("SaveData") / folder))
                if (e.path().extension() == ".rnk") file = e.path();
        return !file.empty() || !Running();
    })) << "no ranking file was written";
    ASSERT_FALSE(file.empty()) << ReadLog("error.log");
    // The file is written beside its name and renamed once whole.
    RankData entry;
    CGRankManager ranks;
    ASSERT_EQ(ranks.ReadSingleRankDataFile(file.string().c_str(), &entry), 1);
    EXPECT_STREQ(entry.name, "BCJ") << "80 ms and 120 ms taps of Right, then Right held";
}

}  // namespace

// A quit of the game program by a signal, on an X server of the test's own:
// the process is gone within about the quit watch's grace from the signal,
// its teardown included. Every thread of the game must be able to run to its
// end: none may run below the game's own priority, where a busy machine
// leaves it waiting seconds for the processor. A teardown held for ever on
// purpose (its window's destruction) does not hold the end: the watch ends
// the process with the status the game was ending with.
#include "tests/support/Files.h"
#include "tests/support/GameOnX.h"
#include "tests/support/GameRun.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace mzgame;
using namespace mztest;

// A thread's name, nice value and scheduling policy from its stat line.
struct ThreadPriority {
    pid_t tid = 0;
    std::string name;
    long nice = 0;
    long policy = 0;
};

std::vector<ThreadPriority> Threads(pid_t pid)
{
    std::vector<ThreadPriority> out;
    std::error_code ec;
    for (const auto& t : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        const std::string stat = ReadText(t.path() / "stat");
        const size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        // After the name: state (3), ... nice (19), ... policy (41).
        std::istringstream rest(stat.substr(close + 2));
        std::vector<std::string> fields;
        for (std::string f; rest >> f;) fields.push_back(f);
        if (fields.size() < 39) continue;
        out.push_back({static_cast<pid_t>(std::stol(stat)), stat.substr(open + 1, close - open - 1), std::stol(fields[16]),
                       std::stol(fields[38])});
    }
    return out;
}

class QuitOnX : public GameOnX {
protected:
    // The game at its title, some frames in.
    void AtTheTitle(const std::vector<std::string>& env = {})
    {
        LayOut(ScreenOnlyRules());
        ASSERT_NO_FATAL_FAILURE(Start({"/W", "/T"}, env));
        ASSERT_TRUE(WaitUntil([&] { return !Running() || FramesAfter("CGTitle::Initialize : Initializing Title.") >= 60; }))
            << "the title does not run: " << Ending();
        ASSERT_TRUE(Running()) << Ending();
    }
};

TEST_F(QuitOnX, NoThreadOfTheGameRunsBelowItsOwnPriority)
{
    ASSERT_NO_FATAL_FAILURE(AtTheTitle());
    const std::vector<ThreadPriority> threads = Threads(game);
    ASSERT_GT(threads.size(), 1u);
    const auto main = std::find_if(threads.begin(), threads.end(), [&](const ThreadPriority& t) { return t.tid == game; });
    ASSERT_NE(main, threads.end());
    // A higher nice value, or the batch (3) or idle (5) policy, is lower.
    auto rank = [](const ThreadPriority& t) { return t.policy == 5 ? 100 : t.policy == 3 ? 50 + t.nice : t.nice; };
    std::string below;
    for (const ThreadPriority& t : threads)
        if (rank(t) > rank(*main))
            below += t.name + " (nice " + std::to_string(t.nice) + ", policy " + std::to_string(t.policy) + ") ";
    EXPECT_EQ(below, "") << "the main thread: nice " << main->nice << ", policy " << main->policy;
}

TEST_F(QuitOnX, ATeardownHeldOnPurposeDoesNotHoldTheEnd)
{
    ASSERT_NO_FATAL_FAILURE(AtTheTitle({std::string("LD_PRELOAD=") + kHoldPreload, "MZ_HOLD_MARK=held.txt"}));
    ASSERT_FALSE(std::filesystem::exists("held.txt")) << "a window was destroyed during play";
    const long sent = MonotonicMs();
    kill(game, SIGTERM);
    EXPECT_EQ(Ended(), 0) << Ending();
    const long took = MonotonicMs() - sent;
    EXPECT_EQ(ReadText("held.txt"), "held\n") << "the teardown was not held: the test proves nothing";
    EXPECT_TRUE(GroupGone());
    std::printf("SIGTERM to the end with the teardown held: %ld ms\n", took);
}

}  // namespace

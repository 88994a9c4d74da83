// A quit of the game program by a signal, on an X server of the test's own:
// the process is gone within about the quit watch's grace from the signal,
// its teardown included. Every thread of the game must be able to run to its
// end: none may run below the game's own priority, where a busy machine
// leaves it waiting seconds for the processor (Mesa's shader cache, given a
// folder it can write, would start such a thread). A teardown held for ever
// on purpose (its window's destruction) does not hold the end: the watch ends
// the process, says so in debug.log, with the status the game was ending
// with. How long a quit takes is measured by bench/quit_time.py.
#include "tests/support/Files.h"
#include "tests/support/GameOnX.h"
#include "tests/support/GameRun.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

// Where the game is signalled: the scene, the rules that lead there from the
// start and the line of debug.log that builds it.
struct Place {
    const char* name;
    const char* rules;
    const char* built;
};
const Place kTitle{"title", "", "CGTitle::Initialize : Initializing Title."};
const Place kStage{"stage 1", "STARTING_STAGE STAGE1\r\n", "CGStage1::Initialize : Initializing Stage1."};

class QuitOnX : public GameOnX {
protected:
    // The game at this place, some frames in.
    void At(const Place& place, const std::vector<std::string>& env = {})
    {
        LayOut(ScreenOnlyRules(place.rules));
        ASSERT_NO_FATAL_FAILURE(Start({"/W", "/T"}, env));
        ASSERT_TRUE(WaitUntil([&] { return !Running() || FramesAfter(place.built) >= 60; }))
            << place.name << " does not run: " << Ending();
        ASSERT_TRUE(Running()) << Ending();
    }
};

TEST_F(QuitOnX, NoThreadOfTheGameRunsBelowItsOwnPriority)
{
    // Mesa's shader cache as a user's desktop has it: on, in a folder it can
    // write (the game itself must switch it off).
    unsetenv("MESA_SHADER_CACHE_DISABLE");
    unsetenv("MESA_GLSL_CACHE_DISABLE");
    const fs::path cache = fs::absolute("cache");
    for (const Place& place : {kTitle, kStage}) {
        SCOPED_TRACE(place.name);
        fs::remove_all(cache);
        fs::create_directories(cache);
        ASSERT_NO_FATAL_FAILURE(At(place, {"XDG_CACHE_HOME=" + cache.string(), "MESA_SHADER_CACHE_DIR=" + cache.string()}));
        const std::vector<ThreadPriority> threads = Threads(game);
        ASSERT_GT(threads.size(), 1u);
        const auto main =
            std::find_if(threads.begin(), threads.end(), [&](const ThreadPriority& t) { return t.tid == game; });
        ASSERT_NE(main, threads.end());
        // A higher nice value, or the batch (3) or idle (5) policy, is lower.
        auto rank = [](const ThreadPriority& t) { return t.policy == 5 ? 100 : t.policy == 3 ? 50 + t.nice : t.nice; };
        std::string below;
        for (const ThreadPriority& t : threads)
            if (rank(t) > rank(*main))
                below += t.name + " (nice " + std::to_string(t.nice) + ", policy " + std::to_string(t.policy) + ") ";
        EXPECT_EQ(below, "") << "the main thread: nice " << main->nice << ", policy " << main->policy;
        End();
    }
}

// The end comes from the watch's forced end, which says so in debug.log: the
// teardown never returns.
TEST_F(QuitOnX, ATeardownHeldOnPurposeDoesNotHoldTheEnd)
{
    const struct {
        Place place;
        int signal;
    } cases[] = {{kTitle, SIGTERM}, {kStage, SIGINT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.place.name) + ", " + strsignal(c.signal));
        ASSERT_NO_FATAL_FAILURE(At(c.place, {std::string("LD_PRELOAD=") + kHoldPreload, "MZ_HOLD_MARK=held.txt"}));
        ASSERT_FALSE(fs::exists("held.txt")) << "a window was destroyed during play";
        const long sent = MonotonicMs();
        kill(game, c.signal);
        EXPECT_EQ(Ended(), 0) << Ending();
        const long took = MonotonicMs() - sent;
        EXPECT_EQ(ReadText("held.txt"), "held\n") << "the teardown was not held: the test proves nothing";
        const std::string forced = "::WinMain : シグナル " + std::to_string(c.signal) +
                                   " から 500 ms 経っても終了処理に戻らないため、ここで終了します。";
        EXPECT_NE(ReadLog("debug.log").find(forced), std::string::npos) << "the end did not come from the quit watch";
        EXPECT_TRUE(GroupGone());
        std::printf("%s at %s with the teardown held: %ld ms to the end\n", strsignal(c.signal), c.place.name, took);
        End();
    }
}

}  // namespace

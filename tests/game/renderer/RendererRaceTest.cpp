// The software renderer's fence race (platform/RendererThreads.h) forced in
// the game program itself: every rasterizer thread is held between
// signalling a fence and unlocking its mutex (scripts/soak/rasthold.c), and
// every freed block is kept as it was and compared when it goes or when the
// process ends (scripts/soak/freewatch.c), while the program plays through the
// title, the character select and stage 1 of its attract demo on the
// offscreen driver. As the game sets the renderer up nothing is written into
// a freed block; given rasterizer threads by the user's LP_NUM_THREADS, the
// same run shows the fence's unlock in its freed block, so the watch sees the
// fault when it is there.
#include "tests/support/Files.h"
#include "tests/support/GameRun.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Stage 1's frames played before the quit: the demo's scenes have all
// started and play has gone on for a while.
constexpr size_t kPlayFrames = 600;

struct DemoRun {
    bool started = false;
    bool played = false;  // reached stage 1 and played kPlayFrames in it
    bool ended = false;   // ended after the quit
    int status = 0;
    std::string watch;    // freewatch's reports
    std::string debugLog;
};

// The environment of this process for the game, without what the run sets itself.
std::vector<std::string> GameEnvironment(const std::vector<std::string>& own)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        bool drop = false;
        for (const char* name : {"LP_NUM_THREADS=", "LD_PRELOAD=", "FREEWATCH_", "RASTHOLD_", "SDL_VIDEODRIVER="})
            drop = drop || v.rfind(name, 0) == 0;
        if (!drop) env.push_back(v);
    }
    env.insert(env.end(), own.begin(), own.end());
    return env;
}

bool Reaped(pid_t pid, int* status)
{
    return waitpid(pid, status, WNOHANG) == pid;
}

// The game from the build's run folder in a folder laid out as shipped (the
// demo after ten idle frames), with the forced window and the watch, and
// `threads` as the user's LP_NUM_THREADS (none when empty); quit with SIGTERM
// once stage 1 has played for a while.
DemoRun PlayDemo(const std::string& threads)
{
    DemoRun r;
    mzgame::LayOutShipped(10);
    // What an earlier run in this folder wrote is no part of this one: its
    // log would show stage 1 played at once.
    for (const char* file : {"debug.log", "error.log", "freewatch.txt"}) fs::remove(file);
    const fs::path here = fs::current_path();
    std::vector<std::string> own{"SDL_VIDEODRIVER=offscreen", std::string("LD_PRELOAD=") + MZ_RASTHOLD + ":" + MZ_FREEWATCH,
                                 "FREEWATCH_KEEP=1", "FREEWATCH_ENTRIES=200000",
                                 "FREEWATCH_LOG=" + (here / "freewatch.txt").string()};
    if (!threads.empty()) own.push_back("LP_NUM_THREADS=" + threads);
    const pid_t pid = mzgame::StartGameWith({"/W", "/T"}, GameEnvironment(own));
    r.started = pid > 0;
    if (!r.started) return r;

    // One "DIControl" line a frame (/T). Each step of the way has the whole
    // patience: under the held renderer a loaded machine plays slowly.
    bool gone = false;
    size_t stageAt = std::string::npos;
    auto stage = [&] {
        gone = gone || Reaped(pid, &r.status);
        const std::string log = mztest::ReadLog("debug.log");
        stageAt = log.find("CGStage1::Initialize");
        return gone || stageAt != std::string::npos;
    };
    auto played = [&] {
        gone = gone || Reaped(pid, &r.status);
        const std::string log = mztest::ReadLog("debug.log");
        return gone || mztest::Count(std::string_view(log).substr(stageAt), "DIControl :") >= kPlayFrames;
    };
    auto pause = [] { usleep(100000); };
    r.played = mztest::WaitUntil(stage, pause) && !gone && mztest::WaitUntil(played, pause) && !gone;
    if (!gone) {
        kill(pid, SIGTERM);
        r.ended = mztest::WaitUntil([&] { return Reaped(pid, &r.status); }, pause);
        if (!r.ended) {
            kill(-pid, SIGKILL);
            waitpid(pid, &r.status, 0);
        }
    }
    r.watch = mztest::ReadText("freewatch.txt");
    r.debugLog = mztest::ReadLog("debug.log");
    return r;
}

// Whether freewatch checked every block it held at the end.
bool Checked(const std::string& watch)
{
    return watch.find(": end, ") != std::string::npos;
}

size_t Reports(const std::string& watch)
{
    return mztest::Count(watch, "changed after free");
}

TEST(RendererRace, TheGameWritesIntoNoFreedBlock)
{
    const DemoRun r = PlayDemo("");
    ASSERT_TRUE(r.started);
    EXPECT_TRUE(r.played) << "stage 1 of the demo was not reached and played";
    ASSERT_TRUE(r.ended) << "the game did not end after SIGTERM";
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << "status " << r.status;
    EXPECT_TRUE(Checked(r.watch)) << "the watch did not check the blocks it held at the end";
    EXPECT_EQ(Reports(r.watch), 0u) << r.watch.substr(0, 4000);
    // The game chose the renderer itself and says so.
    EXPECT_NE(r.debugLog.find("LP_NUM_THREADS=0\n"), std::string::npos);
}

// With the user's LP_NUM_THREADS of two rasterizer threads (the renderer's
// own choice on two processors), the watch reports the unlock's write into
// the freed fence: its mutex's lock word and owner cleared.
TEST(RendererRace, TheWatchSeesTheFaultWithRasterizerThreads)
{
    const DemoRun r = PlayDemo("2");
    ASSERT_TRUE(r.started);
    EXPECT_TRUE(r.played) << "stage 1 of the demo was not reached and played";
    EXPECT_NE(r.debugLog.find("LP_NUM_THREADS=2"), std::string::npos) << "the user's choice was not kept";
    EXPECT_GT(Reports(r.watch), 0u) << "no write into a freed block seen\n" << r.watch.substr(0, 4000);
    EXPECT_NE(r.watch.find(" [8]=00 (was 0"), std::string::npos) << r.watch.substr(0, 4000);
}

}  // namespace

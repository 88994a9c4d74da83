// Long whole runs. Sayuki through the whole game at the shipped rules (only
// the ship never runs out, so that the run reaches the end), replayed in a new
// process frame for frame. And the soak: the title's attract demo looping
// headless, unpaced, for twenty minutes (MZ_SOAK_MINUTES changes it) with its
// resident memory flat after the first loop, no error, and no open file or
// thread left behind; it runs only when asked for:
//     MZ_SOAK=1 build/tests/game/whole/game_whole_long_test --gtest_filter='Soak.*'
#include "tests/game/whole/WholeKit.h"

#include <time.h>

using namespace wholerun;

namespace {

constexpr int kMaxFrames = 400000;

// Wall-clock seconds (<chrono> does not build under the game's execution
// character set).
double Seconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1.0e9;
}

std::string ShippedRules()
{
    return ScreenOnlyRules("INFINITE_JIKI_LEFT TRUE\r\n");
}

TEST(AtTheShippedRules, SayukiRunsTheWholeGameAndItsReplayMatchesFrameForFrameInANewProcess)
{
    LayOut(ShippedRules());
    const Outcome live = LiveRun(CHARACTER_SAYUKI, kMaxFrames);
    ASSERT_FALSE(live.failed) << live.errors;
    CheckLiveRun(CHARACTER_SAYUKI, live);
    ReplayInANewProcess(CHARACTER_SAYUKI, live, "Playback.OfTheParentsRunAtTheShippedRules");
}

TEST(Playback, OfTheParentsRunAtTheShippedRules)
{
    PlayParentsRun(ShippedRules(), kMaxFrames);
}

// Nothing pressed: the title waits, plays the demo, and comes back.
struct Idle {
    Keys Next(GameRun&) { return {}; }
};

TEST(Soak, TheAttractDemoLoopsForTwentyMinutesWithFlatMemory)
{
    if (!std::getenv("MZ_SOAK")) GTEST_SKIP() << "set MZ_SOAK=1 to run the soak";
    const char* minutes = std::getenv("MZ_SOAK_MINUTES");
    const double length = 60.0 * (minutes ? std::atof(minutes) : 20.0);
    LayOut(ScreenOnlyRules("DEMO_COUNT 60\r\n"), true);
    GameRun run;
    ASSERT_TRUE(run.Start()) << ReadText("error.log");
    Idle idle;
    const double begin = Seconds();
    int loops = 0;
    long firstRss = -1, lastRss = -1, maxRss = 0;
    int firstFiles = -1, firstThreads = -1, maxFiles = 0, maxThreads = 0;
    size_t built = run.Game()->codes.size();
    while (Seconds() - begin < length) {
        ASSERT_TRUE(run.Frame(idle.Next(run))) << ReadText("error.log");
        const auto& codes = run.Game()->codes;
        if (codes.size() == built) continue;
        built = codes.size();
        // A loop ends when the title comes back.
        if (codes.back() != STAGE_TITLE) continue;
        ++loops;
        lastRss = RssKb();
        maxRss = std::max(maxRss, lastRss);
        const int files = OpenFiles(), threads = Threads();
        maxFiles = std::max(maxFiles, files);
        maxThreads = std::max(maxThreads, threads);
        if (loops == 1) {
            firstRss = lastRss;
            firstFiles = files;
            firstThreads = threads;
        }
        std::printf("loop %d after %d frames: resident %ld kB, %d files, %d threads\n", loops, run.Frames(), lastRss,
                    files, threads);
    }
    run.Stop();
    ASSERT_GE(loops, 2) << "the demo must come back to the title at least twice";
    EXPECT_LT(static_cast<double>(maxRss), 1.05 * static_cast<double>(firstRss));
    EXPECT_LE(maxFiles, firstFiles);
    EXPECT_LE(maxThreads, firstThreads);
    EXPECT_EQ(ReadText("error.log"), "");
}

}  // namespace

// Long whole runs. Sayuki through the whole game at the shipped rules (only
// the ship never runs out, so that the run reaches the end), replayed in a new
// process frame for frame. And the soak: the title's attract demo looping
// headless, unpaced, for twenty minutes (MZ_SOAK_MINUTES changes it) with its
// resident memory flat after the first loop, no error, and no open file or
// thread left behind; it runs only when asked for:
//     MZ_SOAK=1 build/tests/game/whole/game_whole_long_test --gtest_filter='Soak.*'
#include "tests/game/whole/WholeKit.h"

#include <malloc.h>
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
    ASSERT_TRUE(run.Start()) << ReadLog("error.log");
    Idle idle;
    const double begin = Seconds();
    // Per loop: at the title, resident memory once the allocator has handed
    // its free pages back (without that, where the heap stands after the
    // stages' textures come and go moves it by several per cent either way);
    // over the loop, the fewest open files and threads seen every 30 frames.
    // Movie and music graphs start and end streaming threads all the time, so
    // a thread or file left behind shows as a floor that rises, not as a peak.
    std::vector<long> rss;
    std::vector<int> files, threads;
    int fewestFiles = OpenFiles(), fewestThreads = Threads();
    size_t built = run.Game()->codes.size();
    while (Seconds() - begin < length) {
        ASSERT_TRUE(run.Frame(idle.Next(run))) << ReadLog("error.log");
        if (run.Frames() % 30 == 0) {
            fewestFiles = std::min(fewestFiles, OpenFiles());
            fewestThreads = std::min(fewestThreads, Threads());
        }
        const auto& codes = run.Game()->codes;
        if (codes.size() == built) continue;
        built = codes.size();
        // A loop ends when the title comes back.
        if (codes.back() != STAGE_TITLE) continue;
        const long untrimmed = RssKb();
        malloc_trim(0);
        rss.push_back(RssKb());
        files.push_back(fewestFiles);
        threads.push_back(fewestThreads);
        std::printf("loop %zu after %d frames (%.0f s): resident %ld kB (%ld kB untrimmed), "
                    "at least %d files and %d threads (%d and %d now)\n",
                    rss.size(), run.Frames(), Seconds() - begin, rss.back(), untrimmed, files.back(), threads.back(),
                    OpenFiles(), Threads());
        std::fflush(stdout);
        fewestFiles = OpenFiles();
        fewestThreads = Threads();
    }
    run.Stop();
    ASSERT_GE(rss.size(), 3u) << "the demo must come back to the title at least three times";
    const long peak = *std::max_element(rss.begin() + 1, rss.end());
    EXPECT_LT(static_cast<double>(peak), 1.05 * static_cast<double>(rss[0]))
        << "resident memory grew from " << rss[0] << " kB after the first loop to " << peak << " kB";
    // The movie layer's thread pool keeps an idle thread for a while or not,
    // so a floor moves by one from loop to loop; what was left behind keeps
    // every later floor up: the lowest floor of the second half of the loops
    // may not be above the first two loops'.
    const size_t half = rss.size() / 2;
    EXPECT_LE(*std::min_element(files.begin() + half, files.end()), std::max(files[0], files[1]));
    EXPECT_LE(*std::min_element(threads.begin() + half, threads.end()), std::max(threads[0], threads[1]));
    EXPECT_EQ(ReadLog("error.log"), "");
}

}  // namespace


// Real playbin pipelines on small Ogg files made by the fixtures: frames reach
// the sink, the end of stream becomes an event and a window message, and a
// stopped graph rewinds and plays again.
#include "platform/movie/MovieGraph.h"
#include "tests/support/MediaFiles.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records what a graph hands over: the format from SetFormat and a copy of each frame's pixels. A
// mutex guards the fields because RenderFrame runs on another thread, which the first test checks.
// Setting refuse makes SetFormat return false, and FilesThatCannotBeBuilt expects Open to report
// that as RenderFailed.
struct RecordingSink : MovieFrameSink {
    std::mutex lock;
    int width = 0, height = 0, stride = 0, formats = 0, frames = 0;
    bool refuse = false;
    // Each entry is one frame's rows with any stride padding left out, so the set's size counts
    // different pictures rather than frames.
    std::set<std::string> distinct;  // pictures' bytes
    std::thread::id thread;

    bool SetFormat(int w, int h, int s) override
    {
        std::lock_guard<std::mutex> g(lock);
        width = w, height = h, stride = s;
        ++formats;
        return !refuse;
    }
    void RenderFrame(const MovieFrame& f) override
    {
        std::string rows;
        // Row y starts at data + y * stride and copies width * 3 bytes, so padding past the pixels
        // never reaches the comparison. For 64 wide and stride 192, row 2 starts at byte 384 and
        // takes 192 bytes.
        for (int y = 0; y < f.height; ++y) rows.append(reinterpret_cast<const char*>(f.data + y * f.stride), f.width * 3);
        std::lock_guard<std::mutex> g(lock);
        ++frames;
        // Only the last frame's thread is kept; one value is enough to compare with the test's own
        // thread.
        thread = std::this_thread::get_id();
        distinct.insert(std::move(rows));
    }
    int Frames()
    {
        std::lock_guard<std::mutex> g(lock);
        return frames;
    }
};

using mztest::WaitUntil;
// WaitEvent takes its wait as an int of milliseconds, so the shared patience is narrowed once
// here.
constexpr int kPatienceMs = static_cast<int>(mztest::kPatienceMs);

class MovieGraphTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // music into a fakesink
        ASSERT_TRUE(InitMoviePlatform());
        ASSERT_TRUE(MakeTestMovie("movie.ogv", 64, 48, 10));
        ASSERT_TRUE(MakeTestMusic("music.ogg", 400));
        ASSERT_TRUE(MakeGarbageFile("garbage.ogv"));
    }
};

TEST_F(MovieGraphTest, FramesArriveOnTheStreamingThreadAndEndOfStreamIsAnEvent)
{
    RecordingSink sink;
    MovieOpenResult r;
    auto g = MovieGraph::Open("movie.ogv", MovieGraphKind::Texture, &sink, &r);
    ASSERT_TRUE(g);
    EXPECT_EQ(r, MovieOpenResult::Ok);
    // Durations are in nanoseconds: PlaysThrough scales elapsed milliseconds by 1000000 before
    // comparing with GetDuration, so this is 400 ms.
    EXPECT_EQ(g->GetDuration(), 400000000);
    EXPECT_EQ(sink.width, 64);
    EXPECT_EQ(sink.height, 48);
    // 192 is 64 * 3, so at this width the rows come packed, with no padding.
    EXPECT_EQ(sink.stride, 192);
    // Counted before Run: Open prerolls, so a first frame reaches the sink while the graph still
    // reports Stopped.
    EXPECT_GE(sink.Frames(), 1) << "the prerolled first frame";
    EXPECT_EQ(g->GetState(), MovieGraphState::Stopped);

    ASSERT_TRUE(g->Run());
    uint64_t run = g->CurrentRun();
    MovieEvent ev{};
    ASSERT_TRUE(g->WaitEvent(kPatienceMs, &ev));
    EXPECT_EQ(ev.code, kMovieEventComplete);
    // The event is stamped with the run it ended, so a caller can tell an old end from the current
    // one.
    EXPECT_EQ(ev.run, run);
    EXPECT_TRUE(g->IsRunning(ev.run));
    EXPECT_GE(sink.Frames(), 10);
    EXPECT_GE(sink.distinct.size(), 5u) << "the picture changes from frame to frame";
    EXPECT_NE(sink.thread, std::this_thread::get_id());
    EXPECT_EQ(sink.formats, 1);
    EXPECT_EQ(g->GetState(), MovieGraphState::Running) << "a finished graph stays running at its end";
    // A second end event within 150 ms would mean the end was reported twice.
    EXPECT_FALSE(g->WaitEvent(150, &ev)) << "one event per end";
}

TEST_F(MovieGraphTest, StopRewindsAndTheNextRunEndsAgain)
{
    RecordingSink sink;
    auto g = MovieGraph::Open("movie.ogv", MovieGraphKind::Texture, &sink, nullptr);
    ASSERT_TRUE(g);
    MovieEvent ev{};
    ASSERT_TRUE(g->Run());
    ASSERT_TRUE(g->WaitEvent(kPatienceMs, &ev));
    // Frames from the first run are set aside, so the check at the end counts only the second run.
    int before = sink.Frames();
    ASSERT_TRUE(g->Stop());
    // Stop ends the run, so an end event from before it no longer counts as current even if it is
    // read late.
    EXPECT_FALSE(g->IsRunning(ev.run)) << "the end belongs to a run that is over";
    ASSERT_TRUE(g->SeekToStart());
    EXPECT_EQ(g->GetState(), MovieGraphState::Stopped);
    EXPECT_EQ(g->GetPosition(), 0);
    ASSERT_TRUE(g->Run());
    ASSERT_TRUE(g->WaitEvent(kPatienceMs, &ev));
    EXPECT_EQ(ev.code, kMovieEventComplete);
    EXPECT_EQ(ev.run, g->CurrentRun());
    EXPECT_GE(sink.Frames() - before, 10) << "the whole movie again";
}

TEST_F(MovieGraphTest, PauseSettlesAndStopsTheClock)
{
    // Long enough that the pause comes before the end on a busy machine too.
    ASSERT_TRUE(MakeTestMusic("pause.ogg", 2000));
    auto g = MovieGraph::Open("pause.ogg", MovieGraphKind::Audio, nullptr, nullptr);
    ASSERT_TRUE(g);
    ASSERT_TRUE(g->Run());
    EXPECT_EQ(g->GetState(), MovieGraphState::Running);
    // Pausing only after the position has moved makes sure the clock was running, so an unchanged
    // position below means it stopped.
    ASSERT_TRUE(WaitUntil([&] { return g->GetPosition() > 0; }));
    ASSERT_TRUE(g->Pause());
    EXPECT_EQ(g->GetState(), MovieGraphState::Paused);
    int64_t at = g->GetPosition();
    EXPECT_GT(at, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(g->GetPosition(), at);
    MovieEvent ev{};
    // 400 ms of quiet is well short of the 2000 long file; a paused graph must not report its end
    // in that time.
    EXPECT_FALSE(g->WaitEvent(400, &ev)) << "a paused graph does not reach its end";
    ASSERT_TRUE(g->Run());
    ASSERT_TRUE(g->WaitEvent(kPatienceMs, &ev));
    EXPECT_EQ(ev.code, kMovieEventComplete);
}

TEST_F(MovieGraphTest, EventsArePostedToTheWindowWithTheGraphsParameter)
{
    auto g = MovieGraph::Open("music.ogg", MovieGraphKind::Audio, nullptr, nullptr);
    ASSERT_TRUE(g);
    MSG m{};
    // Drains whatever was already queued, so the wait below can only be satisfied by the graph's
    // own message.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    // The third argument comes back as the message's lParam, checked as 7 below.
    g->SetNotify(nullptr, WM_APP + 1, 7);
    ASSERT_TRUE(g->Run());
    ASSERT_TRUE(WaitUntil([&] { return PeekMessageA(&m, nullptr, WM_APP + 1, WM_APP + 1, PM_REMOVE) != 0; }));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_APP + 1));
    EXPECT_EQ(m.lParam, 7);
    MovieEvent ev{};
    // A zero wait returns at once: the window message is only a notice, and the event itself stays
    // queued in the graph until taken.
    ASSERT_TRUE(g->WaitEvent(0, &ev)) << "the event waits in the graph's own queue";
    EXPECT_EQ(ev.code, kMovieEventComplete);
}

TEST_F(MovieGraphTest, FilesThatCannotBeBuilt)
{
    RecordingSink refusing;
    refusing.refuse = true;
    RecordingSink sink;
    struct Case {
        const char* what;
        const char* file;
        MovieGraphKind kind;
        MovieFrameSink* sink;
        MovieOpenResult expected;
    } cases[] = {
        {"missing file", "no-such-movie.ogv", MovieGraphKind::Texture, &sink, MovieOpenResult::NoFile},
        {"missing music", "no-such-music.ogg", MovieGraphKind::Audio, nullptr, MovieOpenResult::NoFile},
        {"a folder", ".", MovieGraphKind::Audio, nullptr, MovieOpenResult::NoFile},
        {"no decoder knows it", "garbage.ogv", MovieGraphKind::Window, &sink, MovieOpenResult::RenderFailed},
        {"the sink refuses the format", "movie.ogv", MovieGraphKind::Texture, &refusing, MovieOpenResult::RenderFailed},
    };
    for (const auto& c : cases) {
        // Starting from Ok means a passing expectation shows that Open wrote the result itself.
        MovieOpenResult r = MovieOpenResult::Ok;
        EXPECT_FALSE(MovieGraph::Open(c.file, c.kind, c.sink, &r)) << c.what;
        EXPECT_EQ(r, c.expected) << c.what;
    }
}

TEST_F(MovieGraphTest, AStreamWithoutPictureBuildsWithoutVideo)
{
    RecordingSink sink;
    auto music = MovieGraph::Open("music.ogg", MovieGraphKind::Texture, &sink, nullptr);
    ASSERT_TRUE(music);
    EXPECT_FALSE(music->HasVideo());
    // No picture stream, so SetFormat is never called even though a sink was given.
    EXPECT_EQ(sink.formats, 0);
    auto movie = MovieGraph::Open("movie.ogv", MovieGraphKind::Audio, &sink, nullptr);
    ASSERT_TRUE(movie);
    EXPECT_TRUE(movie->HasVideo());
    // An audio graph still reports that the file has video, but it never calls the sink.
    EXPECT_EQ(sink.formats, 0) << "an audio graph hands no frames over";
}

TEST_F(MovieGraphTest, DestroyingAPlayingGraphStopsItsThreads)
{
    RecordingSink sink;
    auto g = MovieGraph::Open("movie.ogv", MovieGraphKind::Window, &sink, nullptr);
    ASSERT_TRUE(g);
    ASSERT_TRUE(g->Run());
    ASSERT_TRUE(WaitUntil([&] { return sink.Frames() >= 3; }));
    g.reset();
    int after = sink.Frames();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // An unchanged count 100 ms after reset shows that no streaming thread outlived the graph.
    EXPECT_EQ(sink.Frames(), after);
}

// Counts the entries of /proc/self/fd; the iterator's own descriptor is counted too, but the same
// way on each call, so only differences mean anything.
int OpenFiles()
{
    int n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// A graph left alive holds its bus's socket pair, so open files count graphs.
TEST_F(MovieGraphTest, ADestroyedGraphLeavesNothingOpenBehind)
{
    RecordingSink sink;
    auto cycle = [&] {
        auto movie = MovieGraph::Open("movie.ogv", MovieGraphKind::Texture, &sink, nullptr);
        auto music = MovieGraph::Open("music.ogg", MovieGraphKind::Audio, nullptr, nullptr);
        return movie && music && movie->Run() && music->Run();
    };
    // The first graphs load the plugins and start the clock once for the process.
    ASSERT_TRUE(cycle());
    // Measured only after the first cycle, so resources loaded once per process are not taken for
    // leaks.
    const int before = OpenFiles();
    // Each cycle's graphs are destroyed when the lambda returns, so four cycles that leaked would
    // leave extra descriptors.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(cycle());
    EXPECT_EQ(OpenFiles(), before);
}

} // namespace

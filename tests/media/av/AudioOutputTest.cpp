// Movies and music on the process's own choice of output, SDL_AUDIODRIVER
// unset so that the real choice runs, with the installed outputs narrowed down
// by rank so that it is the same on any machine. The choice is made once per
// process, at its first graph: each case runs in a process of its own.
#include "tests/media/av/MovieTestKit.h"
#include "tests/support/OwnProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace mztest;

namespace {

constexpr int kMusicMs = 400;

class AudioOutputTest : public ::testing::Test {
protected:
    // False in the program as started, once the case has run in its own process.
    bool Begin()
    {
        if (!InProcessOfItsOwn()) return false;
        unsetenv("SDL_AUDIODRIVER");
        EXPECT_TRUE(MakeTestMusic("music.ogg", kMusicMs));
        EXPECT_TRUE(MovieWindow());
        logs = std::make_unique<LogCapture>("output");
        control.SetWindow(MovieWindow(), WM_APP + 1);
        return !HasFailure();
    }
    void TearDown() override
    {
        if (logs) control.Release();
        logs.reset();
    }
    // Plays a looping graph until it has ended three times, the notification
    // thread restarting it each time; the milliseconds that took.
    long ThreeEnds(int32_t looped)
    {
        const size_t before = LogCapture::Count(logs->Messages(), "再生開始");
        const long start = MonotonicMs();
        EXPECT_TRUE(control.Play(looped));
        EXPECT_TRUE(PumpUntil(control, [&] { return LogCapture::Count(logs->Messages(), "再生開始") >= before + 3; }));
        return MonotonicMs() - start;
    }

    CDShowControl& control = *GetDShowControl();
    std::unique_ptr<LogCapture> logs;
};

// No output opens: a fakesink keeps the time, and error.log says so once.
TEST_F(AudioOutputTest, WithoutAnOutputMusicLoopsOnTimeAndTheSilenceIsSaidOnce)
{
    if (!Begin()) return;
    AudioOutputRanks none([](const std::string&) { return false; });
    const int32_t looped = control.AddAudio("music.ogg", 1);
    ASSERT_GE(looped, 0);
    ASSERT_GE(control.AddAudio("music.ogg", 0), 0);
    EXPECT_EQ(logs->Errors(), "[error] CDShowInterface::Initialize : 使える音声出力がないため、ムービーと音楽は音なしで"
                              "再生します。(開けなかった出力: なし)\n")
        << "said once for the process, not for each graph";
    EXPECT_EQ(LogCapture::Count(logs->Messages(), "ムービーと音楽の音声出力: なし"), 1u) << logs->Messages();
    EXPECT_GE(ThreeEnds(looped), 3 * kMusicMs - 30);
    EXPECT_EQ(LogCapture::Count(logs->Errors(), "\n"), 1u);
}

// The output chosen (ALSA's null device) no longer opens for a later graph, as
// when another program takes the device or the sound server goes: that graph
// still builds and keeps the time, silent, where the playbin would refuse its
// configured sink.
TEST_F(AudioOutputTest, AGraphTheOutputNoLongerOpensForPlaysSilentOnTime)
{
    if (!Begin()) return;
    const fs::path setup = fs::current_path() / "asound.conf";
    ASSERT_TRUE(WriteText(setup, "pcm.!default { type null }\n"));
    setenv("ALSA_CONFIG_PATH", setup.c_str(), 1);
    AudioOutputRanks onlyAlsa([](const std::string& factory) { return factory == "alsasink"; });
    ASSERT_GE(control.AddAudio("music.ogg", 0), 0);
    ASSERT_NE(logs->Messages().find("ムービーと音楽の音声出力: ALSA (開けなかった出力: なし)"), std::string::npos)
        << logs->Messages();
    EXPECT_EQ(logs->Errors(), "");

    // ALSA reads a replaced setup anew: now it has no device.
    ASSERT_TRUE(WriteText("asound.new", "# no device\n"));
    ASSERT_EQ(std::rename("asound.new", setup.c_str()), 0);
    const int32_t looped = control.AddAudio("music.ogg", 1);
    ASSERT_GE(looped, 0) << logs->Errors();
    EXPECT_GE(ThreeEnds(looped), 3 * kMusicMs - 30);
    ASSERT_GE(control.AddAudio("music.ogg", 0), 0);
    EXPECT_EQ(LogCapture::Count(logs->Messages(), "音声出力 ALSA を開けないため、music.ogg は音なしで再生します。"), 2u)
        << logs->Messages();
    EXPECT_EQ(logs->Errors(),
              "[error] CDShowInterface::ReadyContents : 音声出力 ALSA を開けないため、音なしで再生する"
              "ムービーと音楽があります。(最初は music.ogg)\n")
        << "said once for the process";
}

}  // namespace

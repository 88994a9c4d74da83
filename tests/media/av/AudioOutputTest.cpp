// Movies and music where no installed output opens, as the game meets it on a
// machine without sound: every audio output's rank taken away and
// SDL_AUDIODRIVER unset, so the process's own choice runs. That choice is made
// once per process, so this program holds this one case.
#include "tests/media/av/MovieTestKit.h"

#include <gtest/gtest.h>

using namespace mztest;

namespace {

TEST(MovieAudioOutput, WithoutAnOutputMusicLoopsOnTimeAndTheSilenceIsSaidOnce)
{
    unsetenv("SDL_AUDIODRIVER");
    AudioOutputRanks none([](const std::string&) { return false; });
    constexpr int kMusicMs = 400;
    ASSERT_TRUE(MakeTestMusic("music.ogg", kMusicMs));
    ASSERT_TRUE(MovieWindow());
    LogCapture logs("output");
    CDShowControl& control = *GetDShowControl();
    control.SetWindow(MovieWindow(), WM_APP + 1);
    const int32_t looped = control.AddAudio("music.ogg", 1);
    ASSERT_GE(looped, 0);
    ASSERT_GE(control.AddAudio("music.ogg", 0), 0);
    EXPECT_EQ(logs.Errors(), "[error] CDShowInterface::Initialize : 使える音声出力がないため、ムービーと音楽は音なしで"
                             "再生します。(開けなかった出力: なし)\n")
        << "said once for the process, not for each graph";
    EXPECT_EQ(LogCapture::Count(logs.Messages(), "ムービーと音楽の音声出力: なし"), 1u) << logs.Messages();

    // A silent output still keeps the time: three ends of the piece take
    // three times its length, the notification thread restarting it each time.
    const long start = MonotonicMs();
    ASSERT_TRUE(control.Play(looped));
    ASSERT_TRUE(PumpUntil(control, [&] { return LogCapture::Count(logs.Messages(), "再生開始") >= 3; }));
    EXPECT_GE(MonotonicMs() - start, 3 * kMusicMs - 30);
    control.Release();
    EXPECT_EQ(LogCapture::Count(logs.Errors(), "\n"), 1u);
}

}  // namespace

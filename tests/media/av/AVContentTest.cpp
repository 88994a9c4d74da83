// The generated sounds, music and movies of the demo set load through the
// game's own readers and pipelines.
#include "media/av/WaveFile.h"
#include "platform/movie/MovieGraph.h"
#include "tests/media/av/AVTestKit.h"

#include <gtest/gtest.h>

using namespace mztest;

namespace {

// MZ_RUN_DIR is the folder that holds the Resource tree.
const fs::path kRun = MZ_RUN_DIR;

// Lists one folder without recursion and keeps entries whose extension matches exactly.
std::vector<fs::path> Files(const char* folder, const char* ext)
{
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(kRun / folder))
        if (e.path().extension() == ext) out.push_back(e.path());
    return out;
}

// Records the size passed to SetFormat and ignores frames; returning true accepts the format.
struct SizeSink : MovieFrameSink {
    int width = 0, height = 0;
    bool SetFormat(int w, int h, int) override
    {
        width = w, height = h;
        return true;
    }
    void RenderFrame(const MovieFrame&) override {}
};

TEST(AVContent, SoundsArePcmTheSoundUnitTakes)
{
    auto wavs = Files("Resource/Sound", ".wav");
    EXPECT_GE(wavs.size(), 15u);
    for (const auto& p : wavs) {
        PcmFormat f{};
        std::vector<uint8_t> data;
        ASSERT_TRUE(ReadWaveFile(p.c_str(), f, data)) << p;
        EXPECT_EQ(f.channels, 1) << p;
        // Conversion to the device rate must give data for every file.
        EXPECT_FALSE(ConvertPcm(f, data.data(), data.size(), SoundDevice::kRate).empty()) << p;
    }
}

TEST(AVContent, MusicAndMoviesPlayWithTheInstalledPlugins)
{
    // Selects the dummy audio driver before any audio graph is opened.
    UseAudioDriver("dummy");
    auto music = Files("Resource/Music", ".ogg");
    EXPECT_GE(music.size(), 2u);
    for (const auto& p : music) {
        MovieOpenResult r;
        auto g = MovieGraph::Open(p.string(), MovieGraphKind::Audio, nullptr, &r);
        ASSERT_TRUE(g) << p << " " << static_cast<int>(r);
        // Durations are in nanoseconds, so dividing by 1e9 gives seconds: each track must last 4 s
        // within 0.05 s.
        EXPECT_NEAR(g->GetDuration() / 1e9, 4.0, 0.05) << p;
    }
    auto movies = Files("Resource/Movie", ".ogv");
    EXPECT_EQ(movies.size(), 5u);
    for (const auto& p : movies) {
        SizeSink sink;
        auto g = MovieGraph::Open(p.string(), MovieGraphKind::Texture, &sink, nullptr);
        ASSERT_TRUE(g) << p;
        EXPECT_TRUE(g->HasVideo());
        // Every movie must report 128 × 128 through the sink's SetFormat.
        EXPECT_EQ(sink.width, 128) << p;
        EXPECT_EQ(sink.height, 128) << p;
        EXPECT_NEAR(g->GetDuration() / 1e9, 3.0, 0.05) << p;
    }
}

} // namespace

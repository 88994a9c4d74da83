// The mixer through SDL's real audio thread: the disk driver writes what was
// mixed to a file, which the tests read back.
#include "platform/sound/Sound.h"
#include "tests/platform/AllocationCap.h"
#include "tests/support/DiskAudio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using mztest::WaitUntil;

// Packs each value as a little-endian 16-bit sample, low byte first: -2 becomes 0xFE, 0xFF.
std::vector<uint8_t> s16(std::initializer_list<int> v)
{
    std::vector<uint8_t> b;
    for (int x : v) {
        b.push_back(static_cast<uint8_t>(x & 0xFF));
        b.push_back(static_cast<uint8_t>((x >> 8) & 0xFF));
    }
    return b;
}

// One conversion: the input format (channels, rate, bits, as the case names show), its raw bytes,
// the output rate and the samples expected back.
struct ConvertCase {
    const char* what;
    PcmFormat format;
    std::vector<uint8_t> data;
    int rate;
    std::vector<int16_t> expected;  // interleaved stereo
};

TEST(ConvertPcm, FormatsAndRates)
{
    // Unsigned 8-bit x becomes (x - 128) * 256, so 0, 128, 255 give -32768, 0, 32512, and 138, 118
    // give 2560, -2560. Mono is copied to both channels, and a byte short of a whole frame is
    // dropped. Going from 22050 to 44100 Hz puts midpoints between frames and repeats the last
    // one; going from 88200 Hz keeps frames 0 and 2.
    const std::vector<ConvertCase> cases = {
        {"u8 mono", {1, 44100, 8}, {0, 128, 255}, 44100, {-32768, -32768, 0, 0, 32512, 32512}},
        {"s16 stereo", {2, 44100, 16}, s16({1, -2, 32767, -32768}), 44100, {1, -2, 32767, -32768}},
        {"s16 mono, partial frame dropped", {1, 8000, 16}, {0x10, 0x00, 0x20}, 8000, {16, 16}},
        {"u8 stereo, partial frame dropped", {2, 8000, 8}, {138, 118, 200}, 8000, {2560, -2560}},
        {"doubling rate interpolates", {1, 22050, 16}, s16({0, 1000, 2000}), 44100,
         {0, 0, 500, 500, 1000, 1000, 1500, 1500, 2000, 2000, 2000, 2000}},
        {"halving rate takes every other frame", {1, 88200, 16}, s16({10, 20, 30, 40}), 44100, {10, 10, 30, 30}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConvertPcm(c.format, c.data.data(), c.data.size(), c.rate), c.expected) << c.what;
    }
}

TEST(ConvertPcm, RefusedFormats)
{
    const std::vector<uint8_t> data(64, 0);
    const std::vector<std::pair<const char*, PcmFormat>> cases = {
        {"24-bit", {1, 44100, 24}}, {"three channels", {3, 44100, 16}}, {"no channels", {0, 44100, 16}},
        {"rate 0", {1, 0, 16}},     {"float-sized", {1, 44100, 32}}, {"rate 1", {1, 1, 16}},
        {"rate 99", {1, 99, 16}},   {"rate 200001", {1, 200001, 16}},
    };
    // An empty result is the refusal. It comes for bits other than 8 or 16, channels other than 1
    // or 2, or a rate outside 100 to 200000; the next line checks that both bounds are included.
    for (const auto& [what, f] : cases) EXPECT_TRUE(ConvertPcm(f, data.data(), data.size(), 44100).empty()) << what;
    for (uint32_t rate : {100u, 200000u}) EXPECT_FALSE(ConvertPcm({1, rate, 16}, data.data(), data.size(), 44100).empty()) << rate;
    // 4 MB at 100 Hz would become 1.7 billion frames: refused before anything is allocated.
    const std::vector<uint8_t> long8(4u << 20, 128);
    // With a 64 MiB cap in force, Refused staying false means ConvertPcm never asked for the
    // memory such an output would need.
    AllocationCap cap(64u << 20);
    EXPECT_TRUE(ConvertPcm({1, 100, 8}, long8.data(), long8.size(), 44100).empty());
    EXPECT_FALSE(cap.Refused());
    EXPECT_TRUE(ConvertPcm({2, 44100, 16}, data.data(), 3, 44100).empty()) << "less than one frame";
    EXPECT_TRUE(ConvertPcm({2, 44100, 16}, nullptr, 0, 44100).empty()) << "no data";
}

// Opens the disk driver into a fresh file; Finish closes the device and reads
// the mix back as interleaved stereo samples.
class DiskAudio : public ::testing::Test {
protected:
    // Each test mixes into its own file, named after the test and removed first, so no earlier run
    // is read back. The variables are set before Open so that it picks SDL's disk driver and that
    // file.
    void SetUp() override
    {
        path_ = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".raw";
        std::remove(path_.c_str());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        device = SoundDevice::Open();
        ASSERT_TRUE(device) << "the disk driver opens a device";
    }
    // Puts back the dummy driver so later tests that open a device write no file.
    void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    // Resetting the device closes it first, so the file holds the whole mix when read. Two bytes
    // make one sample, and a lone trailing byte is left out.
    std::vector<int16_t> Finish()
    {
        device.reset();
        std::ifstream in(path_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> s(bytes.size() / 2);
        memcpy(s.data(), bytes.data(), s.size() * 2);
        return s;
    }

    static bool Stopped(const SoundBuffer& b)
    {
        return WaitUntil([&] { return !b.IsPlaying(); });
    }
    bool Mixed(uint32_t frames) const { return mztest::WaitForMixed(path_, frames); }

    std::unique_ptr<SoundDevice> device;
    std::string path_;
};

// Mono 16-bit at 44100 Hz: each frame shows in the mix as a stereo frame with value in both
// channels, which is what runOf counts.
std::unique_ptr<SoundBuffer> constantSound(SoundDevice& dev, int value, int frames)
{
    std::vector<int16_t> pcm(frames, static_cast<int16_t>(value));
    return dev.CreateBuffer({1, 44100, 16}, pcm.data(), pcm.size() * 2);
}

// Longest run of frames whose both channels equal v, and how many frames hold v.
std::pair<size_t, size_t> runOf(const std::vector<int16_t>& s, int v)
{
    // cur is the current run, best the longest run, total every match; stepping by two walks
    // stereo frames. Frames (v,v), (v,v), (0,0), (v,v) give {2, 3}.
    size_t best = 0, cur = 0, total = 0;
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        if (s[i] == v && s[i + 1] == v) {
            ++total;
            best = std::max(best, ++cur);
        } else {
            cur = 0;
        }
    }
    return {best, total};
}

TEST_F(DiskAudio, OneSoundsSamplesAppearExactly)
{
    // A stereo ramp whose channels differ, so order and interleaving show.
    std::vector<int16_t> pcm;
    // 4410 frames, 100 ms: the left channel climbs from -15000 to 15863 and the right falls from
    // 12000 to -10045, both within int16.
    for (int i = 0; i < 4410; ++i) {
        pcm.push_back(static_cast<int16_t>(i * 7 - 15000));
        pcm.push_back(static_cast<int16_t>(12000 - i * 5));
    }
    auto b = device->CreateBuffer({2, 44100, 16}, pcm.data(), pcm.size() * 2);
    ASSERT_TRUE(b);
    b->Play(false);
    ASSERT_TRUE(Stopped(*b));
    EXPECT_EQ(b->GetPosition(), 0u) << "a finished voice is back at its start";
    auto out = Finish();
    auto it = std::search(out.begin(), out.end(), pcm.begin(), pcm.end());
    ASSERT_NE(it, out.end()) << "the whole sound is in the mix, sample for sample";
    EXPECT_EQ(std::search(it + 1, out.end(), pcm.begin(), pcm.end()), out.end()) << "and only once";
}

// The lower voice loops until the upper one, started once the mix is under
// way, has played through: however late it starts, all of it lands on the
// lower voice.
TEST_F(DiskAudio, DuplicatesOverlapAndAreSummedWithSaturation)
{
    auto a = constantSound(*device, 3000, 22050);
    ASSERT_TRUE(a);
    auto dup = a->Duplicate();
    ASSERT_TRUE(dup);
    EXPECT_EQ(dup->GetLength(), a->GetLength());
    EXPECT_FALSE(dup->IsPlaying());
    // The upper voice starts only once the lower's position has moved, so the mix is running. The
    // lower must still be playing when the upper stops, so all of the upper overlaps it.
    auto layer = [&](SoundBuffer& lower, SoundBuffer& upper) {
        lower.Play(true);
        ASSERT_TRUE(WaitUntil([&] { return lower.GetPosition() != 0; })) << "the mix begins";
        upper.Play(false);
        ASSERT_TRUE(Stopped(upper));
        EXPECT_TRUE(lower.IsPlaying());
        lower.Stop();
    };
    ASSERT_NO_FATAL_FAILURE(layer(*a, *dup));
    auto loud = constantSound(*device, 20000, 4410);
    auto loud2 = loud->Duplicate();
    ASSERT_NO_FATAL_FAILURE(layer(*loud, *loud2));
    auto out = Finish();
    // 3000 + 3000 = 6000. Run and total both being the duplicate's 22050 frames means the sum
    // forms one unbroken stretch and appears nowhere else.
    EXPECT_EQ(runOf(out, 6000), (std::pair<size_t, size_t>(22050, 22050)))
        << "the two voices sum over the whole duplicate, and only there";
    EXPECT_GT(runOf(out, 3000).second, 0u) << "the original alone before";
    // 20000 + 20000 = 40000 clips to 32767, for exactly loud2's 4410 frames.
    EXPECT_EQ(runOf(out, 32767), (std::pair<size_t, size_t>(4410, 4410))) << "20000 + 20000 saturates";
}

TEST_F(DiskAudio, StopSilencesAndLoopRepeats)
{
    auto shortLoop = constantSound(*device, 1234, 441);  // 10 ms
    ASSERT_TRUE(shortLoop);
    shortLoop->Play(true);
    ASSERT_TRUE(Mixed(441 * 10));
    EXPECT_TRUE(shortLoop->IsPlaying()) << "a looping voice does not stop at its end";
    shortLoop->Stop();
    uint32_t stoppedAt = shortLoop->GetPosition();
    ASSERT_TRUE(Mixed(2205));
    EXPECT_FALSE(shortLoop->IsPlaying());
    EXPECT_EQ(shortLoop->GetPosition(), stoppedAt) << "a stopped voice keeps its position";
    auto out = Finish();
    auto [run, total] = runOf(out, 1234);
    EXPECT_GE(run, 441u * 10) << "the 10 ms sound repeats without a gap";
    // After Stop only silence: the last frames of the file are zero.
    ASSERT_GT(out.size(), 2u * 2205);
    // The last 4410 samples are 2205 stereo frames, all of which must be silent.
    EXPECT_EQ(runOf(std::vector<int16_t>(out.end() - 2 * 2205, out.end()), 0).first, 2205u);
}

TEST_F(DiskAudio, PositionControlsWherePlayStarts)
{
    std::vector<int16_t> pcm;
    // Frame i holds i + 1, so each value names its frame; frames run 0 to 1999, which is why 2000
    // is refused.
    for (int i = 0; i < 2000; ++i) pcm.push_back(static_cast<int16_t>(i + 1));
    auto b = device->CreateBuffer({1, 44100, 16}, pcm.data(), pcm.size() * 2);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->SetPosition(2000)) << "past the end";
    EXPECT_TRUE(b->SetPosition(1500));
    EXPECT_EQ(b->GetPosition(), 1500u);
    b->Play(false);
    ASSERT_TRUE(Stopped(*b));
    auto out = Finish();
    std::vector<int16_t> tail;
    for (int i = 1500; i < 2000; ++i) tail.insert(tail.end(), {pcm[i], pcm[i]});
    EXPECT_NE(std::search(out.begin(), out.end(), tail.begin(), tail.end()), out.end());
    // Value 1500 is frame 1499, the last frame before the start position.
    EXPECT_EQ(runOf(out, 1500).second, 0u) << "frames before the position never play";
}

TEST(SoundDevice, NoDeviceWithoutADriver)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // An unknown driver name makes Open return nothing; the dummy driver is restored for later
    // tests.
    EXPECT_FALSE(SoundDevice::Open());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SoundDevice, BuffersMayOutliveTheirDevice)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto dev = SoundDevice::Open();
    ASSERT_TRUE(dev) << "the dummy driver opens";
    auto b = constantSound(*dev, 100, 100);
    ASSERT_TRUE(b);
    b->Play(true);
    auto d = b->Duplicate();
    // The device goes while b still loops and d exists; both buffers stay usable and are released
    // only after it.
    dev.reset();
    d->Play(false);
    EXPECT_TRUE(b->IsPlaying()) << "state stays; nothing mixes it any more";
    b.reset();
    d.reset();
}

} // namespace

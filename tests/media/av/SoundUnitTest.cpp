// The sound unit on real devices: SDL's disk driver for what is heard, no
// driver at all for the silent mode, and WAV files built byte by byte.
#include "base/Veltra2.h"
#include "media/av/SoundUnit.h"
#include "media/av/WaveFile.h"
#include "tests/media/av/AVTestKit.h"
#include "tests/platform/AllocationCap.h"
#include "tests/support/DiskAudio.h"
#include "tests/support/OwnProcess.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace mztest;

namespace {

HWND TestWindow()
{
    static HWND w = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WinWindowDesc d{"Marzolet", "sound", 64, 64, false, false, nullptr};
        return CreateGameWindow(d);
    }();
    return w;
}

// Sub-format GUIDs as they lie in a file: PCM and IEEE float.
const std::string kPcmGuid("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
const std::string kFloatGuid("\x03\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);

// A 40-byte WAVE_FORMAT_EXTENSIBLE "fmt " body at 22050 Hz.
std::string Extensible(uint16_t channels, uint16_t bits, uint16_t validBits, const std::string& subFormat)
{
    std::string b = Fmt(0xFFFE, channels, 22050, bits, false) + U16(22) + U16(validBits);
    return b + U32(channels == 2 ? 3 : 4) + subFormat;
}

struct WavCase {
    const char* what;
    std::string bytes;
    bool loads;
};

std::vector<WavCase> WavTable()
{
    const std::string fmt18 = Chunk("fmt ", Fmt(1, 1, 22050, 16));
    const std::string data = Chunk("data", Pcm16(1000, 100));
    return {
        {"plain 18-byte fmt", Riff(fmt18 + data), true},
        {"16-byte fmt", Riff(Chunk("fmt ", Fmt(1, 2, 44100, 8, false)) + data), true},
        {"LIST before fmt", Riff(Chunk("LIST", "INFOISFT" + U32(3) + "ab") + fmt18 + data), true},
        {"JUNK with odd size before fmt", Riff(Chunk("JUNK", "xyz") + fmt18 + data), true},
        {"fact before data", Riff(fmt18 + Chunk("fact", U32(100)) + data), true},
        {"data before fmt", Riff(data + fmt18), true},
        {"8-bit stereo", Riff(Chunk("fmt ", Fmt(1, 2, 11025, 8)) + data), true},
        {"ADPCM tag 2", Riff(Chunk("fmt ", Fmt(2, 1, 22050, 4)) + data), false},
        {"float tag 3", Riff(Chunk("fmt ", Fmt(3, 1, 22050, 32)) + data), false},
        {"16-byte fmt ending the file", Riff(data + Chunk("fmt ", Fmt(1, 1, 22050, 16, false))), true},
        {"extensible PCM 16-bit stereo", Riff(Chunk("fmt ", Extensible(2, 16, 16, kPcmGuid)) + data), true},
        {"extensible PCM 8-bit mono, 7 valid bits", Riff(Chunk("fmt ", Extensible(1, 8, 7, kPcmGuid)) + data), true},
        {"extensible without its extension", Riff(Chunk("fmt ", Fmt(0xFFFE, 1, 22050, 16)) + data), false},
        {"extensible float", Riff(Chunk("fmt ", Extensible(1, 32, 32, kFloatGuid)) + data), false},
        {"extensible PCM 24-bit", Riff(Chunk("fmt ", Extensible(2, 24, 24, kPcmGuid)) + data), false},
        {"extensible PCM six channels", Riff(Chunk("fmt ", Extensible(6, 16, 16, kPcmGuid)) + data), false},
        {"extensible PCM, more valid bits than stored", Riff(Chunk("fmt ", Extensible(1, 16, 20, kPcmGuid)) + data), false},
        {"24-bit PCM", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 24)) + data), false},
        {"six channels", Riff(Chunk("fmt ", Fmt(1, 6, 22050, 16)) + data), false},
        {"rate 0", Riff(Chunk("fmt ", Fmt(1, 1, 0, 16)) + data), false},
        {"data size 0", Riff(fmt18 + Chunk("data", "")), false},
        {"data size beyond the file", Riff(fmt18 + "data" + U32(0x7FFFFFF0) + Pcm16(1, 10)), false},
        {"truncated inside data", Riff(fmt18 + data).substr(0, 60), false},
        {"truncated inside fmt", Riff(fmt18 + data).substr(0, 24), false},
        {"fmt chunk too small", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 16).substr(0, 12)) + data), false},
        {"no fmt", Riff(data), false},
        {"no data", Riff(fmt18), false},
        {"form AVI", Riff(fmt18 + data, "AVI "), false},
        {"not RIFF", "This is not a sound file at all, just text.", false},
        {"RIFF behind another chunk", Chunk("JUNK", "abcd") + Riff(fmt18 + data), false},
        {"RIFF behind zeros", std::string(4096, '\0') + Riff(fmt18 + data), false},
        {"fmt behind 1000 empty chunks", Riff(std::string(1000 * 8, '\0') + fmt18 + data), true},
        {"fmt behind 1100 empty chunks", Riff(std::string(1100 * 8, '\0') + fmt18 + data), false},
        {"zero bytes", "", false},
    };
}

class SoundUnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestWindow());
        UseAudioDriver("dummy");
        unit.SetWindow(TestWindow());
        ASSERT_EQ(unit.Initialize(128), 1);
    }
    void TearDown() override { unit.Release(); }

    CGSoundUnit unit;
};

TEST_F(SoundUnitTest, RiffTable)
{
    for (const auto& c : WavTable()) {
        WriteText("case.wav", c.bytes);
        int32_t slot = unit.AddWav("case.wav", c.what, 2);
        if (c.loads) {
            EXPECT_GE(slot, 0) << c.what;
            EXPECT_EQ(unit.GetIndex(c.what), slot) << c.what;
            EXPECT_EQ(unit.Play(slot, 0), 1) << c.what;
        } else {
            EXPECT_EQ(slot, -1) << c.what;
            EXPECT_EQ(unit.GetIndex(c.what), -1) << c.what;
        }
    }
    EXPECT_EQ(unit.AddWav("no-such-file.wav", "missing", 1), -1);
    EXPECT_EQ(unit.StopAll(), 1);
}

TEST(WaveFile, FieldsAndData)
{
    WriteText("fields.wav", Riff(Chunk("LIST", "INFO") + Chunk("fmt ", Fmt(1, 2, 11025, 8, false)) +
                                  Chunk("data", "\x01\x02\x03")));
    PcmFormat f{};
    std::vector<uint8_t> d;
    ASSERT_TRUE(ReadWaveFile("fields.wav", f, d));
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(f.samplesPerSec, 11025u);
    EXPECT_EQ(f.bitsPerSample, 8);
    EXPECT_EQ(d, (std::vector<uint8_t>{1, 2, 3}));
}

// Zeros read as chunks of size 0, eight bytes at a time: a gigabyte of them, bare
// or behind a RIFF header that claims them, is refused at the header or after
// the walk's bound, never walked to its end.
TEST(WaveFile, ZerosAreRefusedAtTheHeaderOrTheWalksBound)
{
    WriteText("zeros.wav", "");
    fs::resize_file("zeros.wav", 1ull << 30);
    WriteText("claimed.wav", "RIFF" + U32(0xFFFFFFF0u) + "WAVE");
    fs::resize_file("claimed.wav", 1ull << 30);
    for (const char* file : {"zeros.wav", "claimed.wav"}) {
        PcmFormat f{};
        std::vector<uint8_t> d;
        EXPECT_FALSE(ReadWaveFile(file, f, d)) << file;
        EXPECT_TRUE(d.empty()) << file;
    }
    fs::remove("zeros.wav");
    fs::remove("claimed.wav");
}

// A data chunk past the bound is refused from its header, before anything is
// read or allocated for it, with the file's name and the bound in the log; one
// at the bound reads. The files are sparse: their size is the header's claim.
TEST(WaveFile, DataPastTheBoundIsRefusedFromItsHeader)
{
    struct Case {
        const char* file;
        uint32_t claim;
        bool reads;
    } cases[] = {
        {"bound.wav", kMaxWaveDataBytes, true},
        {"past.wav", kMaxWaveDataBytes + 1, false},
        {"4g.wav", 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        const std::string head = Chunk("fmt ", Fmt(1, 2, 44100, 16)) + "data" + U32(c.claim);
        WriteText(c.file, "RIFF" + U32(static_cast<uint32_t>(std::min<uint64_t>(4 + head.size() + c.claim, 0xFFFFFFFFu))) +
                              "WAVE" + head);
        fs::resize_file(c.file, 12 + head.size() + c.claim);
        ErrorLog log;
        PcmFormat f{};
        std::vector<uint8_t> d;
        bool read;
        size_t peak;
        {
            AllocationCap cap(c.reads ? kMaxWaveDataBytes + (1u << 20) : 1u << 20);
            read = ReadWaveFile(c.file, f, d);
            peak = cap.Peak();
        }
        EXPECT_EQ(read, c.reads) << c.file;
        EXPECT_EQ(d.size(), c.reads ? c.claim : 0u) << c.file;
        if (!c.reads) {
            EXPECT_LT(peak, 64u << 10) << c.file;
            EXPECT_EQ(log.Take(), "[error] ReadWaveFile : ファイル[" + std::string(c.file) + "]の音声データは " +
                                      std::to_string(c.claim) + " バイトあり、読める大きさ(" +
                                      std::to_string(kMaxWaveDataBytes) +
                                      " バイト、44.1 kHz 16 ビットステレオで 5 分)を超えています。\n");
        }
        fs::remove(c.file);
    }
}

TEST_F(SoundUnitTest, SlotsFillInOrderAndRestartAfterRemoveAll)
{
    WriteText("short.wav", ConstantWav(500, 64));
    for (int i = 0; i < 128; ++i) ASSERT_EQ(unit.AddWav("short.wav", std::string("s").append(std::to_string(i)).c_str(), 1), i);
    EXPECT_EQ(unit.AddWav("short.wav", "s128", 1), -1) << "the 129th sound has no slot";
    EXPECT_EQ(unit.GetIndex("s128"), -1);
    EXPECT_EQ(unit.GetIndex("s127"), 127);
    unit.RemoveAll();
    EXPECT_EQ(unit.GetIndex("s0"), -1) << "names of the previous scene are gone";
    EXPECT_EQ(unit.Play(0, 0), 0) << "slot 0 is empty again";
    EXPECT_EQ(unit.AddWav("short.wav", "fresh", 1), 0);
    EXPECT_EQ(unit.AddWav("short.wav", "fresh2", 1), 1) << "the same file under a second name gets its own slot";
}

// A WAV of `bytes` of data, sparse: its size is the header's claim.
void SparseWav(const char* file, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t bytes)
{
    const std::string head = Chunk("fmt ", Fmt(1, channels, rate, bits)) + "data" + U32(bytes);
    WriteText(file, "RIFF" + U32(static_cast<uint32_t>(4 + head.size() + bytes)) + "WAVE" + head);
    fs::resize_file(file, 12 + head.size() + bytes);
}

// The sounds held together, data and converted copies, stay within a budget:
// one that would pass it is refused with a line in error.log, after its data is
// read and before its copy is made, and freed sounds give their bytes back.
TEST_F(SoundUnitTest, SoundsTogetherStayWithinTheBudget)
{
    // At the data bound, 16-bit stereo at the mixer's rate: data and copy of
    // equal size, two of them the whole budget.
    SparseWav("bound.wav", 2, 44100, 16, kMaxWaveDataBytes);
    static_assert(CDSound::kMaxHeldBytes == 4ull * kMaxWaveDataBytes);
    // 8-bit mono at a quarter of the rate: a copy 16 times its data, the budget
    // alone, which with its data passes it.
    const uint32_t upsampled = static_cast<uint32_t>(CDSound::kMaxHeldBytes / 16);
    SparseWav("upsampled.wav", 1, 11025, 8, upsampled);
    WriteText("short.wav", ConstantWav(500, 64));
    ErrorLog log;
    auto line = [](const char* file) {
        return "[error] CDSoundBuffer::Load : ファイル[" + std::string(file) + "]の読み込みをやめました。音声データの合計が上限(" +
               std::to_string(CDSound::kMaxHeldBytes) + " バイト)を超えます。\n";
    };
    // Peak heap while adding, from the call's start.
    auto add = [&](const char* file, const char* name, size_t& peak) {
        AllocationCap measure(SIZE_MAX / 2);
        int32_t slot = unit.AddWav(file, name, 2);
        peak = measure.Peak();
        return slot;
    };
    size_t peak = 0;

    ASSERT_EQ(unit.AddWav("short.wav", "short", 2), 0);
    ASSERT_EQ(unit.AddWav("bound.wav", "b1", 2), 1);
    EXPECT_EQ(add("bound.wav", "b2", peak), -1) << "the short sound's few bytes count too";
    EXPECT_LT(peak, kMaxWaveDataBytes + (1u << 20)) << "its data is read, no copy made";
    EXPECT_EQ(unit.GetIndex("b2"), -1);
    EXPECT_EQ(log.Take(), line("bound.wav"));
    // Why, for the box that names the script's line for the sound.
    NoteScriptFault("s.cfg", 3, "bound.wav");
    EXPECT_EQ(LastScriptFault().reason,
              "音声データの合計が上限(" + std::to_string(CDSound::kMaxHeldBytes) + " バイト)を超えます。");
    NoteScriptFault(nullptr, 0);

    unit.RemoveAll();
    EXPECT_EQ(unit.AddWav("bound.wav", "b1", 2), 0) << "freed sounds gave their bytes back";
    EXPECT_EQ(unit.AddWav("bound.wav", "b2", 2), 1) << "the budget itself is not past it";
    EXPECT_EQ(unit.Play(1, 0), 1);
    EXPECT_EQ(unit.AddWav("short.wav", "short", 2), -1);
    EXPECT_EQ(log.Take(), line("short.wav"));

    unit.RemoveAll();
    EXPECT_EQ(add("upsampled.wav", "up", peak), -1) << "the converted copy counts, not the data alone";
    EXPECT_LT(peak, upsampled + (1u << 20));
    EXPECT_EQ(log.Take(), line("upsampled.wav"));
    EXPECT_EQ(unit.AddWav("short.wav", "short", 2), 0) << "a refused sound holds nothing";
    for (const char* f : {"bound.wav", "upsampled.wav"}) fs::remove(f);
}

TEST_F(SoundUnitTest, BadSlotsAreRefused)
{
    WriteText("short.wav", ConstantWav(500, 64));
    ASSERT_EQ(unit.AddWav("short.wav", "a", 1), 0);
    for (int32_t slot : {-1, -2, 1, 127, 128, 100000}) {
        EXPECT_EQ(unit.Play(slot, 0), 0) << slot;
        EXPECT_EQ(unit.Stop(slot), 0) << slot;
    }
    EXPECT_EQ(unit.Play(unit.GetIndex("unknown"), 0), 0) << "a failed lookup plays nothing";
    EXPECT_EQ(unit.Play(0, 0), 1);
    EXPECT_EQ(unit.AddWav("short.wav", "zero voices", 0), -1);
}

TEST(SoundUnitLife, BeforeInitializeAndWithoutAWindow)
{
    CGSoundUnit u;
    EXPECT_EQ(u.Play(0, 0), 0);
    EXPECT_EQ(u.Stop(0), 0);
    EXPECT_EQ(u.AddWav("x.wav", "x", 1), -1);
    EXPECT_EQ(u.GetIndex("x"), -1);
    EXPECT_EQ(u.StopAll(), 1) << "no names, nothing to stop";
    EXPECT_EQ(u.Initialize(128), 0) << "no window";
    EXPECT_EQ(GetSoundUnit(), GetSoundUnit());
}

// Without a device every operation succeeds and plays nothing; error.log says
// once for the process that effects are off, with SDL's reason (a process of
// the case's own, as the line is the process's).
TEST(SoundUnitSilent, WithoutADeviceEverythingSucceedsAndTheSilenceIsSaidOnce)
{
    if (!InProcessOfItsOwn()) return;
    ASSERT_TRUE(TestWindow());
    LogCapture logs("silent");
    UseAudioDriver("no-such-driver");
    CGSoundUnit u;
    u.SetWindow(TestWindow());
    EXPECT_EQ(u.Initialize(128), 1);
    EXPECT_EQ(u.Initialize(128), 1);
    WriteText("short.wav", ConstantWav(500, 64));
    EXPECT_EQ(u.AddWav("short.wav", "a", 2), 0);
    EXPECT_EQ(u.AddWav("no-such-file.wav", "b", 2), 0) << "nothing is even read";
    EXPECT_EQ(u.GetIndex("a"), 0);
    EXPECT_EQ(u.GetIndex("never added"), 0);
    EXPECT_EQ(u.Play(0, 1), 1);
    EXPECT_EQ(u.Play(-1, 0), 1);
    EXPECT_EQ(u.Stop(5), 1);
    EXPECT_EQ(u.StopAll(), 1);
    u.RemoveAll();
    EXPECT_EQ(u.Release(), 1);
    EXPECT_EQ(logs.Messages(), "");
    EXPECT_EQ(logs.Errors(),
              "[error] CDSound::Initialize : 使える音声出力がないため、効果音は鳴らしません。"
              "(Audio target 'no-such-driver' not available)\n");
    UseAudioDriver("dummy");
}

// What the disk driver wrote, as interleaved 16-bit stereo.
class SoundUnitHeard : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestWindow());
        out = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".raw";
        fs::remove(out);
        UseAudioDriver("disk");
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        unit.SetWindow(TestWindow());
        ASSERT_EQ(unit.Initialize(128), 1);
    }
    void TearDown() override { UseAudioDriver("dummy"); }

    std::vector<int16_t> Heard()
    {
        unit.Release();
        std::string bytes = ReadText(out);
        std::vector<int16_t> s(bytes.size() / 2);
        memcpy(s.data(), bytes.data(), s.size() * 2);
        return s;
    }
    static int Peak(const std::vector<int16_t>& s) { return s.empty() ? 0 : *std::max_element(s.begin(), s.end()); }
    static size_t FramesAt(const std::vector<int16_t>& s, int v)
    {
        size_t n = 0;
        for (size_t i = 0; i + 1 < s.size(); i += 2) n += (s[i] == v && s[i + 1] == v);
        return n;
    }

    CGSoundUnit unit;
    std::string out;
};

TEST_F(SoundUnitHeard, FourQuickPlaysOnThreeVoicesRestartTheFirst)
{
    WriteText("long.wav", ConstantWav(1000, 44100));
    int32_t three = unit.AddWav("long.wav", "three", 3);
    ASSERT_EQ(three, 0);
    {
        AudioHold quick;
        ASSERT_TRUE(quick.Holding());
        for (int i = 0; i < 4; ++i) ASSERT_EQ(unit.Play(three, 0), 1);
    }
    ASSERT_TRUE(WaitForMixed(out, 4410));
    {
        AudioHold quick;
        ASSERT_EQ(unit.Stop(three), 1);
    }
    ASSERT_TRUE(WaitForMixed(out, 2205));
    auto s = Heard();
    EXPECT_EQ(Peak(s), 3000) << "never more than three voices";
    EXPECT_GT(FramesAt(s, 3000), 4000u);
    EXPECT_EQ(FramesAt(s, 1000) + FramesAt(s, 2000), 0u) << "the fourth play restarted a voice, none stopped alone";
    // After Stop only silence remains.
    std::vector<int16_t> tail(s.end() - 2 * 2205, s.end());
    EXPECT_EQ(Peak(tail), 0);
}

TEST_F(SoundUnitHeard, LoopingIsPerPlay)
{
    WriteText("blip.wav", ConstantWav(700, 2205));  // 50 ms
    int32_t blip = unit.AddWav("blip.wav", "blip", 2);
    ASSERT_EQ(blip, 0);
    {
        AudioHold quick;
        ASSERT_TRUE(quick.Holding());
        ASSERT_EQ(unit.Play(blip, 1), 1);  // first voice loops
        ASSERT_EQ(unit.Play(blip, 0), 1);  // second plays once
    }
    ASSERT_TRUE(WaitForMixed(out, 6 * 2205));
    ASSERT_EQ(unit.StopAll(), 1);
    ASSERT_TRUE(WaitForMixed(out, 2205));
    auto s = Heard();
    EXPECT_EQ(FramesAt(s, 1400), 2205u) << "both voices together for one pass";
    EXPECT_GT(FramesAt(s, 700), 4u * 2205) << "the looping voice goes on alone";
    EXPECT_EQ(Peak(std::vector<int16_t>(s.end() - 2 * 2205, s.end())), 0) << "StopAll silences it";
}

} // namespace

// The committed whole runs (runs/<Character>.rnk with runs/<Character>.sums),
// each chosen in the replay select and played back: every frame's checksum,
// the score, the name and the place must be the recorded ones, in this build
// and in the sanitizer build alike. A copy with one input record changed is
// caught at the frame that polls that record.
#include "tests/game/whole/WholeKit.h"

#include "media/input/DIControl.h"

using namespace wholerun;

namespace {

constexpr int kMaxFrames = 60000;

// The committed file in the character's save folder.
RankData PlaceCommitted(int32_t character, const std::string& bytes)
{
    const fs::path to = fs::path("SaveData") / kCharacterFolders[character] / CommittedReplay(character).filename();
    WriteText(to, bytes);
    return Header(to);
}

class Committed : public testing::TestWithParam<int32_t> {};

TEST_P(Committed, RunPlaysBackFrameForFrame)
{
    const int32_t character = GetParam();
    const std::string bytes = ReadText(CommittedReplay(character));
    ASSERT_GT(bytes.size(), static_cast<size_t>(RANK_HEADER_BYTES)) << CommittedReplay(character);
    const std::vector<FrameSum> recorded = ParseSums(ReadText(CommittedSums(character)));
    ASSERT_FALSE(recorded.empty());
    LayOut(QuickRules());
    const RankData header = PlaceCommitted(character, bytes);
    const Outcome played = Playback(character, header.rank, kMaxFrames);
    ASSERT_FALSE(played.failed) << played.errors;
    EXPECT_EQ(played.errors, "");
    EXPECT_EQ(FirstDifference(recorded, played.sums), -1) << DescribeDifference(recorded, played.sums);
    EXPECT_EQ(played.score, header.score);
    EXPECT_EQ(played.name, std::string(header.name));
    EXPECT_EQ(played.place, header.rank);
}

INSTANTIATE_TEST_SUITE_P(EveryCharacter, Committed, testing::Values(0, 1, 2, 3));

// The input records polled before a frame of a run: each frame polls once,
// and each stage polls once more while it is built (the scene base's start),
// in the frame that builds it.
size_t RecordsBefore(const std::vector<FrameSum>& sums, size_t frame)
{
    size_t polled = 0;
    int32_t code = STAGE_CHARACTER_SELECT;
    for (size_t f = 0; f < frame && f < sums.size(); ++f) {
        ++polled;
        if (sums[f].code != code && sums[f].code >= STAGE_1 && sums[f].code <= STAGE_6) ++polled;
        code = sums[f].code;
    }
    return polled;
}

TEST(Committed, AChangedInputRecordIsCaughtAtTheFrameThatPollsIt)
{
    const int32_t character = CHARACTER_SAYUKI;
    std::string bytes = ReadText(CommittedReplay(character));
    const std::vector<FrameSum> recorded = ParseSums(ReadText(CommittedSums(character)));
    ASSERT_FALSE(recorded.empty());
    // A record late in stage 2: button 2 (Sayuki's blade) pushed where the
    // run did not push it.
    size_t mid = 0;
    for (size_t f = 0; f < recorded.size(); ++f)
        if (recorded[f].code == STAGE_2) mid = f;
    ASSERT_GT(mid, 300u);
    size_t f = mid - 300, record = 0, at = 0;
    _SINPUTFORMAT r{};
    for (;; ++f) {
        ASSERT_LT(f, mid);
        record = RecordsBefore(recorded, f);
        at = RANK_HEADER_BYTES + record * SINPUTFORMAT_BYTES;
        ASSERT_LT(at + SINPUTFORMAT_BYTES, bytes.size());
        r = DecodeInputRecord(reinterpret_cast<const uint8_t*>(bytes.data() + at));
        if ((r.dwHold & 4u) == 0) break;
    }
    const int frame = static_cast<int>(f);
    r.dwHold |= 4u;
    r.dwPush |= 4u;
    r.dwRelease &= ~4u;
    EncodeInputRecord(r, reinterpret_cast<uint8_t*>(bytes.data() + at));

    LayOut(QuickRules());
    const RankData header = PlaceCommitted(character, bytes);
    const Outcome played = PlaybackUntil(character, header.rank, static_cast<size_t>(frame) + 10);
    ASSERT_FALSE(played.failed) << played.errors;
    const int first = FirstDifference(recorded, played.sums);
    std::printf("record %zu changed: %s\n", record, DescribeDifference(recorded, played.sums).c_str());
    EXPECT_EQ(first, frame);
    EXPECT_EQ(recorded[static_cast<size_t>(frame)].code, STAGE_2);
}

}  // namespace

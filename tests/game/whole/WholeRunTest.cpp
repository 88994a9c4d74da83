// Every character through the whole game, live, under the autopilot: the
// title, the character select, the six stages, the ending, the name entry and
// the ranking, with rules that keep the ship alive and bring each boss soon.
// The live run must be the committed one (runs/<Character>.sums, and
// runs/<Character>.rnk but for the date), which CommittedRunTest plays back in
// its own process frame for frame: a change that alters play fails here until
// its author records the runs again on purpose, with
//     MZ_WHOLE_RERECORD=1 build/tests/game/whole/game_whole_run_test
// which writes runs/<Character>.rnk and runs/<Character>.sums (say why in the commit).
#include "tests/game/whole/WholeKit.h"

using namespace wholerun;

namespace {

constexpr int kMaxFrames = 60000;

class Live : public testing::TestWithParam<int32_t> {};

TEST_P(Live, RunsFromTheTitleToTheRankingAsTheCommittedRunDid)
{
    const int32_t character = GetParam();
    LayOut(QuickRules());
    const Outcome live = LiveRun(character, kMaxFrames);
    ASSERT_FALSE(live.failed) << live.errors;
    CheckLiveRun(character, live);

    if (std::getenv("MZ_WHOLE_RERECORD")) {
        fs::create_directories(RunsDir());
        fs::copy_file(RankFileOf(character), CommittedReplay(character), fs::copy_options::overwrite_existing);
        WriteText(CommittedSums(character), FormatSums(live.sums));
        std::printf("recorded %s\n", CommittedSums(character).c_str());
        return;
    }
    const std::vector<FrameSum> committed = ParseSums(ReadText(CommittedSums(character)));
    EXPECT_EQ(FirstDifference(committed, live.sums), -1)
        << "the run is not the committed one: " << DescribeDifference(committed, live.sums)
        << "; if the change is meant, record the runs again (see the top of this file)";
    // The same ranking file but for its date: the playback of the committed
    // file (CommittedRunTest) is the playback of this run.
    EXPECT_EQ(WithoutDate(RankFileOf(character)), WithoutDate(CommittedReplay(character)));
}

INSTANTIATE_TEST_SUITE_P(EveryCharacter, Live, testing::Values(0, 1, 2, 3));

}  // namespace

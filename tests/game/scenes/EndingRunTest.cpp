// A whole ending through the application's frame loop, nothing shortened: the
// picture, six staff-roll pages and the closing mark, the name entry of the
// ranked run and the ranking, back to the title. Some 9,000 frames.
#include "tests/game/scenes/MenuTestKit.h"

#include "game/scenes/Ending.h"
#include "game/scenes/NameEntry.h"
#include "game/scenes/Ranking.h"

using namespace menutest;

namespace {

TEST_F(MenuTest, TheEndingRunsThroughTheStaffRollAndTheNameEntryToTheTitle)
{
    GameRules.STARTING_STAGE = STAGE_ENDING;
    GameRules.SELECTED_CHARACTER = CHARACTER_HITOMI;
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    State()->SetScore(500000);  // a place in Hitomi's default table
    CGEnding* ending = SceneAs<CGEnding>();
    ASSERT_NE(ending, nullptr);
    int pages = 0, last = 0;
    ASSERT_TRUE(Until([&] {
        const int step = SceneAs<CGEnding>() ? ending->GetEventStep() : last;
        if (step != last && (step == 3 || step == 5 || step == 7 || step == 9 || step == 11 || step == 13)) ++pages;
        last = step;
        return game.Code() == STAGE_NAME_ENTRY;
    }, 10000)) << "step " << last << ", pages " << pages << "\n" << Errors();
    EXPECT_EQ(pages, 6);

    ASSERT_NE(SceneAs<CGNameEntry>(), nullptr);
    ASSERT_EQ(Frame({VK_ESCAPE}), 1);
    ASSERT_TRUE(Until([&] {
        CGCmpNameInput* in = SceneAs<CGNameEntry>()->GetNameInput();
        return std::abs(in->GetPos(AXIS_X) - CGCmpNameInput::CellX(10)) < 0.5f &&
               std::abs(in->GetPos(AXIS_Y) - CGCmpNameInput::CellY(3)) < 0.5f;
    }, 80));
    Tap('Z');
    ASSERT_TRUE(Until([&] { return game.Code() == STAGE_RANKING; }, 200)) << Errors();
    ASSERT_TRUE(Until([&] { return SceneAs<CGRanking>() && SceneAs<CGRanking>()->GetStep() == 3; }, 100));
    Tap('Z');
    ASSERT_TRUE(Until([&] { return game.Code() == STAGE_TITLE; }, 100)) << Errors();
    EXPECT_EQ(game.codes, (std::vector<int32_t>{STAGE_ENDING, STAGE_NAME_ENTRY, STAGE_RANKING, STAGE_TITLE}));
    CGRankManager ranks;
    ASSERT_EQ(ranks.Initialize(), 1);
    ASSERT_EQ(ranks.TakeInRankDataFile(), 1);
    RankData* saved = ranks.GetRankData(CHARACTER_HITOMI, 0);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->score, 500000);
    EXPECT_EQ(Count(Errors(), "[error]"), 0u) << Errors();
}

}  // namespace

// A whole ending of each character through the application's frame loop,
// nothing shortened: the character's picture, six staff-roll pages and the
// closing mark, the name entry of the ranked run and the ranking, back to the
// title. Some 9,000 frames each; the blur buffers the scene renders into
// every frame are made the back buffer's size.
#include "tests/game/scenes/MenuTestKit.h"

#include "game/scenes/Ending.h"
#include "game/scenes/NameEntry.h"
#include "game/scenes/Ranking.h"

using namespace menutest;

namespace {

// Above every default table's first place.
constexpr int64_t kScore = 50000000;

class WholeEnding : public MenuTest, public testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // "Resource" becomes a folder of links, with the common scripts copied
        // and their blur buffers at 200 x 120 instead of 800 x 480.
        const fs::path shipped = mztest::RunDir() / "Resource";
        fs::remove("Resource");
        fs::create_directory("Resource");
        for (const auto& e : fs::directory_iterator(shipped)) {
            if (e.path().filename() != "Common") fs::create_symlink(e.path(), "Resource" / e.path().filename());
        }
        for (const auto& e : fs::directory_iterator(shipped / "Common")) {
            std::string text = ReadText(e.path());
            for (const char* rt : {"BlurBuffer1", "BlurBuffer2"}) {
                const size_t at = text.find(std::string("RTTexture( ") + rt + " ) = ( 800 , 480 )");
                if (at != std::string::npos) text.replace(text.find("800 , 480", at), 9, "200 , 120");
            }
            WriteText(fs::path("Resource/Common") / e.path().filename(), text);
        }
    }
};

TEST_P(WholeEnding, RunsThroughTheStaffRollAndTheNameEntryToTheTitle)
{
    const int32_t character = GetParam();
    GameRules.STARTING_STAGE = STAGE_ENDING;
    GameRules.SELECTED_CHARACTER = character;
    ASSERT_EQ(game.Initialize(window), 1) << Errors();
    State()->SetScore(kScore);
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
    EXPECT_EQ(EndPictureFinished, 1) << "the picture ran its sequence to the end";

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
    RankData* saved = ranks.GetRankData(character, 0);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->score, kScore);
    EXPECT_EQ(saved->character, character);
    EXPECT_EQ(Count(Errors(), "[error]"), 0u) << Errors();
}

INSTANTIATE_TEST_SUITE_P(EveryCharacter, WholeEnding,
                         testing::Values(CHARACTER_ZOUNDS, CHARACTER_SAYUKI, CHARACTER_MISAKI, CHARACTER_HITOMI));

}  // namespace

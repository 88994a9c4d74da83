// The run state: what a run of each character starts with, the bounded
// additions, the 64-bit score, the clear bonus and the replayed spare-ships
// setting.
#include "game/app/GameRules.h"
#include "game/app/TarvoState.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh run-state singleton and default rules, because several tests change
// GameRules fields and the state is one instance for the process. TearDown resets both again, so
// no later test inherits a changed rule.
class TarvoStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetGameRules();
        CGTarvoState::ReleaseInstance();
        state = CGTarvoState::GetInstance();
    }
    void TearDown() override
    {
        CGTarvoState::ReleaseInstance();
        ResetGameRules();
    }
    CGTarvoState* state = nullptr;
};

TEST_F(TarvoStateTest, AFreshStateIsALiveSayukiRun)
{
    EXPECT_EQ(state->GetCharacter(), CHARACTER_SAYUKI);
    EXPECT_EQ(state->GetJikiLeft(), 4);
    EXPECT_EQ(state->GetReplayType(), REPLAY_NONE);
    EXPECT_STREQ(state->GetReplayFile(), "");
    EXPECT_EQ(state->GetReplayRank(), 1);
    EXPECT_EQ(state->GetScore(), 0);
}

struct StartCase {
    int32_t character;
    int32_t jikiLeft, shotLevel, shield, options;
};

// The shot-level rule is pinned to 1 so the expected levels do not rest on its default. Before
// each Initialize, score, continues, flow and flow stock are made nonzero, so every case shows
// Initialize clearing them. Code 7 is no listed character and is expected to start like Sayuki.
TEST_F(TarvoStateTest, EachCharacterStartsAsTheRulesSay)
{
    GameRules.DEFAULT_SHOT_LEVEL = 1;
    const StartCase cases[] = {
        {CHARACTER_ZOUNDS, 0, 1, 10000, 4},
        {CHARACTER_SAYUKI, 4, 1, 0, 0},
        {CHARACTER_MISAKI, 4, 2, 7500, 0},
        {CHARACTER_HITOMI, 4, 1, 3, 0},
        {7, 4, 1, 0, 0},
    };
    for (const StartCase& c : cases) {
        state->SetScore(5);
        state->SetContinued(1);
        state->SetFlow(9);
        state->SetFlowStock(2);
        ASSERT_TRUE(state->Initialize(c.character));
        EXPECT_EQ(state->GetCharacter(), c.character);
        EXPECT_EQ(state->GetJikiLeft(), c.jikiLeft) << c.character;
        EXPECT_EQ(state->GetShotLevel(), c.shotLevel) << c.character;
        EXPECT_EQ(state->GetShield(), c.shield) << c.character;
        EXPECT_EQ(state->GetOptionCount(), c.options) << c.character;
        EXPECT_EQ(state->GetScore(), 0);
        EXPECT_EQ(state->GetContinued(), 0);
        EXPECT_EQ(state->GetFlow(), 0);
        EXPECT_EQ(state->GetFlowStock(), 0);
    }
}

// 2147483000 plus 1000 is 2147484000, past the 32-bit maximum of 2147483647, so the sum comes out
// right only when the score is kept in 64 bits.
TEST_F(TarvoStateTest, AdditionsStopAtZeroAndTheScorePassesThirtyTwoBits)
{
    state->SetJikiLeft(0);
    state->AddJikiLeft(-1);
    EXPECT_EQ(state->GetJikiLeft(), 0);
    state->SetShotLevel(1);
    state->AddShotLevel(-3);
    EXPECT_EQ(state->GetShotLevel(), 0);
    state->SetScore(2147483000LL);
    state->AddScore(1000);
    EXPECT_EQ(state->GetScore(), 2147484000LL);
}

TEST_F(TarvoStateTest, TheClearBonusCountsItemsAsAThirtyTwoBitProduct)
{
    // The expected 1012000 is 1000000 plus 12000 for the twelve items. With ITEM_BONUS_RATIO at 1
    // << 20, 4096 items make 2^32, so only the 1000000 remains.
    state->AddClearBonus(1, 12);
    EXPECT_EQ(state->GetScore(), 1012000);
    state->SetScore(0);
    state->AddClearBonus(0, 12);
    EXPECT_EQ(state->GetScore(), 1012000);  // the no-miss flag adds nothing
    state->SetScore(0);
    GameRules.ITEM_BONUS_RATIO = 1 << 20;
    state->AddClearBonus(0, 4096);  // 2^32: wraps to 0 as the bonus always has
    EXPECT_EQ(state->GetScore(), 1000000);
}

// A replay recorded under DEFAULT_JIKI_LEFT 4 plays back under 2 as recorded.
TEST_F(TarvoStateTest, AReplayStartsAndContinuesWithTheRecordedSpareShips)
{
    // The live rule is set to 2, unlike the recorded 4, so the results show which value
    // InitializeToReplay takes; 3 and 5 are the recorded credits and rank.
    GameRules.DEFAULT_JIKI_LEFT = 2;
    state->SetReplay(REPLAY_REPLAY, "SaveData/Sayuki/x.rnk", 4, 3, 5);
    ASSERT_TRUE(state->InitializeToReplay(CHARACTER_SAYUKI));
    EXPECT_EQ(state->GetJikiLeft(), 4);
    EXPECT_EQ(state->GetJikiLeftSetting(), 4);
    EXPECT_EQ(state->GetReplayType(), REPLAY_REPLAY);
    EXPECT_STREQ(state->GetReplayFile(), "SaveData/Sayuki/x.rnk");
    EXPECT_EQ(state->GetReplayRank(), 5);
    // Zounds starts with 0 spare ships in a replay recorded with 4, as it does in live play.
    ASSERT_TRUE(state->InitializeToReplay(CHARACTER_ZOUNDS));
    EXPECT_EQ(state->GetJikiLeft(), 0);

    // Live play takes the current rule again.
    ASSERT_TRUE(state->Initialize(CHARACTER_SAYUKI));
    EXPECT_EQ(state->GetJikiLeft(), 2);
    EXPECT_EQ(state->GetJikiLeftSetting(), 2);
    EXPECT_EQ(state->GetReplayType(), REPLAY_NONE);
    // A null file name reads back as an empty string.
    state->SetReplay(REPLAY_NONE, nullptr, 2, 3, 1);
    EXPECT_STREQ(state->GetReplayFile(), "");
}

}  // namespace

// The stage title card's timeline, moved frame by frame at the stage's move
// step on an 800 x 480 virtual screen.
#include "game/scenes/TTCall.h"
#include "media/graphics/ScreenMode.h"

#include <gtest/gtest.h>

namespace {

class TTCallTest : public testing::Test {
protected:
    void SetUp() override
    {
        CGScreenMode* s = GetScreenMode();
        s->SetSurfaceWidth(800);
        s->SetSurfaceHeight(480);
        ASSERT_TRUE(card.Initialize());
    }
    void TearDown() override { ReleaseScreenMode(); }
    // Moves until the card's frame counter reaches f.
    void MoveTo(int f, uint32_t ms = 16)
    {
        while (card.GetFrame() < f) ASSERT_TRUE(card.Move(ms, 1.0f));
    }
    CGCmpTTCall card;
};

TEST_F(TTCallTest, TheBackgroundFadesInUntilFrame199AndOutByFrame400)
{
    EXPECT_FLOAT_EQ(card.GetPos(AXIS_X), 400.0f - 420.0f);
    MoveTo(199);
    EXPECT_NEAR(card.GetAlpha(), 0.995f, 1e-4f);
    MoveTo(200);  // the move of frame 199: 200 steps of 0.005 in single precision
    EXPECT_NEAR(card.GetAlpha(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(card.GetPos(AXIS_X), -20.0f + 200.0f);
    MoveTo(201);
    EXPECT_EQ(card.GetAlpha(), 1.0f);
    MoveTo(401);  // the move of frame 400
    EXPECT_NEAR(card.GetAlpha(), 0.0f, 1e-5f);
    EXPECT_NEAR(card.GetPos(AXIS_X), -20.0f + 201.0f + 0.4f * 200.0f, 1e-2f);
    MoveTo(402);
    EXPECT_EQ(card.GetAlpha(), 0.0f);
}

TEST_F(TTCallTest, LogoAndDescriptionArriveAtFrame60AtFullHeightThenDriftApart)
{
    MoveTo(49);
    EXPECT_NEAR(card.GetLogoHeight(), 0.9f, 1e-5f);
    MoveTo(50);
    EXPECT_FLOAT_EQ(card.GetLogoHeight(), 1.0f);
    EXPECT_FLOAT_EQ(card.GetDescriptionHeight(), 1.0f);
    MoveTo(60);
    EXPECT_NEAR(card.GetLogoCoordinate().GetPos(AXIS_X), 220.0f, 1e-2f);
    EXPECT_NEAR(card.GetLogoCoordinate().GetPos(AXIS_Y), 110.0f, 1e-2f);
    EXPECT_NEAR(card.GetDescriptionCoordinate().GetPos(AXIS_X), 800.0f - 218.0f, 1e-2f);
    EXPECT_NEAR(card.GetDescriptionCoordinate().GetPos(AXIS_Y), 480.0f - 48.0f, 1e-2f);
    EXPECT_NEAR(card.GetLogoCoordinate().GetAlpha(), 0.72f, 1e-3f);
    MoveTo(61);  // the move of frame 60 stops the turning
    EXPECT_EQ(card.GetLogoCoordinate().GetPos(AXIS_RZ), 0.0f);
    EXPECT_EQ(card.GetDescriptionCoordinate().GetPos(AXIS_RZ), 0.0f);
    // Past 60 the accelerations are off: each drifts at the speed it had then.
    const float logoX = card.GetLogoCoordinate().GetPos(AXIS_X);
    const float descX = card.GetDescriptionCoordinate().GetPos(AXIS_X);
    const float logoV = card.GetLogoCoordinate().GetVel(AXIS_X);
    EXPECT_LT(logoV, 0.0f);
    EXPECT_FLOAT_EQ(card.GetDescriptionCoordinate().GetVel(AXIS_X), -logoV);
    MoveTo(71);
    EXPECT_NEAR(card.GetLogoCoordinate().GetPos(AXIS_X), logoX + 10.0f * logoV, 1e-2f);
    EXPECT_NEAR(card.GetDescriptionCoordinate().GetPos(AXIS_X), descX - 10.0f * logoV, 1e-2f);
    EXPECT_EQ(card.GetLogoCoordinate().GetPos(AXIS_RZ), 0.0f);
}

TEST_F(TTCallTest, TheSummaryFadesInAfterFrame150AndOutAtHalfSpeed)
{
    MoveTo(151);
    EXPECT_EQ(card.GetSummaryCoordinate().GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(card.GetSummaryCoordinate().GetPos(AXIS_X), 400.0f);
    EXPECT_FLOAT_EQ(card.GetSummaryCoordinate().GetPos(AXIS_Y), 240.0f);
    MoveTo(250);
    EXPECT_NEAR(card.GetSummaryCoordinate().GetAlpha(), 0.99f, 1e-3f);
    MoveTo(252);
    EXPECT_NEAR(card.GetSummaryCoordinate().GetAlpha(), 0.985f, 1e-3f);
}

// The card moves by the stage's step; the frame's milliseconds are not its time.
TEST_F(TTCallTest, TheElapsedMillisecondsChangeNothing)
{
    CGCmpTTCall other;
    ASSERT_TRUE(other.Initialize());
    for (int f = 0; f < 300; ++f) {
        ASSERT_TRUE(card.Move(0, 1.0f));
        ASSERT_TRUE(other.Move(16, 1.0f));
    }
    EXPECT_EQ(card.GetLogoCoordinate().GetPos(AXIS_X), other.GetLogoCoordinate().GetPos(AXIS_X));
    EXPECT_EQ(card.GetDescriptionCoordinate().GetPos(AXIS_Y), other.GetDescriptionCoordinate().GetPos(AXIS_Y));
    EXPECT_EQ(card.GetAlpha(), other.GetAlpha());
}

}  // namespace

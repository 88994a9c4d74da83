// The scene base's panel steps with Sayuki's real ship: pause and resume,
// the game over in the frame of the last loss, continuing and declining,
// and the infinite-ships rule.
#include "tests/game/scenes/GameSceneKit.h"

#include "game/actors/CmpBlackMask.h"
#include "game/actors/CmpJiki.h"

#include <gtest/gtest.h>

using namespace gamescene;

namespace {

class PanelTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        // The credits are kept by the mask class rather than by a scene, so they are reset for
        // each case; without this, a continue in one case would leave the next case with fewer
        // than the 2 that ContinuingSpendsACredit expects.
        CGCmpBlackMask::ResetCredits();
        // The run state is set for Sayuki before the scene is initialized and its ship appears, so
        // every case starts from that character's fresh run.
        State()->Initialize(CHARACTER_SAYUKI);
        ASSERT_EQ(scene.Initialize(), 1) << Errors();
        ASSERT_EQ(scene.AppearJiki(), 1) << Errors();
    }
    CGCmpBlackMask* Mask() { return scene.GetBlackMask(); }
    // The end of the scene's fade-in (its 255 steps taken at once) until the
    // panel is idle: the mask reaches 0, its step stops one move later, its
    // mode one more.
    void FadeIn(TestScene* s = nullptr)
    {
        s = s ? s : &scene;
        // An alpha of 1 stands in for the rest of the fade. Five frames leave room over the three
        // the comment counts. A failed ASSERT here leaves only this helper, and the calling test
        // then goes on.
        s->GetBlackMask()->SetMaskAlpha(1);
        for (int i = 0; i < 5 && s->GetBlackMask()->GetMode() != MASK_NONE; ++i) ASSERT_EQ(s->Frame(), 1);
        ASSERT_EQ(s->GetBlackMask()->GetMode(), MASK_NONE);
        ASSERT_EQ(s->GetBlackMask()->GetMaskAlpha(), 0);
    }
    void LoseShip()
    {
        ASSERT_NE(scene.GetJiki(0), nullptr);
        // A loss is made by clearing the ship's exist flag. The scene reacts in the next frame
        // that the test runs.
        scene.GetJiki(0)->SetExist(0);
    }
    TestScene scene;
};

TEST_F(PanelTest, EverySceneStartsBlackAndFadesInOneStepAFrame)
{
    // The scene starts fully black with the mask in message mode, and each frame takes one step
    // off the alpha.
    EXPECT_EQ(Mask()->GetMoveCategory(), MOVE_FRAMECONTROL);
    EXPECT_EQ(Mask()->GetMode(), MASK_MESSAGE);
    EXPECT_EQ(Mask()->GetMaskAlpha(), 255);
    ASSERT_EQ(scene.Frame(), 1);
    EXPECT_EQ(Mask()->GetMaskAlpha(), 254);
    // The pause button does nothing while the fade-in shows.
    ASSERT_EQ(scene.Frame({'P'}), 1);
    EXPECT_EQ(scene.GetPause(), 0);
    EXPECT_EQ(Mask()->GetMode(), MASK_MESSAGE);
    // One plain frame, one frame with P and these 252 make 254 steps, so the alpha goes from 255
    // to 1.
    for (int i = 0; i < 252; ++i) ASSERT_EQ(scene.Frame(), 1);
    EXPECT_EQ(Mask()->GetMaskAlpha(), 1);
    EXPECT_EQ(Mask()->GetMode(), MASK_MESSAGE);
    FadeIn();
    EXPECT_EQ(scene.GetBlackMaskMode(), MASK_NONE);
}

TEST_F(PanelTest, PauseFadesThePanelInAndPlayResumesInTheFrameItIsGone)
{
    FadeIn();
    ASSERT_EQ(scene.Frame({'P'}), 1);
    EXPECT_EQ(scene.GetPause(), 1);
    EXPECT_EQ(Mask()->GetMode(), MASK_PAUSE);
    // The frame count is taken after the pause has started, so the three frames below must leave
    // it unchanged.
    const int32_t frames = scene.GetFrameCount();
    for (int i = 0; i < 3; ++i) ASSERT_EQ(scene.Frame(), 1);
    EXPECT_EQ(Mask()->GetMaskAlpha(), 18);
    EXPECT_EQ(scene.GetFrameCount(), frames);  // nothing counts while paused
    ASSERT_EQ(scene.Frame({'P'}), 1);            // pushed again: fades out
    EXPECT_EQ(Mask()->GetMode(), MASK_PAUSE);
    int resumedAt = -1;
    // The alpha is recorded in the first frame that pause clears. It must be 0 there, and a value
    // of -1 means play did not resume within ten frames.
    for (int i = 0; i < 10 && resumedAt < 0; ++i) {
        ASSERT_EQ(scene.Frame(), 1);
        if (scene.GetPause() == 0) resumedAt = Mask()->GetMaskAlpha();
    }
    EXPECT_EQ(resumedAt, 0);
    ASSERT_EQ(scene.Frame(), 1);  // the panel closes once its step has stopped
    EXPECT_EQ(Mask()->GetMode(), MASK_NONE);
    EXPECT_EQ(scene.GetPause(), 0);
}

TEST_F(PanelTest, GivingUpFromThePauseGoesToTheTitle)
{
    FadeIn();
    ASSERT_EQ(scene.Frame({'P'}), 1);
    // Fifty idle frames run before any choice is made. Down then moves to the second entry, and Z
    // takes it.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(scene.Frame(), 1);
    ASSERT_EQ(scene.Frame({VK_DOWN}), 1);
    ASSERT_EQ(scene.Frame({'Z'}), 1);
    // The scene is polled for up to 50 frames until it names its next stage.
    for (int i = 0; i < 50 && !scene.IsNextStageSet(); ++i) ASSERT_EQ(scene.Frame(), 1);
    EXPECT_EQ(scene.GetNextStageCode(), STAGE_TITLE);
}

TEST_F(PanelTest, APausePushedInTheFrameOfTheLastLossLeavesTheGameOverPanel)
{
    FadeIn();
    // With no ships left, this loss is the last one, and the P pushed in the same frame leaves the
    // continue panel in place rather than opening the pause panel.
    State()->SetJikiLeft(0);
    LoseShip();
    ASSERT_EQ(scene.Frame({'P'}), 1);
    EXPECT_EQ(Mask()->GetMode(), MASK_CONTINUE);
    EXPECT_EQ(scene.GetPause(), 1);
    ASSERT_NE(scene.GetJiki(0), nullptr);  // the new ship waits behind the panel
    // After 50 frames the panel is at full alpha and the game is still paused, so the pause push
    // changed nothing.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(scene.Frame(), 1);
    EXPECT_EQ(Mask()->GetMode(), MASK_CONTINUE);
    EXPECT_EQ(Mask()->GetMaskAlpha(), 255);
    EXPECT_EQ(scene.GetPause(), 1);
}

TEST_F(PanelTest, ContinuingSpendsACreditRestoresTheShipsAndClearsTheScore)
{
    FadeIn();
    State()->SetScore(123456);
    State()->SetJikiLeft(0);
    LoseShip();
    for (int i = 0; i < 50; ++i) ASSERT_EQ(scene.Frame(), 1);
    ASSERT_EQ(Mask()->GetMaskAlpha(), 255);
    ASSERT_EQ(scene.Frame({'Z'}), 1);  // "yes" is chosen by default
    // Credits were reset in SetUp, so one continue leaves exactly 2.
    EXPECT_EQ(CGCmpBlackMask::GetCreditsLeft(), 2);
    EXPECT_EQ(State()->GetJikiLeft(), 4);
    for (int i = 0; i < 50 && scene.GetPause(); ++i) ASSERT_EQ(scene.Frame(), 1);
    EXPECT_EQ(scene.GetPause(), 0);
    EXPECT_EQ(Mask()->GetMode(), MASK_NONE);
    EXPECT_EQ(State()->GetContinued(), 1);
    EXPECT_EQ(State()->GetScore(), 0);
    EXPECT_FALSE(scene.IsNextStageSet());
}

// A final score and the stage code the declined game over must lead to.
struct DeclineCase {
    int64_t score;
    int32_t next;
};

TEST_F(PanelTest, DecliningLeadsToTheNameEntryOnlyWhenTheRunRanks)
{
    FadeIn();
    // A score of 5,000,000 ranks and goes to the name entry, while 9,999 only shows the ranking.
    // Each case gets its own scene and a fresh run state, so the first case's next stage cannot
    // carry into the second.
    for (DeclineCase c : {DeclineCase{5000000, STAGE_NAME_ENTRY}, DeclineCase{9999, STAGE_RANKING}}) {
        TestScene other;
        State()->Initialize(CHARACTER_SAYUKI);
        ASSERT_EQ(other.Initialize(), 1);
        ASSERT_EQ(other.AppearJiki(), 1);
        FadeIn(&other);
        State()->SetScore(c.score);
        State()->SetJikiLeft(0);
        other.GetJiki(0)->SetExist(0);
        for (int i = 0; i < 50; ++i) ASSERT_EQ(other.Frame(), 1);
        // Right moves the choice from the default yes to no.
        ASSERT_EQ(other.Frame({VK_RIGHT}), 1);
        ASSERT_EQ(other.Frame({'Z'}), 1);
        for (int i = 0; i < 50 && !other.IsNextStageSet(); ++i) ASSERT_EQ(other.Frame(), 1);
        EXPECT_EQ(other.GetNextStageCode(), c.next) << c.score;
    }
}

TEST_F(PanelTest, InfiniteShipsNeverShowTheGameOver)
{
    // With the rule on, ten losses leave the ship count at 0 and never open the panel.
    GameRules.INFINITE_JIKI_LEFT = 1;
    FadeIn();
    State()->SetJikiLeft(0);
    for (int loss = 0; loss < 10; ++loss) {
        LoseShip();
        ASSERT_EQ(scene.Frame(), 1);
        EXPECT_EQ(Mask()->GetMode(), MASK_NONE) << loss;
        EXPECT_EQ(scene.GetPause(), 0);
    }
    EXPECT_EQ(State()->GetJikiLeft(), 0);

    // With the rule off and two ships left, a loss takes one ship and still shows no panel.
    GameRules.INFINITE_JIKI_LEFT = 0;
    State()->SetJikiLeft(2);
    LoseShip();
    ASSERT_EQ(scene.Frame(), 1);
    EXPECT_EQ(State()->GetJikiLeft(), 1);
    EXPECT_EQ(Mask()->GetMode(), MASK_NONE);
}

// Zounds has no spare ships: without the rule his first loss shows the panel,
// a new ship behind it; with it, ten losses show nothing.
TEST_F(PanelTest, ZoundsFirstLossEndsTheGameUnlessShipsAreInfinite)
{
    // The rule is turned on first and then off, each time on a new scene and a newly initialized
    // Zounds run.
    for (int infinite : {1, 0}) {
        GameRules.INFINITE_JIKI_LEFT = infinite;
        State()->Initialize(CHARACTER_ZOUNDS);
        TestScene zounds;
        ASSERT_EQ(zounds.Initialize(), 1);
        ASSERT_EQ(zounds.AppearJiki(), 1);
        FadeIn(&zounds);
        for (int loss = 0; loss < (infinite ? 10 : 1); ++loss) {
            State()->SetJikiLeft(3);  // zeroed at every loss without the rule
            zounds.GetJiki(0)->SetExist(0);
            ASSERT_EQ(zounds.Frame(), 1);
            ASSERT_NE(zounds.GetJiki(0), nullptr);
        }
        EXPECT_EQ(zounds.GetBlackMaskMode(), infinite ? MASK_NONE : MASK_CONTINUE) << infinite;
        EXPECT_EQ(zounds.GetPause(), infinite ? 0 : 1);
        // With the rule on, the count of 3 survives every loss. Without it, the count is 0 after
        // the first loss.
        EXPECT_EQ(State()->GetJikiLeft(), infinite ? 3 : 0);
    }
}

TEST_F(PanelTest, ANewShipFliesInFromTheLeftAndTurnsNormal)
{
    // The first ship starts in its appear state. After 61 frames it is normal at x = -120, give or
    // take 2, and nothing has been written to the error log.
    auto* ship = dynamic_cast<CGCmpJiki*>(scene.GetJiki(0));
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->GetMoveCategory(), MOVE_JIKI);
    EXPECT_EQ(ship->GetJikiState(), JIKI_APPEAR);
    for (int i = 0; i < 61; ++i) ASSERT_EQ(scene.Frame(), 1);
    EXPECT_EQ(ship->GetJikiState(), JIKI_NORMAL);
    EXPECT_NEAR(ship->GetPos(AXIS_X), -120.0f, 2.0f);
    EXPECT_EQ(Errors(), "");
}

}  // namespace

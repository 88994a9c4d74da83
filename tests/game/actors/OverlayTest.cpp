// The screen overlays on a test scene with scripted keys: the black mask's
// fades and its continue, pause and result panels, captions, the shield
// warning, the boss warning, the replay mark and the noise.
#include "game/actors/CmpBlackMask.h"
#include "game/actors/CmpMessage.h"
#include "game/actors/CmpNoise.h"
#include "game/actors/CmpReplayMark.h"
#include "game/actors/CmpShieldWarning.h"
#include "game/actors/CmpWarningBeep.h"
#include "game/actors/CmpWarningBeepLabel.h"
#include "tests/game/actors/ActorStageKit.h"

#include <algorithm>
#include <fstream>

namespace {

using namespace actorstage;

// Fixture for the overlay tests, adding a mask builder, a capped frame loop, a single-key push and
// replay-driven input on top of ActorTest.
class Overlays : public ActorTest {
protected:
    // Mode and mask alpha are set before registration, so the mask's first move already runs in
    // that mode. EXPECT rather than ASSERT lets the helper still return the mask when a check
    // fails.
    CGCmpBlackMask* Mask(int32_t mode, int32_t alpha)
    {
        auto* mask = new CGCmpBlackMask();
        EXPECT_EQ(mask->Initialize(), 1);
        mask->SetMode(mode);
        mask->SetMaskAlpha(alpha);
        EXPECT_EQ(stage.Request(MOVE_FRAMECONTROL, mask), 1);
        return mask;
    }
    // Frames until the predicate holds (at most `limit`).
    int Until(const std::function<bool()>& done, int limit = 400)
    {
        // The predicate is tested before each frame: one already true returns 0, and one never
        // true returns `limit`, which fails the exact counts the tests compare against. A fade
        // that finishes during its 256th frame returns 256.
        int n = 0;
        while (!done() && n < limit) {
            Frame();
            ++n;
        }
        return n;
    }
    // Only the first key is pressed; the mask tests use this as the decide push.
    Keys Push() { return Keys{true}; }
    // The next frames' input from replay records.
    void PlayRecords(const std::vector<_SINPUTFORMAT>& records)
    {
        {
            // The inner scope closes the stream, flushing the file before playback opens it.
            std::ofstream out("records.rep", std::ios::binary);
            for (const auto& r : records) {
                // Each record is encoded to SINPUTFORMAT_BYTES bytes and written back to back, so
                // playback feeds them to successive frames in the order given.
                uint8_t bytes[SINPUTFORMAT_BYTES];
                EncodeInputRecord(r, bytes);
                out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
            }
        }
        // ASSERT inside a void helper returns from the helper only, so the calling test goes on
        // even when playback fails to start.
        ASSERT_EQ(g_DIControl.StartPlayback("records.rep", 0), 1);
    }
};

TEST_F(Overlays, MaskFadesByItsStepStopsAtTheEndsAndFallsBackToModeZero)
{
    CGCmpBlackMask* mask = Mask(MASK_MESSAGE, 255);
    mask->FadeOutMask(1);
    EXPECT_EQ(mask->GetMaskStep(), -1);
    EXPECT_EQ(mask->IsFadeFinished(), 0);
    // 255 moves to alpha 0; the step stops in the move that would pass it.
    EXPECT_EQ(Until([&] { return mask->IsFadeFinished() == 1; }), 256);
    // The mode stays MASK_MESSAGE in the frame the fade ends and drops to MASK_NONE only in the
    // next one.
    EXPECT_EQ(mask->GetMaskAlpha(), 0);
    EXPECT_EQ(mask->GetMode(), MASK_MESSAGE);
    Frame();
    EXPECT_EQ(mask->GetMode(), MASK_NONE);
    // At 100 a move, three moves are enough to pass 255. The cover is expected to be clamped at
    // 255 with its step cleared to 0.
    mask->FadeInCover(100);
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(mask->GetCoverAlpha(), 255);
    EXPECT_EQ(mask->GetCoverStep(), 0);
    EXPECT_EQ(mask->IsCoverOpaque(), 1);
    EXPECT_EQ(mask->IsCoverFull(), 1);
}

TEST_F(Overlays, ContinueWithLeftAndRightTogetherIsYesAndSpendsACredit)
{
    CGCmpBlackMask::ResetCredits();
    state->SetJikiLeft(0);
    CGCmpBlackMask* mask = Mask(MASK_CONTINUE, 255);
    // The seventh key alone moves the cursor to choice 0, the no, and plays the cursor sound once.
    Frame({false, false, false, false, false, false, true});
    EXPECT_EQ(mask->GetContinueChoice(), 0);
    EXPECT_EQ(PlayCount(StageCommonResources.wavCursor), 1);
    // The keyboard gives one horizontal direction; a replay record can hold both.
    PlayRecords({{0, 4 | 8, 0, 0, 1}, {0, 0, 1, 1, 0}});
    // The first record holds both horizontal bits and lands on choice 1, the yes.
    Frame();
    EXPECT_EQ(mask->GetContinueChoice(), 1);
    // Deciding yes restores the lives to the default, spends one credit and starts the mask fading
    // at 6 a move. That move already ran in this frame, leaving 249.
    Frame();
    EXPECT_EQ(PlayCount(StageCommonResources.wavCursorDecide), 1);
    EXPECT_EQ(state->GetJikiLeft(), GameRules.DEFAULT_JIKI_LEFT);
    EXPECT_EQ(CGCmpBlackMask::GetCreditsLeft(), GameRules.DEFAULT_CREDIT_LAST - 1);
    EXPECT_EQ(mask->GetMaskAlpha(), 255 - 6);
    EXPECT_EQ(mask->GetMaskStep(), -6);
}

TEST_F(Overlays, YesWithoutCreditsDoesNothingAndNoRaisesTheCover)
{
    CGCmpBlackMask::SetCreditsLeft(0);
    state->SetJikiLeft(0);
    CGCmpBlackMask* mask = Mask(MASK_CONTINUE, 255);
    // With no credits the yes is refused: lives stay at 0, and neither the mask nor the cover
    // starts to move.
    Frame(Push());
    EXPECT_EQ(state->GetJikiLeft(), 0);
    EXPECT_EQ(mask->GetMaskStep(), 0);
    EXPECT_EQ(mask->GetCoverStep(), 0);
    Frame({false, false, false, false, false, false, true});
    Frame(Push());
    // Choosing no starts the cover rising at 6 a move. Counting the move made in this push frame,
    // the 42 further frames make 43 moves, the first count whose sum (258) reaches 255.
    EXPECT_EQ(mask->GetCoverStep(), 6);
    EXPECT_EQ(Until([&] { return mask->IsCoverOpaque() == 1; }), 42);
}

TEST_F(Overlays, PauseWithUpAndDownTogetherGivesUpAndBackToTheGameFadesTheMask)
{
    CGCmpBlackMask* mask = Mask(MASK_PAUSE, 255);
    PlayRecords({{0, 1 | 2, 0, 0, 1}, {0, 0, 1, 1, 0}});
    Frame();
    EXPECT_EQ(mask->GetPauseChoice(), 1);
    // Giving up raises the cover like the continue's no, with the decide sound.
    Frame();
    EXPECT_EQ(mask->GetCoverStep(), 6);
    EXPECT_EQ(PlayCount(StageCommonResources.wavCursorDecide), 1);
    // While fading the menu reads nothing.
    Frame({false, false, false, true});
    EXPECT_EQ(mask->GetPauseChoice(), 1);

    // Clearing the cover and re-entering pause mode puts the menu back where it reads input.
    mask->SetCoverAlpha(0);
    mask->SetCoverStep(0);
    mask->SetMode(MASK_PAUSE);
    Frame();
    Frame(Push());
    // This push takes the back-to-the-game path: the mask fades at 6 a move and no second decide
    // sound plays.
    EXPECT_EQ(mask->GetMaskStep(), -6);
    EXPECT_EQ(PlayCount(StageCommonResources.wavCursorDecide), 1);  // back to the game: no decide sound
}

TEST_F(Overlays, TheMaskUnderTheQuestionsIsDimmedButItsPanelsAndCoverAreNot)
{
    // Each pass must leave exactly one mask, hence the KillMoveCategory at the end of the loop.
    for (int32_t mode : {MASK_MESSAGE, MASK_CONTINUE, MASK_PAUSE}) {
        CGCmpBlackMask* mask = Mask(mode, 255);
        mask->SetCoverAlpha(10);
        layer.dg.draws.clear();
        Redraw();
        auto masks = layer.dg.With(Format("spr %d ", StageCommonResources.sprBlackMask));
        ASSERT_EQ(masks.size(), 2u);
        // The colour string carries the alpha as two hex digits before FFFFFF, so 180 prints B4
        // and the cover's 10 prints 0A.
        const int dimmed = mode == MASK_MESSAGE ? 255 : 180;
        EXPECT_EQ(masks[0], Format("spr %d @0,0 r0 s100x60 c%02XFFFFFF d0 z0", StageCommonResources.sprBlackMask, dimmed));
        EXPECT_EQ(masks[1], Format("spr %d @0,0 r0 s100x60 c0AFFFFFF d0 z0", StageCommonResources.sprBlackMask));
        EXPECT_EQ(layer.dg.draws.back(), masks[1]);  // the cover last
        auto logo = layer.dg.With(Format("spr %d ", StageCommonResources.sprMaskLogo));
        ASSERT_EQ(logo.size(), 1u);
        EXPECT_NE(logo[0].find("@20,20 ") , std::string::npos);
        EXPECT_NE(logo[0].find("cFFFFFFFF"), std::string::npos);
        EXPECT_EQ(layer.dg.With(Format("spr %d @780,460", StageCommonResources.sprMaskCharacterS)).size(), 1u);
        stage.KillMoveCategory(MOVE_FRAMECONTROL);
    }
}

TEST_F(Overlays, PausePanelMarksTheChoiceInRed)
{
    // A mask alpha of 200 prints as C8 in every panel item. The items sit 32 pixels apart, and the
    // current choice, return to game, is tinted FF0000.
    CGCmpBlackMask* mask = Mask(MASK_PAUSE, 200);
    layer.dg.draws.clear();
    Redraw();
    EXPECT_EQ(layer.dg.With(Format("spr %d ", StageCommonResources.sprPause))[0],
              Format("spr %d @400,208 r0 s1x1 cC8FFFFFF d0 z0", StageCommonResources.sprPause));
    EXPECT_EQ(layer.dg.With(Format("spr %d ", StageCommonResources.sprRetToGame))[0],
              Format("spr %d @400,240 r0 s1x1 cC8FF0000 d0 z0", StageCommonResources.sprRetToGame));
    EXPECT_EQ(layer.dg.With(Format("spr %d ", StageCommonResources.sprGiveUpGame))[0],
              Format("spr %d @400,272 r0 s1x1 cC8FFFFFF d0 z0", StageCommonResources.sprGiveUpGame));
    (void)mask;
}

TEST_F(Overlays, ResultPanelShowsTheBonusesAndTheScore)
{
    GameRules.CLEAR_BONUS = 500000;
    state->SetScore(123456789);
    CGCmpBlackMask* mask = Mask(MASK_RESULT, 255);
    // Seven counted items give an item bonus of 7000, 1000 each.
    for (int i = 0; i < 7; ++i) stage.CountUpItem();
    ASSERT_EQ(mask->PrepareResult(), 1);
    EXPECT_EQ(CGCmpBlackMask::GetResultItemBonus(), 7000);
    layer.dg.draws.clear();
    Redraw();
    auto nums = layer.dg.With("num ");
    ASSERT_EQ(nums.size(), 3u);
    // The three numbers are the clear bonus, the item bonus and the score, drawn at y 216, 232 and
    // 264.
    EXPECT_EQ(nums[0], Format("num %d @408,216 step10 v500000 n12 zf0 cFFFFFFFF", StageCommonResources.sprClear_0));
    EXPECT_EQ(nums[1], Format("num %d @408,232 step10 v7000 n12 zf0 cFFFFFFFF", StageCommonResources.sprClear_0));
    EXPECT_EQ(nums[2], Format("num %d @408,264 step10 v123456789 n12 zf0 cFFFFFFFF", StageCommonResources.sprClear_0));
    EXPECT_EQ(layer.dg.With(Format("spr %d ", StageCommonResources.sprClickToNext))[0],
              Format("spr %d @520,310 r0 s1x1 cFFFFD0D0 d0 z0", StageCommonResources.sprClickToNext));
    // Resetting the credits also clears the static result score.
    CGCmpBlackMask::ResetCredits();
    EXPECT_EQ(CGCmpBlackMask::GetResultScore(), 0);
}

TEST_F(Overlays, CaptionSlidesInRestsThenSwellsAndFades)
{
    CGCmpMessage refused;
    refused.Initialize();
    // Kinds 6 and -1 are refused with 0 and leave the message unset.
    EXPECT_EQ(refused.SetKind(6), 0);
    EXPECT_EQ(refused.SetKind(-1), 0);
    auto* unset = new CGCmpMessage();
    unset->Initialize();
    ASSERT_EQ(stage.Request(MOVE_EFFECT, unset), 1);
    Frame();
    // A message whose kind was never set is gone after its first frame.
    EXPECT_EQ(CountIn(stage, MOVE_EFFECT), 0);

    auto* msg = new CGCmpMessage();
    msg->Initialize();
    ASSERT_EQ(msg->SetKind(3), 1);
    // Kind 3 starts off screen at x 1000 and y 180.
    EXPECT_FLOAT_EQ(msg->GetPos(AXIS_X), 1000.0f);
    EXPECT_FLOAT_EQ(msg->GetPos(AXIS_Y), 180.0f);
    ASSERT_EQ(stage.Request(MOVE_EFFECT, msg), 1);
    // 600 pixels at 16: there in the 38th move, resting from then on.
    const int arrive = Until([&] { return msg->GetPos(AXIS_X) == 400.0f; });
    // The distance is 600 at 16 a move, which is 37.5 moves, so x lands on 400 in the 38th. Until
    // checks before each frame, so it returns exactly that move count.
    EXPECT_EQ(arrive, 38);
    EXPECT_EQ(msg->GetRestCount(), 1);
    ASSERT_FALSE(layer.dg.With(Format("spr %d @400,180 ", StageCommonResources.sprF_ReadyToBurn)).empty());
    const int gone = Until([&] { return CountIn(stage, MOVE_EFFECT) == 0; });
    // Resting from the arrival move, past 40 in the 40th rest, then 20 fading moves.
    EXPECT_EQ(arrive + gone, 38 + 39 + 20);
}

TEST_F(Overlays, ShieldWarningSwellsAndFadesInTwentyFiveMoves)
{
    auto* w = new CGCmpShieldWarning();
    ASSERT_EQ(w->Initialize(), 1);
    // The fractional position is truncated when drawn, to 100,50.
    w->SetPos(100.7f, 50.2f, 0);
    ASSERT_EQ(stage.Request(MOVE_EFFECT, w), 1);
    Frame();
    ASSERT_EQ(layer.dg.With(Format("spr %d ", StageCommonResources.sprShieldWarning)).size(), 1u);
    // After one move the warning is scaled to 1.01, with alpha F4.
    EXPECT_EQ(layer.dg.With(Format("spr %d ", StageCommonResources.sprShieldWarning))[0],
              Format("spr %d @100,50 r0 s1.01x1.01 cF4FFFFFF d0 z0", StageCommonResources.sprShieldWarning));
    // The first frame plus Until's frames make 25 moves before the warning removes itself.
    EXPECT_EQ(1 + Until([&] { return CountIn(stage, MOVE_EFFECT) == 0; }), 25);
}

TEST_F(Overlays, BossWarningSendsFifteenLabelsEveryEightFramesAndEndsAfter120)
{
    auto* beep = new CGCmpWarningBeep();
    ASSERT_EQ(beep->Initialize(), 1);
    beep->SetLabelKind(1);
    ASSERT_EQ(stage.Request(MOVE_EFFECT, beep), 1);
    std::vector<int> labelFrames;
    for (int f = 0; f < 130; ++f) {
        Frame();
        for (auto* l : All<CGCmpWarningBeepLabel>(stage, MOVE_EFFECT)) {
            // A label's own frame count of 1 marks one made in this frame, so each label is
            // counted once.
            if (l->GetFrame() != 1) continue;  // made (and moved once) in this frame
            labelFrames.push_back(f);
            EXPECT_EQ(l->GetKind(), 1);
            EXPECT_FLOAT_EQ(l->GetPos(AXIS_X), 400.0f);
            EXPECT_FLOAT_EQ(l->GetPos(AXIS_Y), 240.0f);
        }
        // The beep is still present after 119 frames (f 118) and gone after 120 (f 119).
        if (f == 119) {
            EXPECT_EQ(All<CGCmpWarningBeep>(stage, MOVE_EFFECT).size(), 0u);
        }
        if (f == 118) {
            EXPECT_EQ(All<CGCmpWarningBeep>(stage, MOVE_EFFECT).size(), 1u);
        }
    }
    std::vector<int> want;
    // Labels are expected every 8 frames from 0 to 112, which is 15 of them.
    for (int f = 0; f <= 112; f += 8) want.push_back(f);
    EXPECT_EQ(labelFrames, want);
}

TEST_F(Overlays, LabelArrowsPointByKind)
{
    for (int32_t kind : {1, 0, 7}) {
        auto* l = new CGCmpWarningBeepLabel();
        l->Initialize();
        l->SetKind(kind);
        ASSERT_EQ(stage.Request(MOVE_EFFECT, l), 1);
        layer.dg.draws.clear();
        Frame();
        // Kind 1 draws the right arrow; both 0 and 7 draw the left one.
        const int32_t want = kind == 1 ? StageCommonResources.sprwarn_right : StageCommonResources.sprwarn_left;
        EXPECT_EQ(layer.dg.With(Format("spr %d ", want)).size(), 1u) << kind;
        stage.KillMoveCategory(MOVE_EFFECT);
    }
}

TEST_F(Overlays, ReplayMarkTurnsOnceEveryHundredAndEightyFramesAndShowsTheReplayType)
{
    auto* mark = new CGCmpReplayMark();
    ASSERT_EQ(mark->Initialize(), 1);
    ASSERT_EQ(stage.Request(MOVE_EFFECT2, mark), 1);
    for (int f = 1; f <= 179; ++f) Frame();
    // No turn happens in the first 179 frames.
    EXPECT_FLOAT_EQ(mark->GetPos(AXIS_RY), 0.0f);
    layer.dg.draws.clear();
    Frame();
    // The 180th frame sets the turn to 2π minus 0.1.
    EXPECT_NEAR(mark->GetPos(AXIS_RY), 2.0f * 3.14159265f - 0.1f, 1e-5);
    EXPECT_TRUE(layer.dg.With("obj ").empty());  // live play: no mark
    state->SetReplay(2, "x.rnk", 4, 3, 0);
    layer.dg.draws.clear();
    Frame();
    auto d = layer.dg.With("obj ");
    ASSERT_EQ(d.size(), 1u);
    // In a replay of type 2 the mark is drawn as the replay object, at 0.8 opacity with culling
    // off.
    EXPECT_EQ(d[0].rfind(Format("obj %d ", StageCommonResources.objReplayMarkReplay), 0), 0u);
    EXPECT_NE(d[0].find(" o0.8 cull0"), std::string::npos);
    // Puts the state back to live play.
    state->SetReplay(0, nullptr, 4, 3, 0);
}

TEST_F(Overlays, NoiseFadesOnceOrStaysLooping)
{
    const int32_t sprites[4] = {501, 502, 503, 504};
    // The resources are static, shared by every noise, so the test clears them at the end.
    CGCmpNoise::SetResources(77, sprites);
    auto* fading = new CGCmpNoise();
    ASSERT_EQ(fading->Initialize(), 1);
    ASSERT_EQ(stage.Request(MOVE_EFFECT, fading), 1);
    std::vector<int> shown;
    int moves = 0;
    while (CountIn(stage, MOVE_EFFECT) && moves < 100) {
        layer.dg.draws.clear();
        Frame();
        ++moves;
        // Ids 501 to 504 all begin with "50"; substr(4) skips "spr " before parsing the sprite id.
        for (const auto& d : layer.dg.With("spr 50")) shown.push_back(std::stoi(d.substr(4)));
    }
    // 43 moves of 6 are the first to reach 255 (42 × 6 = 252).
    EXPECT_EQ(moves, 43);  // 255 by 6
    EXPECT_EQ(Played(), (std::vector<std::string>{"77/0"}));
    ASSERT_GE(shown.size(), 8u);
    // The first frame shows sprite 501; after that each sprite holds two frames in turn, wrapping
    // back to 501.
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 8), (std::vector<int>{501, 502, 502, 503, 503, 504, 504, 501}));

    Played().clear();
    auto* lasting = new CGCmpNoise();
    lasting->Initialize();
    // Mode 0 keeps the noise at full alpha instead of fading it, and plays the sound as "77/1"
    // rather than "77/0".
    lasting->SetMode(0);
    ASSERT_EQ(stage.Request(MOVE_EFFECT, lasting), 1);
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_EQ(lasting->GetNoiseAlpha(), 255);
    EXPECT_EQ(Played(), (std::vector<std::string>{"77/1"}));
    CGCmpNoise::SetResources(-1, nullptr);
}

}  // namespace

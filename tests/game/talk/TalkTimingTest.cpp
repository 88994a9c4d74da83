// Conversations frame by frame through the frame loop: the timing of a
// face, a balloon, a text and the input; Hitomi's shared first steps; the
// decide input and a pause; the stage-5 scenery switch; a portrait made again
// while the old one fades.
#include "tests/game/talk/TalkTestKit.h"
#include "tests/support/Files.h"

namespace {

using namespace talktest;

class TalkTiming : public TalkLayerTest {
protected:
    struct Frame1 {
        int counter;   // the conversation's step counter after the frame, -1 once it ended
        int balloons;  // balloons and faces still held by the stage
        int faces;
    };
    // Runs a script from its creation for `frames` frames with the keys the
    // schedule gives for each frame (frame 0 creates it).
    std::vector<Frame1> Run(CTalkStage& stage, int frames, const std::function<std::vector<int>(int)>& keys,
                            const std::function<void(int)>& before = nullptr)
    {
        std::vector<Frame1> out;
        CTalkGame game(layer, &stage);
        for (int f = 0; f < frames; ++f) {
            if (before) before(f);
            ClearForcedKeys();
            for (int k : keys(f)) SetForcedKeyState(k, true);
            EXPECT_EQ(game.OnOneFrame(), 1);
            out.push_back({stage.endCalls ? -1 : stage.talk->GetFrame(),
                           static_cast<int>(stage.Held<CGCmpBaloon>().size()),
                           static_cast<int>(stage.Held<CGCmpFace>().size())});
        }
        return out;
    }
    static std::vector<int> Skip(int) { return {kSkip}; }
    // The frame after which the counter first stood at `counter`.
    static int When(const std::vector<Frame1>& t, int counter)
    {
        for (size_t f = 0; f < t.size(); ++f)
            if (t[f].counter == counter) return static_cast<int>(f);
        return -1;
    }
};

TEST_F(TalkTiming, AOneFaceConversationTakesItsFramesToTheEnd)
{
    CTalkStage stage(FindScript("CGCmpSt5Event3Zounds").make);
    ASSERT_EQ(stage.Initialize(), 1);
    auto t = Run(stage, 110, Skip);
    ASSERT_EQ(stage.createdAt, 0);
    // Step k completes in the frame after which the counter is k + 1.
    const struct {
        int counter, frame;
    } table[] = {
        {1, 0},    // start
        {2, 1},    // face in
        {3, 32},   // the face is shown in its 31st move, the wait passes the frame after
        {4, 33},   // balloon in
        {5, 44},   // open in its 11th move
        {6, 45},   // text
        {7, 46},   // input: the skip button is held
        {8, 47},   // face out, the balloon closes
    };
    for (const auto& row : table) EXPECT_EQ(When(t, row.counter), row.frame) << "counter " << row.counter;
    EXPECT_EQ(stage.endFrame, 48);
    EXPECT_EQ(stage.resumedAt, 49);
    EXPECT_EQ(t[55].balloons, 1);
    EXPECT_EQ(t[56].balloons, 0) << "closed in 10 moves";
    EXPECT_EQ(t[105].faces, 1);
    EXPECT_EQ(t[106].faces, 0) << "faded out in 60 moves";
    EXPECT_EQ(stage.endCalls, 1);
    EXPECT_EQ(Errors(), "");
}

TEST_F(TalkTiming, HitomisScenariosBeginWithBothFacesAndCheckTheirId)
{
    CTalkStage stage(FindScript("Hitomi0").make);
    ASSERT_EQ(stage.Initialize(), 1);
    auto t = Run(stage, 40, Skip);
    EXPECT_EQ(When(t, 2), 1) << "Hitomi's face";
    EXPECT_EQ(When(t, 3), 2) << "the dolphin's";
    EXPECT_EQ(When(t, 4), 32);
    EXPECT_EQ(When(t, 5), 33);
    EXPECT_EQ(t[2].faces, 2);

    // An id outside 0 to 16: both messages, in order, and the frame fails.
    CGCmpEventHitomi bad;
    bad.Initialize();
    bad.SetScenarioID(17);
    EXPECT_EQ(bad.Move(16, 1.0f), 0);
    const std::string errors = log.Take();
    const size_t first = errors.find("不正なシナリオIDが指定されました。(17)");
    const size_t second = errors.find("17 の Move で失敗しました。");
    EXPECT_NE(first, std::string::npos) << errors;
    EXPECT_NE(second, std::string::npos) << errors;
    EXPECT_LT(first, second);
}

TEST_F(TalkTiming, ScenarioNineSendsItsMessageFromAMovedBalloonOfTheOtherStyle)
{
    CTalkStage stage(FindScript("Hitomi9").make);
    ASSERT_EQ(stage.Initialize(), 1);
    CTalkGame game(layer, &stage);
    int f = 0;
    for (; f < 1000 && (!stage.talk || stage.talk->GetFrame() < 34); ++f) Frame(game, {kSkip});
    // Step 33 ran in the last frame: S1 at (420, 120), then the other picture and 100 to the right.
    const auto balloons = stage.Held<CGCmpBaloon>();
    ASSERT_FALSE(balloons.empty());
    CGCmpBaloon* b1 = balloons.back();
    EXPECT_EQ(b1->GetPos(AXIS_X), 520.0f);
    EXPECT_EQ(b1->GetPos(AXIS_Y), 120.0f);
    for (int i = 0; i < 6; ++i) Frame(game, {});
    const auto px = Pixels();
    const uint32_t c = At(px, 520, 120);
    EXPECT_GT(mztest::Channel(c, 8), mztest::Channel(c, 16) + 8) << std::hex << c << ": the green picture";
}

TEST_F(TalkTiming, APushWhileTheBalloonOpensIsLostAndAHeldButtonCountsOnce)
{
    {
        // The decide button pushed only while the balloon opens (frames 34 to 43).
        CTalkStage stage(FindScript("CGCmpSt5Event3Zounds").make);
        ASSERT_EQ(stage.Initialize(), 1);
        auto t = Run(stage, 90, [](int f) { return f >= 34 && f <= 43 && f % 2 == 0 ? std::vector<int>{kDecide}
                                                                                    : std::vector<int>{}; });
        EXPECT_EQ(t.back().counter, 6) << "still waiting for the input";
        EXPECT_EQ(stage.endCalls, 0);
    }
    {
        // Held from the first input on: the first wait passes, the second does
        // not until the button goes down again.
        CTalkStage stage(FindScript("CGCmpSt1Event1Misaki").make);
        ASSERT_EQ(stage.Initialize(), 1);
        ReadResources();
        auto t = Run(stage, 90, [](int f) { return f >= 46 && f < 70 ? std::vector<int>{kDecide} : std::vector<int>{}; });
        EXPECT_EQ(t[45].counter, 6) << "the first input is current";
        EXPECT_EQ(t[46].counter, 7);
        EXPECT_EQ(t[47].counter, 8);
        EXPECT_EQ(t[69].counter, 8) << "held: the second input waits";
        EXPECT_EQ(t[70].counter, 8) << "released";
        CTalkGame game(layer, &stage);
        Frame(game, {kDecide});
        EXPECT_EQ(stage.talk->GetFrame(), 9) << "pushed again";
    }
}

TEST_F(TalkTiming, APauseFreezesTheStepAndTheFaces)
{
    CTalkStage stage(FindScript("CGCmpSt5Event3Zounds").make);
    ASSERT_EQ(stage.Initialize(), 1);
    float x = 0;
    auto t = Run(stage, 60, Skip, [&](int f) {
        if (f == 10) {
            stage.SetPause(1);
            x = stage.Held<CGCmpFace>().front()->GetPos(AXIS_X);
        }
        if (f == 30) {
            EXPECT_EQ(stage.Held<CGCmpFace>().front()->GetPos(AXIS_X), x) << "the face stood still";
            stage.SetPause(0);
        }
    });
    EXPECT_EQ(t[29].counter, t[9].counter);
    EXPECT_EQ(When(t, 3), 32 + 20) << "the wait for the face passes 20 frames later";
}

TEST_F(TalkTiming, StageFiveSwitchesItsSceneryTwiceAndStageSixShowsTwoSayukis)
{
    {
        CTalkStage stage(FindScript("CGCmpSt5Event1").make);
        ASSERT_EQ(stage.Initialize(), 1);
        auto t = Run(stage, 400, Skip);
        ASSERT_EQ(stage.sceneryCalls.size(), 2u);
        EXPECT_EQ(stage.sceneryCalls[0], std::make_pair(When(t, 12), 0)) << "balloon in at step 11";
        EXPECT_EQ(stage.sceneryCalls[1], std::make_pair(When(t, 29), 0)) << "the balloon open at step 28";
    }
    {
        CTalkStage stage(FindScript("CGCmpSt6Event6").make);
        ASSERT_EQ(stage.Initialize(), 1);
        ReadResources();
        CTalkGame game(layer, &stage);
        for (int f = 0; f < 2000 && (!stage.talk || stage.talk->GetFrame() < 40); ++f) Frame(game, {kSkip});
        int leaving = 0, entering = 0;
        for (CGCmpFace* face : stage.Held<CGCmpFace>()) {
            leaving += face->GetState() == 2;
            entering += face->GetState() == 0;
        }
        EXPECT_EQ(leaving, 2) << "Sayuki and Zounds sent away at step 37 still fade";
        EXPECT_EQ(entering, 2) << "Misaki, and Sayuki made again at step 39";
    }
}

// A face the character's stage script lacks: one log line, the conversation
// goes on and ends, and the face is never drawn.
class TalkMissingFace : public TalkTiming {
public:
    TalkMissingFace() { missingFace = TALK_FACE_OTOKO; }
};

TEST_F(TalkMissingFace, IsLoggedOnceAndTheConversationGoesOn)
{
    for (int run = 0; run < 2; ++run) {
        CTalkStage stage(FindScript("CGCmpSt5Event3Zounds").make);
        ASSERT_EQ(stage.Initialize(), 1);
        if (run) ReadResources();
        auto t = Run(stage, 60, Skip);
        EXPECT_EQ(stage.endCalls, 1);
        const std::string errors = log.Take();
        EXPECT_EQ(mztest::Count(errors, "FaceOtoko"), 1u) << errors.substr(0, 300);
        EXPECT_EQ(mztest::Count(errors, "DrawSprite"), 0u) << errors.substr(0, 300);
        EXPECT_EQ(stage.Release(), 1);
    }
}

// The stage released under a running conversation (a game over during the
// talk): the conversation, its faces and balloons go with it.
TEST_F(TalkTiming, AStageReleasedDuringATalkTakesItAway)
{
    CTalkStage stage(FindScript("CGCmpSt1Event2").make);
    ASSERT_EQ(stage.Initialize(), 1);
    auto t = Run(stage, 50, Skip);
    ASSERT_EQ(stage.endCalls, 0);
    EXPECT_GT(stage.TalkComponents(), 2);
    EXPECT_EQ(stage.Release(), 1);
    EXPECT_EQ(Errors(), "");
}

}  // namespace

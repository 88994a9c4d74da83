// Every stage with every character, start to clear, through the real
// application loop on the shipped content with quick rules: each run meets
// its mid-bosses and its boss in entrance and main forms, clears, and ends
// with the next stage's code. Along the way the trace shows which conversation
// waits a character passes in the frame of their request, and the side each
// character is pulled to when a warning comes. Then the runs that shoot each
// entrance form down early, and stage 6 with its movies playing.
#include "game/actors/CmpNoise.h"
#include "game/scenes/Stage6.h"
#include "tests/game/scenes/StageRunKit.h"

#include <cmath>
#include <set>

using namespace stagerun;

namespace {

struct Case {
    int stage;
    int character;
};

std::vector<Case> AllCases()
{
    std::vector<Case> v;
    for (int s = 1; s <= 6; ++s)
        for (int ch = 0; ch < 4; ++ch) v.push_back({s, ch});
    return v;
}

// Forms each stage builds: entrance and main form of every mid-boss and of the boss.
constexpr int kMidForms[] = {0, 2, 2, 2, 6, 4, 2};

// Conversation waits by stage, and the characters (bits 0 Zounds to 3 Hitomi)
// who have no conversation there, so that the wait passes in the frame of its
// request and is never seen at the end of a frame.
struct Wait {
    int32_t step;
    int passing;
};
const std::vector<Wait> kWaits[] = {
    {},
    {{7, 0}, {14, 0}, {22, 0}},
    {{7, 0}, {14, 0}, {22, 1 << CHARACTER_SAYUKI}},
    {{7, 0}, {18, 0}},
    // Mid-bosses 1 and 3 never talk; mid-boss 2 only with Sayuki; event 7 with Sayuki and Misaki.
    {{7, 0}, {13, 15}, {21, 15 & ~(1 << CHARACTER_SAYUKI)}, {29, 15}, {36, 0},
     {42, (1 << CHARACTER_ZOUNDS) | (1 << CHARACTER_HITOMI)}},
    {{7, 0}, {15, 0}, {23, 0}, {30, 0}},
    {{7, 0}, {19, 0}, {23, (1 << CHARACTER_ZOUNDS) | (1 << CHARACTER_SAYUKI)}},
};

// The forced position right after a step, by character (Zounds, Sayuki,
// Misaki, Hitomi): where the first conversation holds the ship (stages 1 and
// 2 from the conversation on, stages 3 to 6 from the end of the wait before
// it) and the side the warnings of that stage pull to.
struct Side {
    int32_t step;
    int32_t pos[4];
};
constexpr Side kHeldFromWait[] = {{5, {-1, -1, -1, -1}}, {6, {-1, -1, -1, -1}}};
constexpr Side kHeldFromTalk[] = {{5, {0, 0, 0, 0}}, {6, {-1, -1, -1, -1}}};
const std::vector<Side> kSides[] = {
    {},
    {kHeldFromTalk[0], kHeldFromTalk[1], {9, {-1, -1, 1, -1}}, {18, {-1, 1, -1, -1}}},
    {kHeldFromTalk[0], kHeldFromTalk[1], {9, {1, -1, 1, 1}}, {18, {1, -1, 1, 1}}},
    {kHeldFromWait[0], kHeldFromWait[1], {9, {-1, -1, -1, -1}}, {14, {1, -1, -1, -1}}},
    {{5, {1, -1, -1, -1}}, {9, {0, 0, 0, 0}}, {17, {-1, -1, -1, -1}}, {25, {0, 0, 0, 0}}, {33, {-1, 1, -1, -1}}},
    {kHeldFromWait[0], kHeldFromWait[1], {9, {0, 0, 0, 0}}, {17, {0, 0, 0, 0}}, {25, {-1, -1, -1, -1}}},
    {kHeldFromWait[0], kHeldFromWait[1], {9, {0, 0, 0, 0}}, {14, {-1, -1, -1, -1}}},
};

class EveryStage : public StageRunTest, public testing::WithParamInterface<Case> {};

TEST_P(EveryStage, PlaysFromStartToClearAndSetsTheNextStageCode)
{
    const Case c = GetParam();
    LayOut(QuickRules(c.stage, c.character));
    ASSERT_TRUE(Start()) << Errors();
    std::map<int32_t, int32_t> sides;  // step -> forced position at the end of its first frame
    int lastingNoise = -1;             // stage 5 after the fly-out: frames with exactly one staying noise
    const Trace t = Run(30000, [&](CGStageBase& stage, int) {
        const int32_t step = stage.GetEventStep();
        if (!sides.count(step - 1)) sides[step - 1] = stage.GetJikiForcedPos();
        if (c.stage == 5 && step >= 36) {
            int staying = 0;
            for (CGComponent* n = stage.GetMoveCategory(MOVE_EFFECT)->GetHead(); n; n = n->GetNext()) {
                auto* noise = dynamic_cast<CGCmpNoise*>(n);
                staying += noise && noise->GetMode() == 0 ? 1 : 0;
            }
            if (lastingNoise == -1) lastingNoise = 0;
            lastingNoise += staying == 1 ? 1 : 0;
            EXPECT_EQ(staying, 1) << "frame with step " << step;
        }
    });
    std::printf("stage %d character %d: %d frames, slowest %.2f ms\n", c.stage, c.character, t.frames, t.slowestMs);
    ASSERT_FALSE(t.failed) << Errors();
    EXPECT_EQ(t.next, STAGE_1 + c.stage) << "last step " << (t.steps.empty() ? -1 : t.steps.back().second);
    EXPECT_EQ(t.midForms, kMidForms[c.stage]);
    EXPECT_EQ(t.bossForms, 2);
    EXPECT_EQ(Errors(), "");

    for (const Wait& w : kWaits[c.stage]) {
        const bool passes = (w.passing >> c.character) & 1;
        EXPECT_EQ(t.FrameOf(w.step) == -1, passes) << "conversation wait " << w.step;
    }
    for (const Side& s : kSides[c.stage]) {
        ASSERT_TRUE(sides.count(s.step)) << s.step;
        EXPECT_EQ(sides[s.step], s.pos[c.character]) << "after step " << s.step;
    }
    if (c.stage == 5) {
        EXPECT_GT(lastingNoise, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, EveryStage, testing::ValuesIn(AllCases()));

// ---- entrance forms gone before their swap ----

class EarlyLoss : public StageRunTest, public testing::WithParamInterface<int> {};

TEST_P(EarlyLoss, AnEntranceFormShotDownEarlyStillLeadsToItsMainFormWhereItWasLastSeen)
{
    const int stage = GetParam();
    LayOut(QuickRules(stage, CHARACTER_SAYUKI));
    ASSERT_TRUE(Start()) << Errors();
    struct Watch {
        int count = 0;         // forms seen in the slot
        float killedAt[6] = {};
        bool killed = false;
    } watch[2];
    int swaps = 0;
    const Trace t = Run(30000, [&](CGStageBase& s, int) {
        const StageBossSlot* slots[2] = {&s.GetMidBoss(), &s.GetBoss()};
        for (int i = 0; i < 2; ++i) {
            const StageBossSlot& slot = *slots[i];
            Watch& w = watch[i];
            if (slot.count != w.count) {
                w.count = slot.count;
                // A main form begins where its entrance form was when it was shot down.
                if (slot.count % 2 == 0 && w.killed) {
                    ASSERT_NE(slot.form, nullptr);
                    for (int a = 0; a < 6; ++a) EXPECT_FLOAT_EQ(slot.form->GetPos(a), w.killedAt[a]) << "axis " << a;
                    ++swaps;
                }
                w.killed = false;
            }
            // An entrance form ends ten frames after it appeared.
            if (slot.count % 2 == 1 && slot.form && slot.form->GetFrame() == 10 && !w.killed) {
                for (int a = 0; a < 6; ++a) w.killedAt[a] = slot.form->GetPos(a);
                slot.form->SetExist(0);
                w.killed = true;
            }
        }
    });
    ASSERT_FALSE(t.failed) << Errors();
    EXPECT_EQ(t.next, STAGE_1 + stage);
    EXPECT_EQ(swaps, kMidForms[stage] / 2 + 1);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Runs, EarlyLoss, testing::Range(1, 7));

// ---- stage 6's movies ----

TEST_F(StageRunTest, StageSixPlaysItsFiveMoviesOnlyWithMovieTexturesOn)
{
    for (const char* setting : {"ON", "OFF"}) {
        SCOPED_TRACE(setting);
        const bool on = std::string(setting) == "ON";
        LayOut(QuickRules(6, CHARACTER_SAYUKI, std::string("MOVIE_TEXTURE ") + setting + "\r\n"));
        ASSERT_TRUE(Start()) << Errors();
        auto* stage = dynamic_cast<CGStage6*>(game->Stage());
        ASSERT_NE(stage, nullptr);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(stage->GetMovie(i) >= 0, on) << i;
            if (on) {
                EXPECT_EQ(GetDShowControl()->IsPlay(stage->GetMovie(i)), 1) << i;
            }
        }
        const Trace t = Run(30000);
        ASSERT_FALSE(t.failed) << Errors();
        EXPECT_EQ(t.next, STAGE_ENDING);
        EXPECT_EQ(Errors(), "");
        TearDown();
        SetUp();
    }
}

}  // namespace

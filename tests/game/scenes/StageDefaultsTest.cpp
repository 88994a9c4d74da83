// Each stage at the shipped rules (only the ship never running out), Sayuki
// firing bursts and dodging nothing: how many frames a stage takes to clear
// and the CPU time of its slowest frame. Long: a stage plays for minutes.
#include "tests/game/scenes/StageRunKit.h"

using namespace stagerun;

namespace {

class AtTheDefaults : public StageRunTest, public testing::WithParamInterface<int> {};

TEST_P(AtTheDefaults, AStageClearsWithinItsMinutes)
{
    const int stage = GetParam();
    LayOut("STARTING_STAGE STAGE" + std::to_string(stage) + "\r\nSELECTED_CHARACTER SAYUKI\r\nINFINITE_JIKI_LEFT TRUE\r\n");
    ASSERT_TRUE(Start()) << Errors();
    // A few minutes of play at 60 frames a second, and the bosses' patience on top.
    const Trace t = Run(60 * 60 * 8);
    std::printf("stage %d at the defaults: %d frames (%.1f min), slowest frame %.2f ms of CPU\n", stage, t.frames,
                t.frames / 3600.0, t.slowestMs);
    ASSERT_FALSE(t.failed) << Errors();
    EXPECT_EQ(t.next, STAGE_1 + stage);
    EXPECT_GT(t.frames, 60 * 60 * 2) << "a stage plays for a few minutes";
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Stages, AtTheDefaults, testing::Range(1, 7));

}  // namespace

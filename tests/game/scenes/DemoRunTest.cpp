// The attract demo as an unattended machine plays it: the shipped
// "SaveData/DemoData.rnk", the title's idle count at 10, conversations off and
// ships without end, and no key ever held. The demo starts from the title and
// plays the six stages, the ending and the name entry back to the title, and a
// second start from scratch plays it the same frame for frame. Some 24,000
// frames, half a minute of CPU per run.
#include "game/app/GameRules.h"
#include "scene/core/Stage.h"
#include "tests/support/Files.h"
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mzgame;

namespace {

constexpr int kMaxFrames = 40000;

struct DemoRun {
    std::vector<int32_t> codes;
    std::vector<FrameSum> sums;  // every frame from the first
    bool failed = false;
    std::string errors;
};

// Frames with nothing held until the demo is back at the title.
DemoRun PlayDemo()
{
    DemoRun out;
    GameRun run;
    if (!run.Start()) {
        out.failed = true;
        out.errors = mztest::ReadLog("error.log");
        return out;
    }
    for (int i = 0; i < kMaxFrames; ++i) {
        const bool ok = run.Frame({});
        out.sums.push_back({run.Code(), run.Scene() ? run.Scene()->GetEventStep() : -1, Checksum(run.Scene(), run.Code())});
        if (!ok) {
            out.failed = true;
            break;
        }
        const auto& codes = run.Game()->codes;
        if (codes.size() > 2 && codes.back() == STAGE_TITLE) break;
    }
    out.codes = run.Game()->codes;
    run.Stop();
    out.errors = mztest::ReadLog("error.log");
    return out;
}

TEST(AttractDemo, PlaysTheWholeGameToTheTitleUnattendedAndTheSameEachTime)
{
    // Without conversations a stage's opening passes at once, and stage 1's
    // back ball has to finish its opening turn before the mid-boss phase moves
    // it on (after the quick rules' 60 frames it would wait for good): the
    // first mid-bosses come after 600 frames.
    LayOut(QuickRules("DEMO_COUNT 10\r\nCONVERSATION_EVENT OFF\r\nSTAGE1_MBOSS 600\r\nSTAGE2_MBOSS 600\r\n"
                      "STAGE3_MBOSS 600\r\nSTAGE5_MBOSS1 600\r\nSTAGE6_MBOSS 600\r\n"),
           true);
    const DemoRun first = PlayDemo();
    ASSERT_FALSE(first.failed) << first.errors;
    EXPECT_EQ(first.codes, (std::vector<int32_t>{STAGE_TITLE, STAGE_CHARACTER_SELECT, STAGE_1, STAGE_2, STAGE_3,
                                                 STAGE_4, STAGE_5, STAGE_6, STAGE_ENDING, STAGE_NAME_ENTRY,
                                                 STAGE_TITLE}));
    EXPECT_EQ(first.errors, "");
    // A demo saves nothing: the ranking folders stay empty.
    for (const char* folder : kCharacterFolders)
        EXPECT_TRUE(fs::is_empty(fs::path("SaveData") / folder)) << folder;

    const DemoRun second = PlayDemo();
    ASSERT_FALSE(second.failed) << second.errors;
    EXPECT_EQ(second.codes, first.codes);
    const int at = FirstDifference(first.sums, second.sums);
    EXPECT_EQ(at, -1) << "the runs part at frame " << at << " of " << first.sums.size() << "/" << second.sums.size();
}

}  // namespace

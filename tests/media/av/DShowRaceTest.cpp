// A Stop from the main thread racing a looping graph's end of stream, a
// hundred times around the end: the graph stays stopped.
#include "tests/media/av/MovieTestKit.h"

#include <gtest/gtest.h>

using namespace mztest;

namespace {

TEST_F(DShowTest, AStopRacingTheEndStaysStopped)
{
    constexpr int kShortMs = 100;
    ASSERT_TRUE(MakeTestMusic("short.ogg", kShortMs));
    int32_t i = control.AddAudio("short.ogg", 1);
    ASSERT_EQ(i, 0);
    for (int round = 0; round < 100; ++round) {
        ASSERT_EQ(control.Play(i), 1) << round;
        Sleep(static_cast<DWORD>(kShortMs - 15 + round % 30));  // around the end
        ASSERT_EQ(control.Stop(i), 1) << round;
        Pump(control, 130);
        ASSERT_EQ(control.IsStop(i), 1) << "round " << round << ": a restart undid the Stop";
    }
    EXPECT_EQ(logs->Errors(), "");
}

} // namespace

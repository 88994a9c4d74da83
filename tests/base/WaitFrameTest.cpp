#include "base/WaitFrame.h"

#include "platform/win/Time.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A fake millisecond clock; a wait records its deadline and moves the clock there.
DWORD g_now = 0;
std::vector<DWORD> g_waits;

DWORD FakeTimer()
{
    return g_now;
}
void FakeWait(DWORD deadline)
{
    g_waits.push_back(deadline);
    g_now = deadline;
}

class WaitFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetWaitFrameClock(FakeTimer, FakeWait);
        g_waits.clear();
    }
    void TearDown() override { SetWaitFrameClock(nullptr, nullptr); }
    // Arms the pacer at `start` with `period`.
    void Arm(DWORD start, DWORD period)
    {
        g_now = start;
        EXPECT_EQ(WaitFrame(period), 1);
    }
};

// Must run before anything arms the pacer (ctest runs each test in its own process).
TEST_F(WaitFrameTest, UnarmedReturnsAtOnce)
{
    g_now = 100;
    EXPECT_EQ(WaitFrame(static_cast<DWORD>(-1)), 1);
    EXPECT_TRUE(g_waits.empty());
}

TEST_F(WaitFrameTest, ShortFramesAcrossTheTimerWrap)
{
    const DWORD start = 0xFFFFFFF0u;
    Arm(start, 16);
    for (DWORD slot = 1; slot <= 3; ++slot) {
        SCOPED_TRACE(slot);
        g_waits.clear();
        g_now = start + (slot - 1) * 16 + 10;  // the frame took 10 ms of its slot
        EXPECT_EQ(WaitFrame(static_cast<DWORD>(-1)), 1);
        ASSERT_EQ(g_waits.size(), 1u);
        EXPECT_EQ(g_waits[0], start + slot * 16);  // waits for the next slot's start
    }
}

TEST_F(WaitFrameTest, BoundaryCases)
{
    struct Case {
        DWORD period, frame;  // frame: ms since the slot start at the call
        int result;
        bool waited;
    };
    const std::vector<Case> cases = {
        {16, 16, 1, false},  // elapsed == period: no wait, still on time
        {16, 17, 0, false},  // late by one
        {16, 40, 0, false},  // a 40 ms frame
        {16, 15, 1, true},   // 1 ms left
        {16, 0, 1, true},    // the whole slot left
        {0, 0, 1, false},    // period 0 returns at once
        {0, 5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << " frame " << c.frame);
        Arm(5000, c.period);
        g_waits.clear();
        g_now = 5000 + c.frame;
        EXPECT_EQ(WaitFrame(static_cast<DWORD>(-1)), c.result);
        EXPECT_EQ(!g_waits.empty(), c.waited);
        if (c.waited) {
            EXPECT_EQ(g_waits[0], 5000 + c.period);
        }
    }
}

TEST_F(WaitFrameTest, LateFramesCatchUpOnePeriodAtATime)
{
    Arm(1000, 16);
    // A 40 ms frame: late, the slot moves by 16 only (to 1016).
    g_now = 1040;
    EXPECT_EQ(WaitFrame(static_cast<DWORD>(-1)), 0);
    // Next call at 1041: 25 ms after slot 1016, still late; slot becomes 1032.
    g_now = 1041;
    EXPECT_EQ(WaitFrame(static_cast<DWORD>(-1)), 0);
    // At 1042 the slot 1032 is 10 ms old: wait to 1048.
    g_now = 1042;
    EXPECT_EQ(WaitFrame(static_cast<DWORD>(-1)), 1);
    EXPECT_EQ(g_now, 1048u);
    // Re-arming restarts the schedule from now.
    g_now = 9000;
    EXPECT_EQ(WaitFrame(16), 1);
    g_now = 9010;
    EXPECT_EQ(WaitFrame(static_cast<DWORD>(-1)), 1);
    EXPECT_EQ(g_now, 9016u);
}

TEST(WaitFrameRealClockTest, WaitsAtLeastOnePeriod)
{
    SetWaitFrameClock(nullptr, nullptr);
    DWORD start = timeGetTime();
    WaitFrame(20);
    // Under heavy load the call may already be late (0); on time it ends the
    // slot, by the same timer the game reads.
    for (int slot = 1; slot <= 2; ++slot) {
        if (WaitFrame(static_cast<DWORD>(-1)) == 1) {
            EXPECT_GE(timeGetTime() - start, 20u * slot);
        }
    }
}

}  // namespace

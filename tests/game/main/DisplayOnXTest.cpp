// The game's start on an X server that drops its first connection as it
// opens (Xvfb does so now and then while other clients come and go): the game
// asks the display again and comes up to its window, instead of ending with
// SDL's "x11 not available".
#include "tests/support/Files.h"
#include "tests/support/GameOnX.h"
#include "tests/support/GameRun.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace mzgame;
using namespace mztest;

TEST_F(GameOnX, AConnectionTheDisplayDropsIsAskedAgain)
{
    LayOut(ScreenOnlyRules());
    // Each connection tries the abstract socket, then the file: two refusals
    // make one failed connection.
    ASSERT_NO_FATAL_FAILURE(Start({"/W", "/T"}, {std::string("LD_PRELOAD=") + MZ_DROPX_PRELOAD, "MZ_DROP_X_CONNECTS=2",
                                                 "MZ_DROP_X_MARK=dropped.txt"}));
    std::string window;
    EXPECT_TRUE(WaitUntil([&] { return !Running() || !(window = VisibleWindow("Orbisel")).empty(); }) && !window.empty())
        << "no game window: " << Ending();
    EXPECT_EQ(ReadText("dropped.txt"), "dropped\ndropped\n") << "no connection was refused: the test proves nothing";
    EXPECT_TRUE(Running()) << Ending();
}

}  // namespace

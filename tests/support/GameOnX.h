// The game program on an X server of the test's own (Xvfb), as a person runs
// it: windowed, real key events through xdotool, in a process group of its
// own so that whatever it starts is seen and ended with it. One way of
// ending it: its group is sent SIGTERM, waited for, then sent SIGKILL.
#pragma once
#include "tests/support/XDisplay.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstddef>

#include <string>
#include <vector>

namespace mztest {

class GameOnX : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { End(); }

    // The game of the build's run folder in the current folder (laid out
    // before) with these arguments and extra environment ("NAME=value"); the
    // logs of an earlier run, and the hold preload's mark file, removed first.
    void Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
    // False once the game has ended (reaped here; how in Ending()).
    bool Running();
    // Waits for the end: the exit status, 128 + the signal that killed it, or
    // -1 when it still runs after the patience.
    int Ended();
    // How it ended, its standard error and its error log: for a failure's message.
    std::string Ending();
    // Whether every process of the game's group is gone (within the patience).
    bool GroupGone();
    // Ends the game and its group: SIGTERM, the patience, then SIGKILL.
    void End();

    PrivateDisplay display;
    pid_t game = -1;

private:
    bool m_ended = false;
    int m_status = 0;  // as waitpid gives it, once ended
};

// The frames the game has run since it logged `after` in debug.log: the
// input lines "/T" writes, one a frame.
size_t FramesAfter(const std::string& after);

// A preload for the game that holds its first SDL_DestroyWindow for ever (a
// teardown, or the close of a box, slower than any grace); the call writes a
// line to the file named by MZ_HOLD_MARK when it is held.
inline const char* const kHoldPreload = MZ_HOLD_PRELOAD;

}  // namespace mztest

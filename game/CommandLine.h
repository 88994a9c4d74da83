// The game's command-line switches. Each switch is a plain substring search in
// the whole command line, so it counts anywhere, also inside a path.
#pragma once

struct GameSwitches {
    int fullScreen = -1;     // -1 as configured, 0 windowed, 1 full screen
    bool refreshAny = false; // "/NV": full-screen mode search accepts any refresh rate
    bool verbose = false;    // "/T": both logs at level 3
    bool version = false;    // "/V": show the version and end
    bool debugDraw = false;  // "/A": every component draws its debug information
};

// Applied in table order, so a later row overrides an earlier one ("/W" beats "/F").
GameSwitches ReadGameSwitches(const char* cmdLine);

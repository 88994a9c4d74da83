// How the game program ends: its exit statuses and the boxes that tell the
// player why it ends early. Shared by the program entry and the harness that
// runs its frame loop in tests.
#pragma once
#include "platform/win/Window.h"

class CGGame;

// Exit status is 8 bits here, so every code stays below 256.
enum ExitCode {
    EXIT_NORMAL = 0,
    EXIT_SETTINGS = 1,     // a log, "Tarvo.cfg" or a settings file could not be set up
    EXIT_SCREEN_MODE = 159,
    EXIT_WINDOW = 235,
    EXIT_GAME_INIT = 25,   // 281 truncated to 8 bits; also a scene that cannot be built later
    EXIT_FRAME_FAILED = 2, // a frame or the graphics driver failed during play
};

void ErrorBox(HWND hwnd, const char* text);

// A start that fails tells its user which file stopped it: the box's text,
// then the place of the last script fault, or `file` when the fault was not
// in a script the readers named (a file that cannot be opened), then the
// bound that refused the file, when one did. A long name is shown by its
// first and last characters.
void StartFailedBox(const char* text, const char* file = nullptr, HWND hwnd = nullptr);

// The exit status after a frame of the loop returned 0. The end flag is the
// game's own end (quit): a normal end. No scene left is a scene that could
// not be built: it stops the game with the start's status and a box (over the
// window) that says the stage could not be prepared, with the place as a
// failing start names it. Anything else failed in the frame itself.
int FailedFrameExit(CGGame& game, HWND window);

// The application object the program runs until the game's own one exists:
// the graphics layer on the window, the "Player1" input assignment and one
// empty scene, so start-up, the paced frame, presenting and the lost-device
// path run for real.
#pragma once
#include "scene/core/Game.h"

class CGEmptyGame : public CGGame {
public:
    int Initialize(HWND window) override;
    CGStage* PrepareNextStage(int32_t code) override;
    int UpdateInput() override;
    // The game never ends on Escape; closing the window ends it.
    int IsEscapePressed() override { return 0; }
};

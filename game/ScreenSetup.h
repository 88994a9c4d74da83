// The screen mode from the settings, before the command line overrides it.
#pragma once

class CGScreenMode;

// Sizes the game-rule settings give (built-in defaults until a settings file is read).
struct ScreenRules {
    int screenWidth = 800;
    int screenHeight = 600;
    int surfaceWidth = 800;
    int surfaceHeight = 480;
    int viewWidth = 800;
    int viewHeight = 480;
};

// Full-screen flag, refresh 60, both size pairs and the destination rectangle
// centred in the screen (its top raised to 0, its left not clamped).
void ApplyScreenRules(CGScreenMode& mode, int fullScreen, const ScreenRules& rules);

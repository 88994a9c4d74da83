#include "media/input/DIControl.h"

// The one input controller of the game: keyboard, joystick and replays.
// Room for an hour of records before the first growth.
DICONTROL g_DIControl(216000);

// Process-wide objects of the editor program that the engine reads.
#include "media/input/DIControl.h"

// The dummy ship of the preview reads its directions here (record step 20480).
DICONTROL g_DIControl(20480);

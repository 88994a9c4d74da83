// The program's icon (icon 128): a PNG picture built into the program, one
// of those the build paints (mz_program_icon, platform/ui/CMakeLists.txt).
#pragma once
#include <cstddef>

extern const unsigned char g_programIcon[];
extern const size_t g_programIconSize;

// Millisecond timer and sleep.
#pragma once
#include "platform/win/WinTypes.h"

// Monotonic milliseconds truncated to 32 bits; wraps like the Windows timer.
DWORD timeGetTime();
void Sleep(DWORD milliseconds);

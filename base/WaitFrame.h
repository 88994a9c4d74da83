// Fixed-period frame pacer on the millisecond timer.
#pragma once
#include "platform/win/WinTypes.h"

// Any period except all bits set ((DWORD)-1) arms the pacer and returns 1.
// (DWORD)-1 waits for the next slot: 0 when the frame was late (no wait), else 1
// (also 1, at once, while the pacer is not armed).
int WaitFrame(DWORD period);

// Replaces the timer and the wait for tests; null restores the real ones. The
// wait returns once the timer reads `deadline` (a timer value, wrapping).
void SetWaitFrameClock(DWORD (*timer)(), void (*waitUntil)(DWORD deadline));

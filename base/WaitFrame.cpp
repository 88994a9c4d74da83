#include "base/WaitFrame.h"

#include "platform/win/Time.h"

namespace {
constexpr DWORD kUnarmed = 0xFFFFFFFFu;
DWORD g_base = 0;
DWORD g_period = kUnarmed;
DWORD (*g_timer)() = timeGetTime;
void (*g_sleep)(DWORD) = Sleep;
}

void SetWaitFrameClock(DWORD (*timer)(), void (*sleeper)(DWORD))
{
    g_timer = timer ? timer : timeGetTime;
    g_sleep = sleeper ? sleeper : Sleep;
}

int WaitFrame(DWORD period)
{
    if (period != kUnarmed) {
        g_base = g_timer();
        g_period = period;
        return 1;
    }
    if (g_period == kUnarmed) return 1;

    // Unsigned 32-bit differences stay right across the timer's wrap.
    DWORD now = g_timer();
    DWORD elapsed = now - g_base;
    if (elapsed > g_period) {
        g_base += g_period;
        return 0;
    }
    DWORD remaining = g_base + g_period - now;
    if (remaining > 4) g_sleep(remaining - 3);
    while (static_cast<DWORD>(g_timer() - g_base) < g_period) {
    }
    g_base += g_period;
    return 1;
}

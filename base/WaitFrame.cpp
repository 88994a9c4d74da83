#include "base/WaitFrame.h"

#include "platform/win/Time.h"

#include <cerrno>
#include <cstdint>
#include <ctime>

namespace {
constexpr DWORD kUnarmed = 0xFFFFFFFFu;
// The part of a wait spent on the clock: enough for a late wake-up, little CPU.
constexpr uint64_t kSpinNs = 200'000;

uint64_t MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(ts.tv_nsec);
}

// timeGetTime is the monotonic clock in whole milliseconds, so it reads
// `deadline` from the instant deadline x 1 ms on that clock: sleep to just
// before it, then spin the rest.
void WaitForTimer(DWORD deadline)
{
    const uint64_t now = MonotonicNs();
    const uint64_t nowMs = now / 1'000'000u;
    const DWORD ahead = deadline - static_cast<DWORD>(nowMs);
    if (ahead == 0 || ahead > 0x7FFFFFFFu) return;  // reached or passed
    const uint64_t target = (nowMs + ahead) * 1'000'000u;
    if (target - now > kSpinNs) {
        const uint64_t wake = target - kSpinNs;
        timespec ts{static_cast<time_t>(wake / 1'000'000'000u), static_cast<long>(wake % 1'000'000'000u)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }
    while (MonotonicNs() < target) {
    }
}

DWORD g_base = 0;
DWORD g_period = kUnarmed;
DWORD (*g_timer)() = timeGetTime;
void (*g_waitUntil)(DWORD) = WaitForTimer;
}  // namespace

void SetWaitFrameClock(DWORD (*timer)(), void (*waitUntil)(DWORD))
{
    g_timer = timer ? timer : timeGetTime;
    g_waitUntil = waitUntil ? waitUntil : WaitForTimer;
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
    if (elapsed < g_period) g_waitUntil(g_base + g_period);
    g_base += g_period;
    return 1;
}

/*
 * Monotonic milliseconds cut to 32 bits, and a millisecond sleep.
 */
#include "platform/win/Time.h"

#include <cerrno>
#include <ctime>

DWORD timeGetTime()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<DWORD>(ms);
}

void Sleep(DWORD milliseconds)
{
    timespec req{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // An interrupted nanosleep leaves the remainder in req, so looping resumes only that.
    while (nanosleep(&req, &req) != 0 && errno == EINTR) {
    }
}

// Waiting for what another thread or process does. Test machines are often
// busy: a test waits for the event itself and gives up only after a bound that
// a working program never comes near, never after a guess at how long the
// work takes. (<chrono> does not build under the execution character set.)
#pragma once
#include <time.h>

#include <functional>

namespace mztest {

// How long a test waits for an event before it calls it missing.
constexpr long kPatienceMs = 60000;

inline long MonotonicMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long>(t.tv_sec) * 1000L + t.tv_nsec / 1000000L;
}

// Runs `step` (or sleeps a millisecond) until `done` holds; false when it
// still does not after patienceMs.
inline bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& step = {},
                      long patienceMs = kPatienceMs)
{
    const long end = MonotonicMs() + patienceMs;
    while (!done()) {
        if (MonotonicMs() > end) return false;
        if (step) {
            step();
        } else {
            timespec t{0, 1000000};
            nanosleep(&t, nullptr);
        }
    }
    return true;
}

}  // namespace mztest

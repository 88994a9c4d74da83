#include "platform/Random.h"

namespace {
// Seeded with 1 before any call, as the C library's generator is.
uint32_t g_state = 1;
}

void MzSrand(uint32_t seed)
{
    g_state = seed;
}

int MzRand()
{
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

// The one process-wide random generator. Replays depend on its exact sequence:
// the classic 15-bit linear congruential generator, values 0 to 32767.
#pragma once
#include <cstdint>

constexpr int MZ_RAND_MAX = 32767;

void MzSrand(uint32_t seed);
int MzRand();

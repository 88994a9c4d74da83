// What the drivers share: logs that go nowhere (every input writes errors),
// script seeds written as text, and little-endian writers for binary seeds.
#pragma once
#include "fuzz/Fuzz.h"

#include <cstdint>
#include <string>

namespace fuzzkit {

// Routes the error and message logs to /dev/null, so the formatting still runs
// for every message but nothing piles up on disk.
void QuietLogs();

inline FuzzBytes Text(const std::string& s)
{
    return FuzzBytes(s.begin(), s.end());
}

inline void Put(FuzzBytes& b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void Put(std::string& s, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

} // namespace fuzzkit

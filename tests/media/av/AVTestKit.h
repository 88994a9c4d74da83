// Shared by the sound, movie and AV-script tests: WAV files built chunk by
// chunk and the audio driver choice. Logs and files come from tests/support.
#pragma once
#include "tests/support/Logs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mztest {

inline std::string U32(uint32_t v)
{
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}

inline std::string U16(uint16_t v)
{
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
}

inline std::string Chunk(const std::string& id, const std::string& body)
{
    std::string c = id + U32(static_cast<uint32_t>(body.size())) + body;
    if (body.size() & 1) c += '\0';
    return c;
}

// A "fmt " body: tag, channels, rate, bits; 18 bytes with the extra-size
// field, or 16 without.
inline std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, bool withExtra = true)
{
    uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    std::string b = U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
    if (withExtra) b += U16(0);
    return b;
}

inline std::string Riff(const std::string& chunks, const char* form = "WAVE")
{
    return "RIFF" + U32(static_cast<uint32_t>(4 + chunks.size())) + form + chunks;
}

// 16-bit mono samples of one constant value.
inline std::string Pcm16(int value, int frames)
{
    std::string s;
    for (int i = 0; i < frames; ++i) s += U16(static_cast<uint16_t>(value));
    return s;
}

// A plain 16-bit mono 44100 Hz WAV of a constant value.
inline std::string ConstantWav(int value, int frames)
{
    return Riff(Chunk("fmt ", Fmt(1, 1, 44100, 16)) + Chunk("data", Pcm16(value, frames)));
}

inline void UseAudioDriver(const char* driver)
{
    setenv("SDL_AUDIODRIVER", driver, 1);
}

}  // namespace mztest

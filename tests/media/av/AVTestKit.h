// Shared by the sound, movie and AV-script tests: both logs captured into the
// test's folder, WAV files built chunk by chunk, and the audio driver choice.
#pragma once
#include "base/LogFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace avtest {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Installs a message log and an error log (level 1) for its lifetime.
class LogCapture {
public:
    explicit LogCapture(const std::string& tag) : msgPath(tag + ".debug.log"), errPath(tag + ".error.log")
    {
        fs::remove(msgPath);
        fs::remove(errPath);
        messages.SetFilename(msgPath.c_str());
        messages.SetLevel(1);
        errors.SetFilename(errPath.c_str());
        errors.SetLevel(1);
        SetMessageLog(&messages);
        SetErrorLog(&errors);
    }
    ~LogCapture()
    {
        SetMessageLog(nullptr);
        SetErrorLog(nullptr);
    }
    std::string Messages() const { return ReadText(msgPath); }
    std::string Errors() const { return ReadText(errPath); }
    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
        return n;
    }

private:
    fs::path msgPath, errPath;
    CLogFile messages, errors;
};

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

} // namespace avtest

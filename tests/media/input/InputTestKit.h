// Shared pieces of the input tests: a virtual joystick, the error log read
// back, assignments written as lists, whole files as bytes.
#pragma once
#include "base/LogFile.h"
#include "media/input/DIControl.h"
#include "platform/win/Keyboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace inputkit {

namespace fs = std::filesystem;

// SDL's virtual joystick after any real one: the real joystick path runs without hardware.
class VirtualPad {
public:
    explicit VirtualPad(int buttons = 32)
    {
        // A negative return means the attach failed; the handle then stays null, which Ok()
        // reports, and Remove() skips both of its steps.
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, buttons, 0);
        if (index >= 0) handle = SDL_JoystickOpen(index);
    }
    ~VirtualPad() { Remove(); }
    bool Ok() const { return handle != nullptr; }
    // After Remove() the index is -1, so this cast gives the largest UINT.
    UINT Id() const { return static_cast<UINT>(index); }
    void Axes(Sint16 x, Sint16 y)
    {
        // Axes 0 and 1 are the two attached in the constructor; these calls assume Ok() holds.
        SDL_JoystickSetVirtualAxis(handle, 0, x);
        SDL_JoystickSetVirtualAxis(handle, 1, y);
    }
    void Button(int b, bool down) { SDL_JoystickSetVirtualButton(handle, b, down ? SDL_PRESSED : SDL_RELEASED); }
    void Remove()
    {
        // Both fields are reset after closing and detaching, so a second call, such as the
        // destructor's after an explicit Remove(), does nothing.
        if (handle) SDL_JoystickClose(handle);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        handle = nullptr;
        index = -1;
    }

private:
    int index = -1;
    SDL_Joystick* handle = nullptr;
};

// An id no device answers to.
inline UINT NoJoystick()
{
    // Device indexes run from 0 to the count minus one, so the count itself is one past the last.
    return static_cast<UINT>(SDL_NumJoysticks());
}

class ErrorCapture {
public:
    ErrorCapture() : path(fs::current_path() / "error.log")
    {
        // The old file goes first, so Text() returns only what was logged while this capture was
        // installed.
        fs::remove(path);
        log.SetFilename(path.c_str());
        log.SetLevel(1);
        SetErrorLog(&log);
    }
    ~ErrorCapture() { SetErrorLog(nullptr); }
    std::string Text()
    {
        std::ifstream in(path, std::ios::binary);
        // A missing file reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    fs::path path;
    CLogFile log;
};

inline _DISemantics Assign(std::initializer_list<std::pair<int32_t, uint8_t>> triggers)
{
    // Pairs fill Trriger slots from 0 in list order; later slots keep what EmptyDISemantics() put
    // there.
    _DISemantics s = EmptyDISemantics();
    int i = 0;
    for (const auto& [button, key] : triggers) s.Trriger[i++] = _DITrrigerInfo{button, key};
    return s;
}

inline std::vector<uint8_t> ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes)
{
    // trunc drops any earlier contents, so the file holds exactly these bytes.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace inputkit

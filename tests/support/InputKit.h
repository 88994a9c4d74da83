// The input kit for tests: SDL's virtual joystick standing in for a pad, an id
// no device answers to, and button assignments written as lists.
#pragma once
#include "media/input/DIControl.h"
#include "platform/win/Keyboard.h"

#include <SDL.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace mztest {

// SDL's virtual joystick after any real one: the real joystick path runs without hardware.
class VirtualPad {
public:
    explicit VirtualPad(int buttons = 32)
    {
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, buttons, 0);
        if (index >= 0) handle = SDL_JoystickOpen(index);
    }
    ~VirtualPad() { Remove(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    bool Ok() const { return handle != nullptr; }
    UINT Id() const { return static_cast<UINT>(index); }
    void Axes(Sint16 x, Sint16 y)
    {
        SDL_JoystickSetVirtualAxis(handle, 0, x);
        SDL_JoystickSetVirtualAxis(handle, 1, y);
    }
    void Button(int b, bool down) { SDL_JoystickSetVirtualButton(handle, b, down ? SDL_PRESSED : SDL_RELEASED); }
    void Remove()
    {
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
    return static_cast<UINT>(SDL_NumJoysticks());
}

// An assignment of (button, key) triggers in order, the rest empty.
inline _DISemantics Assign(std::initializer_list<std::pair<int32_t, uint8_t>> triggers)
{
    _DISemantics s = EmptyDISemantics();
    int i = 0;
    for (const auto& [button, key] : triggers) s.Trriger[i++] = _DITrrigerInfo{button, key};
    return s;
}

}  // namespace mztest

/*
 * Emulates the multimedia joystick calls on SDL2. After checking its arguments, each call goes
 * through deviceFor, which starts SDL's joystick subsystem if needed, refreshes joystick state,
 * and reuses or opens the device for the id. The instance id kept in g_open marks the open device;
 * one found detached is closed, and the SDL index is opened again.
 */
#include "platform/input/Joystick.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Callers check ids against this bound before deviceFor indexes g_open.
constexpr UINT kMaxIds = 16;
constexpr int kMaxButtons = 32;
constexpr int kMaxAxes = 6;

// Kept by instance id, not by handle: SDL may have been shut down and started
// again since, and a stale handle must never be touched.
std::array<SDL_JoystickID, kMaxIds> g_open = [] {
    std::array<SDL_JoystickID, kMaxIds> ids;
    ids.fill(-1);
    return ids;
}();

bool ensureJoystickSubsystem()
{
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) return true;
    // The Windows functions read the device whether or not the window has focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    // The position is read on demand; queued joystick events would only pile up.
    SDL_JoystickEventState(SDL_IGNORE);
    return true;
}

SDL_Joystick* deviceFor(UINT id)
{
    if (!ensureJoystickSubsystem()) return nullptr;
    // Joystick events are ignored, so this update is what refreshes attachment, axes and buttons
    // before they are read.
    SDL_JoystickUpdate();
    SDL_Joystick* joy = g_open[id] >= 0 ? SDL_JoystickFromInstanceID(g_open[id]) : nullptr;
    if (joy && !SDL_JoystickGetAttached(joy)) {
        SDL_JoystickClose(joy);
        joy = nullptr;
    }
    // The id is an SDL device index, so after a removal the same id may open whichever device now
    // holds that index.
    if (!joy && static_cast<int>(id) < SDL_NumJoysticks()) joy = SDL_JoystickOpen(static_cast<int>(id));
    // -1 marks an empty slot, including after a failed open.
    g_open[id] = joy ? SDL_JoystickInstanceID(joy) : -1;
    return joy;
}

DWORD axisValue(SDL_Joystick* joy, int axis)
{
    // A missing axis reports 32767, near the centre.
    if (axis >= SDL_JoystickNumAxes(joy)) return 32767;
    // SDL's -32768 becomes 0, 0 becomes 32768, and 32767 becomes 65535.
    return static_cast<DWORD>(SDL_JoystickGetAxis(joy, axis) + 32768);
}

} // namespace

MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info)
{
    if (!info || info->dwSize != sizeof(JOYINFOEX) || id >= kMaxIds) return JOYERR_PARMS;
    SDL_Joystick* joy = deviceFor(id);
    if (!joy) return JOYERR_UNPLUGGED;
    const DWORD flags = info->dwFlags;
    if (flags & JOY_RETURNX) info->dwXpos = axisValue(joy, 0);
    if (flags & JOY_RETURNY) info->dwYpos = axisValue(joy, 1);
    if (flags & JOY_RETURNBUTTONS) {
        // Button 3 pressed sets bit 3 (value 8). Buttons past 32 would not fit the DWORD mask.
        const int count = std::min(SDL_JoystickNumButtons(joy), kMaxButtons);
        DWORD bits = 0;
        DWORD pressed = 0;
        for (int b = 0; b < count; ++b) {
            if (SDL_JoystickGetButton(joy, b)) {
                bits |= DWORD{1} << b;
                ++pressed;
            }
        }
        info->dwButtons = bits;
        info->dwButtonNumber = pressed;
    }
    return JOYERR_NOERROR;
}

MMRESULT joyGetDevCapsA(UINT id, JOYCAPSA* caps, UINT size)
{
    if (!caps || size != sizeof(JOYCAPSA) || id >= kMaxIds) return JOYERR_PARMS;
    SDL_Joystick* joy = deviceFor(id);
    if (!joy) return JOYERR_UNPLUGGED;
    // Zeroing leaves the min fields at 0, and the copy below stops one byte short, so the name
    // stays terminated.
    std::memset(caps, 0, sizeof(*caps));
    caps->wMid = SDL_JoystickGetVendor(joy);
    caps->wPid = SDL_JoystickGetProduct(joy);
    if (const char* name = SDL_JoystickName(joy)) {
        std::strncpy(caps->szPname, name, MAXPNAMELEN - 1);
    }
    caps->wXmax = caps->wYmax = caps->wZmax = 65535;
    caps->wRmax = caps->wUmax = caps->wVmax = 65535;
    // Clamping keeps a negative error count from SDL at 0.
    caps->wNumButtons = static_cast<UINT>(std::clamp(SDL_JoystickNumButtons(joy), 0, kMaxButtons));
    caps->wMaxButtons = kMaxButtons;
    caps->wNumAxes = static_cast<UINT>(std::clamp(SDL_JoystickNumAxes(joy), 0, kMaxAxes));
    caps->wMaxAxes = kMaxAxes;
    return JOYERR_NOERROR;
}

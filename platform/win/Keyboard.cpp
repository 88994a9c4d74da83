/*
 * Maps Windows virtual-key codes to SDL scancodes and answers key-state queries from SDL's
 * keyboard and mouse state, with two per-key arrays alongside. g_forced holds keys set down by
 * SetForcedKeyState or NoteHeardKey; these read as down whatever SDL reports. g_pressedSince holds
 * a flag set by NoteKeyDown or NoteHeardKey and cleared by the next GetAsyncKeyState for that key.
 * The reverse mapping scans codes 1 to 255 and returns the first code that answers the scancode,
 * so both shift keys give VK_SHIFT (0x10) rather than VK_LSHIFT or VK_RSHIFT.
 */
#include "platform/win/Keyboard.h"

#include <SDL.h>
#include <array>
#include <atomic>

namespace {

// One slot per virtual-key code, indexed directly; each slot is an atomic, so another thread may
// read or write it without a data race.
std::array<std::atomic<bool>, 256> g_forced{};
std::array<std::atomic<bool>, 256> g_pressedSince{};

// The key labelled with the letter, wherever the layout puts it; the keymap
// exists only once SDL's video part runs.
int letterScancode(int vk)
{
    // With video running, the layout's keymap gives the physical key that types the letter. On a
    // layout that moves letters, that key answers the code rather than the key in the US position.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Scancode sc = SDL_GetScancodeFromKey(SDLK_a + (vk - 'A'));
        if (sc != SDL_SCANCODE_UNKNOWN) return sc;
    }
    // Without a keymap, SDL's contiguous letter scancodes are used: 'C' gives SDL_SCANCODE_A + 2,
    // the C position.
    return SDL_SCANCODE_A + (vk - 'A');
}

int primaryScancode(int vk)
{
    if (vk >= 'A' && vk <= 'Z') return letterScancode(vk);
    // SDL orders the digit row 1 to 9 and then 0, so '0' is handled on its own; the keypad's KP_0
    // likewise comes after KP_9.
    if (vk >= '1' && vk <= '9') return SDL_SCANCODE_1 + (vk - '1');
    if (vk == '0') return SDL_SCANCODE_0;
    if (vk >= VK_F1 && vk <= VK_F12) return SDL_SCANCODE_F1 + (vk - VK_F1);
    if (vk >= VK_F13 && vk <= VK_F24) return SDL_SCANCODE_F13 + (vk - VK_F13);
    if (vk >= VK_NUMPAD1 && vk <= VK_NUMPAD9) return SDL_SCANCODE_KP_1 + (vk - VK_NUMPAD1);
    switch (vk) {
    case VK_NUMPAD0: return SDL_SCANCODE_KP_0;
    case VK_CANCEL: return SDL_SCANCODE_CANCEL;
    case VK_BACK: return SDL_SCANCODE_BACKSPACE;
    case VK_TAB: return SDL_SCANCODE_TAB;
    case VK_CLEAR: return SDL_SCANCODE_CLEAR;
    case VK_RETURN: return SDL_SCANCODE_RETURN;
    // A code meaning either side maps here to the left key; secondScancode supplies the right key.
    case VK_SHIFT:
    case VK_LSHIFT: return SDL_SCANCODE_LSHIFT;
    case VK_RSHIFT: return SDL_SCANCODE_RSHIFT;
    case VK_CONTROL:
    case VK_LCONTROL: return SDL_SCANCODE_LCTRL;
    case VK_RCONTROL: return SDL_SCANCODE_RCTRL;
    case VK_MENU:
    case VK_LMENU: return SDL_SCANCODE_LALT;
    case VK_RMENU: return SDL_SCANCODE_RALT;
    case VK_PAUSE: return SDL_SCANCODE_PAUSE;
    case VK_CAPITAL: return SDL_SCANCODE_CAPSLOCK;
    case VK_KANA: return SDL_SCANCODE_INTERNATIONAL2;
    case VK_KANJI: return SDL_SCANCODE_LANG5;
    case VK_ESCAPE: return SDL_SCANCODE_ESCAPE;
    case VK_CONVERT: return SDL_SCANCODE_INTERNATIONAL4;
    case VK_NONCONVERT: return SDL_SCANCODE_INTERNATIONAL5;
    case VK_SPACE: return SDL_SCANCODE_SPACE;
    case VK_PRIOR: return SDL_SCANCODE_PAGEUP;
    case VK_NEXT: return SDL_SCANCODE_PAGEDOWN;
    case VK_END: return SDL_SCANCODE_END;
    case VK_HOME: return SDL_SCANCODE_HOME;
    case VK_LEFT: return SDL_SCANCODE_LEFT;
    case VK_UP: return SDL_SCANCODE_UP;
    case VK_RIGHT: return SDL_SCANCODE_RIGHT;
    case VK_DOWN: return SDL_SCANCODE_DOWN;
    case VK_SELECT: return SDL_SCANCODE_SELECT;
    case VK_EXECUTE: return SDL_SCANCODE_EXECUTE;
    case VK_SNAPSHOT: return SDL_SCANCODE_PRINTSCREEN;
    case VK_INSERT: return SDL_SCANCODE_INSERT;
    case VK_DELETE: return SDL_SCANCODE_DELETE;
    case VK_HELP: return SDL_SCANCODE_HELP;
    case VK_LWIN: return SDL_SCANCODE_LGUI;
    case VK_RWIN: return SDL_SCANCODE_RGUI;
    case VK_APPS: return SDL_SCANCODE_APPLICATION;
    case VK_MULTIPLY: return SDL_SCANCODE_KP_MULTIPLY;
    case VK_ADD: return SDL_SCANCODE_KP_PLUS;
    case VK_SEPARATOR: return SDL_SCANCODE_SEPARATOR;
    case VK_SUBTRACT: return SDL_SCANCODE_KP_MINUS;
    case VK_DECIMAL: return SDL_SCANCODE_KP_PERIOD;
    case VK_DIVIDE: return SDL_SCANCODE_KP_DIVIDE;
    case VK_NUMLOCK: return SDL_SCANCODE_NUMLOCKCLEAR;
    case VK_SCROLL: return SDL_SCANCODE_SCROLLLOCK;
    case VK_OEM_1: return SDL_SCANCODE_SEMICOLON;
    case VK_OEM_PLUS: return SDL_SCANCODE_EQUALS;
    case VK_OEM_COMMA: return SDL_SCANCODE_COMMA;
    case VK_OEM_MINUS: return SDL_SCANCODE_MINUS;
    case VK_OEM_PERIOD: return SDL_SCANCODE_PERIOD;
    case VK_OEM_2: return SDL_SCANCODE_SLASH;
    case VK_OEM_3: return SDL_SCANCODE_GRAVE;
    case VK_OEM_4: return SDL_SCANCODE_LEFTBRACKET;
    case VK_OEM_5: return SDL_SCANCODE_BACKSLASH;
    case VK_OEM_6: return SDL_SCANCODE_RIGHTBRACKET;
    case VK_OEM_7: return SDL_SCANCODE_APOSTROPHE;
    case VK_CRSEL: return SDL_SCANCODE_CRSEL;
    case VK_EXSEL: return SDL_SCANCODE_EXSEL;
    default: return SDL_SCANCODE_UNKNOWN;
    }
}

// The second key that answers a virtual key meaning either side.
int secondScancode(int vk)
{
    switch (vk) {
    case VK_SHIFT: return SDL_SCANCODE_RSHIFT;
    case VK_CONTROL: return SDL_SCANCODE_RCTRL;
    case VK_MENU: return SDL_SCANCODE_RALT;
    case VK_RETURN: return SDL_SCANCODE_KP_ENTER;
    default: return SDL_SCANCODE_UNKNOWN;
    }
}

bool answers(int vk, int scancode)
{
    // The check for SDL_SCANCODE_UNKNOWN stops every unmapped code, whose primary scancode is 0,
    // from matching a scancode of 0.
    return scancode != SDL_SCANCODE_UNKNOWN &&
           (primaryScancode(vk) == scancode || secondScancode(vk) == scancode);
}

bool mouseButtonDown(int vk)
{
    // No mouse state exists before SDL's video part starts, so a button then reads as up.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    switch (vk) {
    case VK_LBUTTON: return buttons & SDL_BUTTON(SDL_BUTTON_LEFT);
    case VK_RBUTTON: return buttons & SDL_BUTTON(SDL_BUTTON_RIGHT);
    case VK_MBUTTON: return buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE);
    default: return false;
    }
}

} // namespace

int VirtualKeyToScancode(int vk)
{
    // Codes outside 1 to 255 have no slot in the tables and map to nothing.
    if (vk <= 0 || vk >= 256) return SDL_SCANCODE_UNKNOWN;
    return primaryScancode(vk);
}

int ScancodeToVirtualKey(int scancode)
{
    if (scancode == SDL_SCANCODE_UNKNOWN) return 0;
    // The first code wins. Both SDL_SCANCODE_KP_ENTER and SDL_SCANCODE_RETURN give VK_RETURN,
    // through its second and primary scancode.
    for (int vk = 1; vk < 256; ++vk) {
        if (answers(vk, scancode)) return vk;
    }
    return 0;
}

void NoteKeyDown(int scancode)
{
    if (scancode == SDL_SCANCODE_UNKNOWN) return;
    // Every code that answers is marked. A left shift press marks both VK_SHIFT and VK_LSHIFT.
    for (int vk = 1; vk < 256; ++vk) {
        if (answers(vk, scancode)) g_pressedSince[vk].store(true);
    }
}

SHORT GetAsyncKeyState(int vk)
{
    if (vk <= 0 || vk >= 256) return 0;
    // exchange reads and clears the flag in one step, so bit 0 reports each press to one query
    // only.
    const bool since = g_pressedSince[vk].exchange(false);
    bool down = g_forced[vk].load();
    // Mouse buttons come from SDL's mouse state and all other codes from its keyboard array. The
    // bounds check in the lambda also skips scancode 0, the unknown key.
    if (!down && (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON)) {
        down = mouseButtonDown(vk);
    } else if (!down && SDL_WasInit(SDL_INIT_VIDEO)) {
        int numKeys = 0;
        const Uint8* state = SDL_GetKeyboardState(&numKeys);
        auto pressed = [&](int sc) { return sc > 0 && sc < numKeys && state[sc]; };
        down = pressed(primaryScancode(vk)) || pressed(secondScancode(vk));
    }
    // Bit 0x8000 means down now; bit 0x0001 means pressed since this key's last query.
    return static_cast<SHORT>((down ? 0x8000 : 0) | (since ? 0x0001 : 0));
}

void SetForcedKeyState(int vk, bool down)
{
    if (vk > 0 && vk < 256) g_forced[vk].store(down);
}

// A heard press both forces the key down and marks it as pressed; a heard release only clears the
// forcing.
void NoteHeardKey(int vk, bool down)
{
    if (vk <= 0 || vk >= 256) return;
    g_forced[vk].store(down);
    if (down) g_pressedSince[vk].store(true);
}

void ClearForcedKeys()
{
    // Clears both the forced keys and the pending pressed-since flags.
    for (auto& k : g_forced) k.store(false);
    for (auto& k : g_pressedSince) k.store(false);
}

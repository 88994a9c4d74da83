#include "platform/win/Keyboard.h"

#include <SDL.h>
#include <array>
#include <atomic>

namespace {

std::array<std::atomic<bool>, 256> g_forced{};

int scancodeOf(int vk)
{
    if (vk >= 'A' && vk <= 'Z') return SDL_SCANCODE_A + (vk - 'A');
    if (vk >= '1' && vk <= '9') return SDL_SCANCODE_1 + (vk - '1');
    if (vk == '0') return SDL_SCANCODE_0;
    if (vk >= VK_F1 && vk < VK_F1 + 12) return SDL_SCANCODE_F1 + (vk - VK_F1);
    if (vk >= VK_NUMPAD0 + 1 && vk <= VK_NUMPAD0 + 9) return SDL_SCANCODE_KP_1 + (vk - VK_NUMPAD0 - 1);
    switch (vk) {
    case VK_NUMPAD0: return SDL_SCANCODE_KP_0;
    case VK_BACK: return SDL_SCANCODE_BACKSPACE;
    case VK_TAB: return SDL_SCANCODE_TAB;
    case VK_RETURN: return SDL_SCANCODE_RETURN;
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
    case VK_ESCAPE: return SDL_SCANCODE_ESCAPE;
    case VK_SPACE: return SDL_SCANCODE_SPACE;
    case VK_PRIOR: return SDL_SCANCODE_PAGEUP;
    case VK_NEXT: return SDL_SCANCODE_PAGEDOWN;
    case VK_END: return SDL_SCANCODE_END;
    case VK_HOME: return SDL_SCANCODE_HOME;
    case VK_LEFT: return SDL_SCANCODE_LEFT;
    case VK_UP: return SDL_SCANCODE_UP;
    case VK_RIGHT: return SDL_SCANCODE_RIGHT;
    case VK_DOWN: return SDL_SCANCODE_DOWN;
    case VK_INSERT: return SDL_SCANCODE_INSERT;
    case VK_DELETE: return SDL_SCANCODE_DELETE;
    case VK_MULTIPLY: return SDL_SCANCODE_KP_MULTIPLY;
    case VK_ADD: return SDL_SCANCODE_KP_PLUS;
    case VK_SUBTRACT: return SDL_SCANCODE_KP_MINUS;
    case VK_DECIMAL: return SDL_SCANCODE_KP_PERIOD;
    case VK_DIVIDE: return SDL_SCANCODE_KP_DIVIDE;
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
    default: return SDL_SCANCODE_UNKNOWN;
    }
}

} // namespace

int VirtualKeyToScancode(int vk)
{
    return scancodeOf(vk);
}

int ScancodeToVirtualKey(int scancode)
{
    if (scancode == SDL_SCANCODE_UNKNOWN) return 0;
    for (int vk = 1; vk < 256; ++vk) {
        if (scancodeOf(vk) == scancode) return vk;
    }
    return 0;
}

SHORT GetAsyncKeyState(int vk)
{
    if (vk <= 0 || vk >= 256) return 0;
    if (g_forced[vk].load()) return static_cast<SHORT>(0x8000);
    bool down = false;
    int numKeys = 0;
    const Uint8* state = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetKeyboardState(&numKeys) : nullptr;
    auto pressed = [&](int sc) { return state && sc > 0 && sc < numKeys && state[sc]; };
    switch (vk) {
    case VK_SHIFT: down = pressed(SDL_SCANCODE_LSHIFT) || pressed(SDL_SCANCODE_RSHIFT); break;
    case VK_CONTROL: down = pressed(SDL_SCANCODE_LCTRL) || pressed(SDL_SCANCODE_RCTRL); break;
    case VK_MENU: down = pressed(SDL_SCANCODE_LALT) || pressed(SDL_SCANCODE_RALT); break;
    default: down = pressed(scancodeOf(vk)); break;
    }
    return down ? static_cast<SHORT>(0x8000) : 0;
}

void SetForcedKeyState(int vk, bool down)
{
    if (vk > 0 && vk < 256) g_forced[vk].store(down);
}

void ClearForcedKeys()
{
    for (auto& k : g_forced) k.store(false);
}

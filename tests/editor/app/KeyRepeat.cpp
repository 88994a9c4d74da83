#include "tests/editor/app/KeyRepeat.h"

#include <X11/Xlib.h>

namespace windowkit {

bool SetKeyRepeat(bool on)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XKeyboardControl control{};
    control.auto_repeat_mode = on ? AutoRepeatModeOn : AutoRepeatModeOff;
    XChangeKeyboardControl(display, KBAutoRepeatMode, &control);
    // A round trip: the server has made the change before the next key comes.
    XKeyboardState state{};
    XGetKeyboardControl(display, &state);
    XCloseDisplay(display);
    return state.global_auto_repeat == control.auto_repeat_mode;
}

}  // namespace windowkit

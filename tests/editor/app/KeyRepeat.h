// The X server's own repeat of a held key, switched for a test on its own
// server: a tap that a loaded machine stretches past the repeat delay is then
// still one press. (Xlib stays out of the tests that include this.)
#pragma once

namespace windowkit {

// Switches the repeat of every key on the server of DISPLAY on or off; false
// when the server does not report the new setting.
bool SetKeyRepeat(bool on);

}  // namespace windowkit

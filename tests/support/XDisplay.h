// Keys and clicks as a person gives them: a test starts an X server of its
// own (Xvfb), so no window of another test on a shared display takes its
// keys, and xdotool sends real events through it (XTEST), with the pauses a
// person leaves between press and release.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mztest {

class PrivateDisplay {
public:
    PrivateDisplay() = default;
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Starts Xvfb (1024 x 768, 24 bits) on a display number it finds free and
    // points DISPLAY at it, for this process and the programs it starts.
    // False, with the reason in *why, when the server does not come up.
    bool Start(std::string* why);
    // The same for a process that stays connected until it ends (a toolkit):
    // the server then ends with its last client and is not stopped here.
    bool StartForThisProcess(std::string* why);
    const std::string& Name() const { return m_name; }

private:
    pid_t m_pid = -1;
    bool m_terminate = false;
    std::string m_name;
};

// The X server can drop a client that connects within a few milliseconds of
// another's close (Xvfb: about 6 in 1,000 connections made back to back, none
// 2 ms apart). A test polling with a new xdotool every millisecond would take
// down the connection of the program under test with it: each connection a
// test makes, and a box it opens in its own process, first waits until 20 ms
// have passed since this process last opened or closed one.
void PaceXConnection();
// Marks a connection of this process as closed, for the pace.
void NoteXConnectionEnded();

// xdotool with these arguments, started without waiting; -1 when it could
// not start. Its standard output goes to the file `out` when one is named.
pid_t XdoStart(const std::vector<std::string>& args, const std::string& out = "");
// Whether a started xdotool has ended, with its exit status.
bool XdoEnded(pid_t pid, int* status);
// xdotool run to its end: its exit status (-1 when it could not run), its
// standard output in *out.
int Xdo(const std::vector<std::string>& args, std::string* out = nullptr);

// Arguments of a tap: key pressed, held ms, released.
std::vector<std::string> TapArgs(const std::string& key, int ms);

// The first visible window whose name matches (a regular expression), or "".
std::string VisibleWindow(const std::string& name);
// Gives the window the keyboard's focus, as a click on it would; false when
// it still has not taken it after the patience.
bool Focus(const std::string& window);

// A window's picture as the X server holds it, and where it stands on the screen.
struct WindowPicture {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<uint32_t> argb;  // 0xFFRRGGBB, rows top first
};
// The picture of a window shown on DISPLAY (its id; 0 for the whole screen);
// false when it is not shown, or not wholly on the screen.
bool GrabWindow(unsigned long window, WindowPicture& out);

}  // namespace mztest

// What a person would see wrong in a window built from a template, asked of
// the toolkit once the window is on the display (Xvfb):
// - two controls of one window overlap where their template rectangles do not
//   (a drop-down counting as its closed field, 12 units);
// - a control sticks out of its window, or out of the group box that holds it
//   in the template;
// - a static's text, wrapped as the toolkit wraps it, is taller than its
//   rectangle, or a one-line template text is wider than it;
// - a button's, check box's or radio button's label is wider than the control;
// - a one-line control is shorter than the toolkit needs, or a drop-down
//   with entries is not as tall closed as the toolkit draws it;
// - the window is larger than the display or lies partly outside it.
// And the window as a picture: a PNG under build/screens, compared with its
// reviewed reference as the screen gallery compares its screens.
#pragma once
#include "platform/ui/Dialog.h"

#include <functional>
#include <string>
#include <vector>

#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

namespace uilayout {

// Runs the toolkit until top is on the display and laid out; false when it
// never got there (a generous bound, whatever the machine's speed).
bool WaitShown(wxWindow* top);

// Runs the toolkit until done() holds; false when it never did (the same bound).
bool WaitFor(const std::function<bool()>& done);

// The faults of the controls of a running dialog, a main window or a page,
// each a sentence naming the controls by their text or id.
std::vector<std::string> ControlFaults(CDialog& dlg);

// The faults of a top-level window against the display and a screen of
// width x height (the size the programs must work on).
std::vector<std::string> WindowFaults(wxTopLevelWindow* top, int width = 1024, int height = 768);

// The faults of a window of the editor or the installer against the sizes
// they must keep on a 1024 x 768 screen: a dialog at most 720 pixels tall
// (room for a title bar), a main window at most 1024 x 740 with its menu bar,
// and no window whose content scrolls, so that every control shows whole.
std::vector<std::string> ProgramWindowFaults(wxTopLevelWindow* top);

// The faults of a window's icons: the platform's small (16 pixels) and big
// (32 pixels) icon, each the PNG picture at path cut down to its size.
std::vector<std::string> IconFaults(wxTopLevelWindow* top, const std::string& picture);

// Saves what the window shows as build/screens/<name>.png; the path, or ""
// when it could not be saved.
std::string SaveShot(wxWindow* top, const std::string& name);

// Where the reviewed pictures of the program under test are kept; Inspect and
// InspectNative compare each picture with the one of its name there.
void SetReferenceFolder(const std::string& folder);

// The faults of the picture at path against the reviewed one named name: no
// reference, another size, or more than a small share of the pixels differing
// outside the rectangles left out (controls that show this machine's folders).
std::vector<std::string> CompareWithReference(const std::string& path, const std::string& name,
                                              const std::vector<wxRect>& leftOut = {});

// Gives top-level window top the keyboard focus and presses each key of keys
// (xdotool's names, "alt+h", "shift+F10", "a") through the X server as a
// person does: down, a pause of tens of milliseconds, up. The keys wait in
// the X server's queue for the program to read them. False when xdotool failed.
bool PressKeys(wxWindow* top, const std::vector<std::string>& keys);

// Presses keys on a shown box as PressKeys does and runs the toolkit until
// the box has gone from the display; false when it stayed (then it is closed
// with OK, so that the test goes on).
bool AnswerBox(wxTopLevelWindow* box, const std::vector<std::string>& keys);

// The innermost dialog or main window that runs (null for none).
CDialog* Innermost();

// The faults of a window the toolkit builds itself (a file chooser) against
// the display and the programs' sizes, and its picture. It lists this
// machine's folders and their times: its picture is not compared.
std::vector<std::string> InspectNative(wxTopLevelWindow* top, const std::string& name);

// The faults of a message box on the display as a person reads it: the box
// wholly on the screen and at most three quarters of it each way; the first
// line of its text, the start of `text`, shown at its top; every line of its
// text inside the box and on the screen (a long word wrapped); the lines the
// whole text, or its start with the mark (…) ending the last one, and the
// mark nowhere else; no empty line the text does not hold; an OK (or Yes)
// button, and every button, on the screen.
std::vector<std::string> BoxFaults(wxTopLevelWindow* box, const std::string& text);

// The lines of a message box's text as the display shows them, top to bottom.
std::vector<std::string> BoxLines(wxTopLevelWindow* box);

// All of it for a running dialog or main window of the programs: waits for
// it, saves its picture as name, and returns the faults of the window, its
// sizes, its controls and its picture. The controls of the ids in varying
// show what differs from machine to machine (a path): the picture is compared
// without them.
std::vector<std::string> Inspect(CDialog& dlg, const std::string& name, const std::vector<int>& varying = {});

}  // namespace uilayout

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
// And the window as a picture: a PNG under build/screens for review.
#pragma once
#include "platform/ui/Dialog.h"

#include <functional>
#include <string>
#include <vector>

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

// Saves what the window shows as build/screens/<name>.png; the path, or ""
// when it could not be saved.
std::string SaveShot(wxWindow* top, const std::string& name);

// The innermost dialog or main window that runs (null for none).
CDialog* Innermost();

// The faults of a window the toolkit builds itself (a file chooser) against
// the display, and its picture.
std::vector<std::string> InspectNative(wxTopLevelWindow* top, const std::string& name);

// All of it for a running dialog or main window: waits for it, saves its
// picture as name, and returns the faults of the window and its controls.
std::vector<std::string> Inspect(CDialog& dlg, const std::string& name);

}  // namespace uilayout

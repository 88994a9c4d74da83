// A box's text read back from the X server: a line of code page 932 text as
// the message box's face draws it, and how well a window's picture shows it.
#pragma once
#include "tests/support/XDisplay.h"

#include <string>
#include <vector>

namespace mztest {

// A line of code page 932 text as the box's face draws it: where its ink is.
struct Reference {
    int w = 0, h = 0;
    std::vector<bool> ink;
    bool japanese = false;  // the face has kana and kanji
};

Reference Render(const std::string& text);

// How well the line's ink matches the picture at the best place: the ink
// both have over the ink either has, in the line's rectangle (1 is exact).
double BestMatch(const WindowPicture& g, const Reference& r);

// Waits until the window shows every line (a match of at least 0.9); the
// best match of each in *scores.
bool ShowsLines(unsigned long window, const std::vector<std::string>& lines, WindowPicture& grab, std::vector<double>* scores);

}  // namespace mztest

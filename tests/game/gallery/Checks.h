// The gallery's checks that need no eye, on rendered frames: what a mask
// or fade covers, where single components land when drawn alone, where the
// title's bar lies against its words and how a ranking row lines up. Each
// tells the studio what it found wrong, by screen.
#pragma once
#include "tests/game/gallery/GalleryKit.h"

#include <string>
#include <vector>

class CGRanking;

namespace gallery {

// A mask or fade at its full value covers the whole picture: no pixel of the
// picture's outer ring (two pixels wide; with whole, no pixel at all) is
// brighter than `most` on any channel.
void CheckCovered(Studio& studio, const std::string& screen, const Picture& p, int most, bool whole = false);
// Every text, label, face, balloon, frame and line on show lies inside the
// picture, clear of its edges (each drawn alone).
void CheckTexts(Studio& studio, Sitting& s, const std::string& screen);
// The title's menu drawn alone with the cursor on each item in turn
// (screens: the four items' screens): each bar lies across its own word's
// row and no other, and the words lie inside the picture.
void CheckBar(Studio& studio, const std::vector<Picture>& menus, const char* const screens[4]);
// Each row of the ranking table on show: the place, the name, the score and
// the character label stand in one row, left to right without touching.
void CheckRows(Studio& studio, Sitting& s, CGRanking* ranking, const std::string& screen);

}  // namespace gallery

// What the generated pictures show. Atlas entries are painted by their name
// (the rectangles come from the resource scripts, so the scripts stay the one
// place that lays an atlas out); some files are whole pictures of their own.
#pragma once
#include <functional>
#include <string>

#include "content/tools/ArtCanvas.h"

// One entry of an atlas: a Sprite, a SpriteMatrix cell (index >= 0, name is
// the matrix name), a Plate or a Graphic. False for a name nothing paints.
bool PaintEntry(Canvas& c, const Box& cell, const std::string& kind, const std::string& name, int index);

// Entries of a stage's own files, which depend on the stage (1 to 6) and on
// whose per-character script names them ('Z', 'S', 'M', 'H'; 0 for none).
bool PaintStageEntry(Canvas& c, const Box& cell, const std::string& name, int index, int stage, char who);

// A head-and-shoulders portrait: "Sayuki", "Misaki", "Hitomi", "Otoko"
// (Zounds' pilot), "Zounds" (the machine) or "Iruka" (the dolphin).
void PaintPortrait(Canvas& c, const Box& b, const std::string& who);

struct WholePicture {
    int w = 0, h = 0;
    std::function<void(Canvas&)> paint;
};
// A file painted as a whole, by its path below Resource/Art/ ("Sky/Sky1.png").
bool FindWholePicture(const std::string& artPath, WholePicture& out);

// The graphics layer the scene framework draws through.
#pragma once
#include "media/graphics/DGControl.h"

// The process-wide layer (GetDGControl), unless another was put in its place.
CDGControl* GetSceneDGControl();
// Puts a layer in place of the process-wide one (tests hand in a recording
// layer); null goes back to the process-wide one. The caller keeps ownership.
void SetSceneDGControl(CDGControl* layer);

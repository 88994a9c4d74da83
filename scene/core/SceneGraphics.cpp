/*
 * Returns the override layer when one is set, else the process-wide layer.
 */
#include "scene/core/SceneGraphics.h"

namespace {
CDGControl* g_override = nullptr;
}

CDGControl* GetSceneDGControl()
{
    return g_override ? g_override : GetDGControl();
}

void SetSceneDGControl(CDGControl* layer)
{
    g_override = layer;
}

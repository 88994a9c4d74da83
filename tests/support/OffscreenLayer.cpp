/*
 * Sizes the global screen mode to a new window, then initialises the process's graphics layer on
 * it; Close releases both and destroys the window.
 */
#include "tests/support/OffscreenLayer.h"

#include "media/graphics/ScreenMode.h"

namespace mztest {

bool OffscreenLayer::Open(int w, int h, bool gdiText, WNDPROC proc)
{
    Close();
    window = MakeWindow(w, h, proc);
    if (!window) return false;
    CGScreenMode* s = GetScreenMode();
    s->SetWidth(w);
    s->SetHeight(h);
    s->SetSurfaceWidth(w);
    s->SetSurfaceHeight(h);
    s->SetDestRect(0, 0, w, h);
    layer = static_cast<CDGControlBody*>(GetDGControl());
    if (!layer) return false;
    return layer->Initialize(window, FALSE, w, h, 60, 0, FALSE, gdiText, FALSE, s->GetDestRect()) == 1;
}

void OffscreenLayer::Close()
{
    // Nothing happens until Open has made a window, so a second Close, or one before Open, does
    // nothing.
    if (!window) return;
    ReleaseDGControl();
    ReleaseScreenMode();
    DestroyGameWindow(window);
    window = nullptr;
    layer = nullptr;
}

}  // namespace mztest

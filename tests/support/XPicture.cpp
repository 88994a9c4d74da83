// Pictures of windows read back from the X server (Xlib; kept out of
// XDisplay.cpp, whose callers need none of Xlib's names).
#include "tests/support/XDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace mztest {

namespace {

// A channel of a pixel by its mask, as 8 bits.
uint32_t Channel8(unsigned long pixel, unsigned long mask)
{
    if (!mask) return 0;
    int shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    const unsigned long v = (pixel >> shift) & mask;
    return static_cast<uint32_t>(mask == 0xFF ? v : v * 255 / mask);
}

// Xlib's own handler ends the program on an error; a window that is not
// wholly on the screen (its picture cannot be read) is only a failed grab.
int NoteError(Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

bool GrabWindow(unsigned long window, WindowPicture& out)
{
    PaceXConnection();
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    const Window w = window ? static_cast<Window>(window) : DefaultRootWindow(d);
    XWindowAttributes a{};
    Window child = 0;
    bool ok = XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable &&
              XTranslateCoordinates(d, w, a.root, 0, 0, &out.x, &out.y, &child);
    const XErrorHandler was = XSetErrorHandler(NoteError);
    XImage* image = ok ? XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                                   AllPlanes, ZPixmap)
                       : nullptr;
    XSync(d, False);
    XSetErrorHandler(was);
    if (image) {
        out.w = a.width;
        out.h = a.height;
        out.argb.resize(static_cast<size_t>(a.width) * a.height);
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                out.argb[static_cast<size_t>(y) * a.width + x] = 0xFF000000u | Channel8(p, image->red_mask) << 16 |
                                                                  Channel8(p, image->green_mask) << 8 |
                                                                  Channel8(p, image->blue_mask);
            }
        XDestroyImage(image);
    }
    XCloseDisplay(d);
    NoteXConnectionEnded();
    return image != nullptr;
}

}  // namespace mztest

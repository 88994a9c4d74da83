// The canvas item: a wxGLCanvas (GLX) whose context the graphics device draws
// with, through a hosted window handle (platform/win). The context is made
// current before every draw, the paint included; the drawable's size is the
// client size times the content scale.
#include "platform/ui/UiInternal.h"

#include "platform/win/Window.h"

#include <wx/glcanvas.h>
#include <GL/glx.h>

using namespace ui;

namespace {

class CanvasWidget : public wxGLCanvas, public CanvasItem {
public:
    CanvasWidget(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, const CanvasCallbacks& callbacks)
        : wxGLCanvas(parent, id, nullptr, pos, size, wxFULL_REPAINT_ON_RESIZE | wxBORDER_SUNKEN),
          m_callbacks(callbacks)
    {
        // The paint callback runs only once a GL context exists, so nothing is drawn before
        // GetDeviceWindow has made one. The paint DC is still built on every paint, so the region
        // is validated even when nothing draws.
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);  // validates the region, whoever draws
            if (m_context && m_callbacks.paint) m_callbacks.paint();
        });
        // Swallowing the erase event leaves all drawing of the client area to the paint callback.
        Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
        // Held mouse buttons become MK_ flag bits; with left and right held during a move, flags
        // is MK_LBUTTON | MK_RBUTTON.
        Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
            UINT flags = 0;
            if (e.LeftIsDown()) flags |= MK_LBUTTON;
            if (e.RightIsDown()) flags |= MK_RBUTTON;
            if (e.MiddleIsDown()) flags |= MK_MBUTTON;
            if (m_callbacks.mouseMove) m_callbacks.mouseMove(flags, e.GetX(), e.GetY());
            // Skip lets other handlers still see the motion after the callback has run.
            e.Skip();
        });
    }
    // The hosted window is destroyed before the context it was created against is deleted.
    ~CanvasWidget() override
    {
        DestroyGameWindow(m_hwnd);
        delete m_context;
    }

    // The context and hosted window are created on the first call after the canvas is realized.
    // Until then it returns null.
    WinWindow* GetDeviceWindow() override
    {
        if (!m_hwnd && IsRealized()) {
            m_context = new wxGLContext(this);
            // The context must be current before glXGetCurrentContext is read, because that call
            // reports whichever context is current.
            if (m_context->IsOK() && SetCurrent(*m_context)) {
                m_glx = glXGetCurrentContext();
                m_hwnd = CreateHostedWindow(&m_surface, "Static");
            }
        }
        return m_hwnd;
    }
    // A context can be bound only once the widget is shown on screen and its GTK drawing window
    // exists.
    bool IsRealized() const override { return IsShownOnScreen() && GTKGetDrawingWindow() != nullptr; }

private:
    // What the graphics device draws through.
    struct Surface : HostedGLSurface {
        CanvasWidget* canvas;
        explicit Surface(CanvasWidget* c) : canvas(c) {}
        // Returns false before any context exists. When this canvas's GLX context is already
        // current, it skips the rebind.
        bool MakeCurrent() override
        {
            if (!canvas->m_context) return false;
            if (canvas->m_glx && glXGetCurrentContext() == canvas->m_glx) return true;
            return canvas->SetCurrent(*canvas->m_context);
        }
        void SwapBuffers() override { canvas->SwapBuffers(); }
        // Client size is multiplied by the content scale to get device pixels. For example,
        // 400x300 at scale 2.0 gives 800x600, and fractions are truncated.
        void GetDrawableSize(int* width, int* height) override
        {
            const wxSize s = canvas->GetClientSize();
            const double scale = canvas->GetContentScaleFactor();
            *width = static_cast<int>(s.x * scale);
            *height = static_cast<int>(s.y * scale);
        }
        // GL entry points are resolved through GLX for the graphics device.
        void* GetProcAddress(const char* name) override
        {
            return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
        }
    };

    // Passed to CreateHostedWindow. Its back pointer lets the device's calls reach this canvas's
    // context and size.
    Surface m_surface{this};
    // The GLX handle of m_context, compared against the current context in MakeCurrent.
    GLXContext m_glx = nullptr;
    CanvasCallbacks m_callbacks;
    wxGLContext* m_context = nullptr;
    // Null until GetDeviceWindow succeeds. The paint callback is gated on m_context instead.
    WinWindow* m_hwnd = nullptr;
};

wxWindow* makeCanvas(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                     const CanvasCallbacks& callbacks)
{
    return new CanvasWidget(parent, id, pos, size, callbacks);
}

}  // namespace

// Installs the factory that DLG_GLCANVAS items are built with. Until this is called, canvasFactory
// yields nothing and BuildItems leaves such items out.
void UiEnableGLCanvas() { setCanvasFactory(makeCanvas); }

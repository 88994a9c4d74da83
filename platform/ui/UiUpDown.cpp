// The up-down control of the templates: two arrow buttons stacked in the
// item's rectangle. The toolkit's spin button needs an entry and two wide
// buttons side by side, far more than the narrow rectangles the templates
// give it, and would show only a sliver. A press steps once; a button held
// down repeats; the arrow keys step while it has the focus.
#include "platform/ui/UiInternal.h"

#include <wx/renderer.h>
#include <wx/timer.h>

namespace ui {

namespace {

class UpDown : public wxControl {
public:
    UpDown(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, std::function<void(int)> step)
        : wxControl(parent, id, pos, size, wxBORDER_NONE), m_step(std::move(step))
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &UpDown::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            if (!IsEnabled()) return;
            m_pressed = e.GetY() < GetClientSize().y / 2 ? 1 : -1;
            if (!HasCapture()) CaptureMouse();
            Refresh();
            m_step(m_pressed);
            m_repeat.StartOnce(400);
        });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { Release(); });
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { Release(); });
        m_repeat.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (!m_pressed || !IsEnabled()) return;
            m_step(m_pressed);
            m_repeat.StartOnce(60);
        });
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
            if (!IsEnabled())
                e.Skip();
            else if (e.GetKeyCode() == WXK_UP)
                m_step(1);
            else if (e.GetKeyCode() == WXK_DOWN)
                m_step(-1);
            else
                e.Skip();
        });
    }
    ~UpDown() override
    {
        m_repeat.Stop();
        if (HasCapture()) ReleaseMouse();
    }

    bool AcceptsFocus() const override { return IsEnabled(); }

private:
    void Release()
    {
        m_repeat.Stop();
        m_pressed = 0;
        if (HasCapture()) ReleaseMouse();
        Refresh();
    }

    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        const wxSize size = GetClientSize();
        const int half = size.y / 2;
        const wxRect halves[2] = {wxRect(0, 0, size.x, half), wxRect(0, half, size.x, size.y - half)};
        for (int i = 0; i < 2; ++i) {
            int flags = IsEnabled() ? 0 : int(wxCONTROL_DISABLED);
            if (m_pressed == (i == 0 ? 1 : -1)) flags |= wxCONTROL_PRESSED;
            wxRendererNative::Get().DrawPushButton(this, dc, halves[i], flags);
            // A triangle a third of the height, pointing up on top and down below.
            const wxRect& r = halves[i];
            const int h = std::max(2, r.height / 3), w = h;
            const int cx = r.x + r.width / 2, cy = r.y + r.height / 2;
            const wxPoint up[3] = {wxPoint(cx - w, cy + h / 2), wxPoint(cx + w, cy + h / 2), wxPoint(cx, cy - h / 2)};
            const wxPoint down[3] = {wxPoint(cx - w, cy - h / 2), wxPoint(cx + w, cy - h / 2), wxPoint(cx, cy + h / 2)};
            const wxColour ink = wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT);
            dc.SetPen(wxPen(ink));
            dc.SetBrush(wxBrush(ink));
            dc.DrawPolygon(3, i == 0 ? up : down);
        }
    }

    std::function<void(int)> m_step;
    wxTimer m_repeat;
    int m_pressed = 0; // +1 while the upper button is held, -1 the lower
};

}  // namespace

wxWindow* makeUpDown(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, std::function<void(int)> step)
{
    return new UpDown(parent, id, pos, size, std::move(step));
}

}  // namespace ui

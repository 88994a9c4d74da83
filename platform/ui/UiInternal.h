// Shared by the files of the dialog layer (not for its users).
#pragma once
#include "platform/ui/App.h"
#include "platform/ui/Dialog.h"

#include <wx/wx.h>

#include <functional>
#include <string>
#include <vector>

namespace ui {

inline wxString W(const std::string& utf8) { return wxString::FromUTF8(utf8.data(), utf8.size()); }

inline std::string U(const wxString& s)
{
    wxScopedCharBuffer b = s.utf8_str();
    return std::string(b.data(), b.length());
}

inline int toWxId(int id)
{
    if (id == IDOK) return wxID_OK;
    if (id == IDCANCEL) return wxID_CANCEL;
    if (id < 0) return wxID_ANY;
    return id;
}

inline int fromWxId(int id)
{
    if (id == wxID_OK) return IDOK;
    if (id == wxID_CANCEL) return IDCANCEL;
    return id;
}

void setText(wxWindow* w, const std::string& text);
std::string getText(wxWindow* w);
int showMessageBox(wxWindow* parent, const std::string& text, const std::string& caption, UINT type);
const std::string& appName();

// Dialogs in their modal loops, innermost last (quit requests end them all).
std::vector<CDialog*>& running();
bool quitPosted();

// A canvas item: the widget the dialog lays out, made by the GL part of the
// layer once a program has enabled it (UiEnableGLCanvas).
class CanvasItem {
public:
    virtual ~CanvasItem() = default;
    // The device's window handle, once the drawable exists on the display.
    virtual WinWindow* GetDeviceWindow() = 0;
    virtual bool IsRealized() const = 0;
};
struct CanvasCallbacks {
    std::function<void()> paint;
    std::function<void(UINT flags, int x, int y)> mouseMove;
};
using CanvasFactory = wxWindow* (*)(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                                    const CanvasCallbacks& callbacks);
void setCanvasFactory(CanvasFactory factory);
CanvasFactory canvasFactory();

// Virtual-key code of a toolkit key code, 0 for keys the programs never ask about.
int virtualKeyOf(int wxKey);

}  // namespace ui

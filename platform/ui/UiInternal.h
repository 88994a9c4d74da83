// Shared by the files of the dialog layer (not for its users).
#pragma once
#include "platform/ui/App.h"
#include "platform/ui/Dialog.h"

#include <wx/wx.h>
#include <wx/scrolwin.h>

#include <functional>
#include <string>
#include <vector>

struct CUiImage::Data {
    wxImage image;
    wxBitmap bitmap; // made at the first draw, when the display is there
};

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
// While a key press is handled: whether the key was down already (the
// keyboard repeating a held key) rather than pressed anew.
bool keyPressRepeats();

// Templates in pixels (UiLayout.cpp, which states the rule).
struct DluScale {
    double x = 0, y = 0; // pixels per dialog unit
};
// One item as built: its template entry, its control, and for a sunken
// static the frame that holds the label (else null).
struct BuiltItem {
    const DlgItem* item;
    wxWindow* control;
    wxWindow* frame;
};
// The face a template names as the nearest installed one (UTF-8 family; empty
// when none was found), and its size.
struct TemplateFont {
    std::string family;
    bool monospace = false;
    int points = 9;
};
TemplateFont templateFont(const DlgTemplate& t);
wxFont toWxFont(const TemplateFont& font);
// The base units of the template's face, measured on w's display.
DluScale fontScale(wxWindow* w, const DlgTemplate& t);
// The controls below w draw their texts in the template's face.
void useTemplateFont(wxWindow* w, const DlgTemplate& t);
wxRect toPixels(const DlgItem& it, DluScale scale);
wxSize templateSize(const DlgTemplate& t, DluScale scale);
// Whether a static's text wraps (it is two lines tall or more).
bool staticWraps(const DlgItem& it);
// The toolkit's own sizes of a control (what it asks for, not what it got),
// and the height a label's text takes wrapped at width.
int naturalWidth(wxWindow* w);
int naturalHeight(wxWindow* w);
int minimumHeight(wxWindow* w);
int labelHeightForWidth(wxWindow* label, int width);
// Places the items at base, grown until every template text fits and, down
// only, until no two controls meet that the template keeps apart; rows move
// closer where that makes the template, units tall, fit room pixels (0: no
// limit). The scale used.
DluScale placeItems(const std::vector<BuiltItem>& items, DluScale base, int units, int room);
// The height a window's client area may take on the display.
int clientRoom(wxTopLevelWindow* top);
// Sizes a top-level window around content shown in area, and places it on
// the display; too large for it, the window becomes resizable and scrolls.
void fitToDisplay(wxTopLevelWindow* top, wxWindow* parent, wxScrolledWindow* area, const wxSize& content);
// The same for a dialog the toolkit builds (a file chooser), once it maps.
void fitNativeDialog(wxDialog* dialog, wxWindow* parent);
// Makes a window's client area the place of template items: controls drawn
// in the template's face and as tall as its rows allow, scroll bars that
// show when it scrolls.
void prepareArea(wxScrolledWindow* area, const DlgTemplate& t);
// The up-down control (UiUpDown.cpp): step gets +1 or -1.
wxWindow* makeUpDown(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                     std::function<void(int)> step);

}  // namespace ui

// The dialog layer over wxWidgets (GTK 3): the application, controls and
// pictures. Dialogs and main windows are in UiDialog.cpp, message boxes in
// UiMessageBox.cpp.
#include "platform/ui/App.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiInternal.h"

#include "platform/Cp932.h"
#include "platform/QuitSignals.h"

#include <wx/wx.h>
#include <wx/dirctrl.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/imagbmp.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <langinfo.h>
#include <memory>
#include <set>

using namespace ui;

namespace {

// Whether AfxPostQuitMessage has run and the exit code it was given. The CWinApp constructor
// resets it; ExitInstance, AfxIsQuitPosted and CFileDialog::DoModal read it.
struct QuitState {
    bool posted = false;
    int code = 0;
};
QuitState g_quit;
// Set by every CWinApp constructor. A destructor clears it only while it still points at that
// object, so the application built last stays current.
CWinApp* g_app = nullptr;
// Lets UiInitialize and UiShutdown each do their work only once per start of the toolkit.
bool g_started = false;
// Set by UiSetKeyStateHook. FilterEvent passes it the arrow keys only, as virtual-key codes.
void (*g_keyHook)(int vk, bool down) = nullptr;
CanvasFactory g_canvasFactory = nullptr;

// Looks for a quit signal a few times a second; a toolkit timer runs in every
// loop of the toolkit, nested ones included.
class QuitSignalWatch : public wxTimer {
public:
    void (*onQuit)(void*) = nullptr;
    void* data = nullptr;
    // Runs every 50 ms (UiQuitOnSignals starts it so). It stops before calling onQuit, so the
    // callback runs once for a signal. The quit it then posts ends every running dialog with
    // IDCANCEL.
    void Notify() override
    {
        if (!GetQuitSignal()) return;
        Stop();
        if (onQuit) onQuit(data);
        AfxPostQuitMessage(0);
    }
};
// Created by the first UiQuitOnSignals call. It is destroyed when that function gets a null
// callback, and by UiShutdown before the toolkit is cleaned up.
std::unique_ptr<QuitSignalWatch> g_quitWatch;

// The keys down as the program's windows heard them (toolkit key codes), so
// that a press can tell a held key's repeat from a new press: the toolkit
// sends both alike. A key let go while no window of ours had the keyboard is
// never heard going up: every key counts as up once our windows lose it.
std::set<int> g_keysDown;
// True when the latest char-hook press was of a key already in g_keysDown, that is, a repeat.
bool g_pressRepeats = false;

// Example: the first press of A arrives as char-hook; the insert succeeds, so g_pressRepeats is
// false. The key-down that follows inserts again and changes nothing. An auto-repeat char-hook
// then fails to insert, which makes it true. Key-up erases the code, so the next press counts as
// new.
void noteKeyEvent(wxEvent& event)
{
    const wxEventType t = event.GetEventType();
    if (t == wxEVT_CHAR_HOOK || t == wxEVT_KEY_DOWN || t == wxEVT_KEY_UP) {
        const int code = static_cast<wxKeyEvent&>(event).GetKeyCode();
        // A press comes to the frame first (wxEVT_CHAR_HOOK), then as a key-down.
        if (t == wxEVT_CHAR_HOOK) g_pressRepeats = !g_keysDown.insert(code).second;
        else if (t == wxEVT_KEY_DOWN) g_keysDown.insert(code);
        else g_keysDown.erase(code);
    } else if (t == wxEVT_ACTIVATE && !static_cast<wxActivateEvent&>(event).GetActive()) {
        // A window losing activation forgets every key, because the matching key-ups will not
        // arrive.
        g_keysDown.clear();
    }
}

// The toolkit's application object; the dialogs run their own modal loops.
class UiApp : public wxApp {
public:
    // Returning true lets wxEntryStart finish without creating any window.
    bool OnInit() override { return true; }
    // Sees every event before any handler does and always returns Event_Skip, so processing goes
    // on unchanged. An arrow press that no window consumes reaches the hook twice with down true:
    // once as char-hook, once as key-down.
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType t = event.GetEventType();
        noteKeyEvent(event);
        // The window's key handling comes first (wxEVT_CHAR_HOOK) and may
        // consume the press, so that no key-down follows: the hook hears it there.
        if (g_keyHook && (t == wxEVT_CHAR_HOOK || t == wxEVT_KEY_DOWN || t == wxEVT_KEY_UP)) {
            int code = static_cast<wxKeyEvent&>(event).GetKeyCode();
            if (code == WXK_UP || code == WXK_DOWN || code == WXK_LEFT || code == WXK_RIGHT)
                g_keyHook(virtualKeyOf(code), t != wxEVT_KEY_UP);
        }
        return Event_Skip;
    }
};

} // namespace

namespace ui {

// The text control is tested before the generic wxControl because a wxTextCtrl is also a
// wxControl. A null window is ignored.
void setText(wxWindow* w, const std::string& text)
{
    if (!w) return;
    if (auto* t = dynamic_cast<wxTextCtrl*>(w))
        t->ChangeValue(W(text)); // no change notification, as during an exchange
    else if (auto* tl = dynamic_cast<wxTopLevelWindow*>(w))
        tl->SetTitle(W(text));
    else if (auto* c = dynamic_cast<wxControl*>(w))
        c->SetLabelText(W(text)); // a path's '&' is no mnemonic
    else
        w->SetLabel(W(text));
}

// Takes the same branches as setText, so a text set through it reads back the same way. A null
// window gives the empty string.
std::string getText(wxWindow* w)
{
    if (!w) return std::string();
    if (auto* t = dynamic_cast<wxTextCtrl*>(w)) return U(t->GetValue());
    if (auto* tl = dynamic_cast<wxTopLevelWindow*>(w)) return U(tl->GetTitle());
    if (auto* c = dynamic_cast<wxControl*>(w)) return U(c->GetLabelText());
    return U(w->GetLabel());
}

// The static empty string keeps the returned reference valid while no application exists.
const std::string& appName()
{
    static const std::string none;
    return g_app ? g_app->GetAppName() : none;
}

// The dialogs whose windows are running, created on first use. AfxPostQuitMessage walks a copy of
// it.
std::vector<CDialog*>& running()
{
    static std::vector<CDialog*> dialogs;
    return dialogs;
}

bool quitPosted() { return g_quit.posted; }

void setCanvasFactory(CanvasFactory factory) { g_canvasFactory = factory; }

CanvasFactory canvasFactory() { return g_canvasFactory; }

bool keyPressRepeats() { return g_pressRepeats; }

// Maps toolkit key codes to Windows virtual-key codes; both Enter keys become the return key.
// Lowercase letters are folded: 'a' (97) gives 97 - 97 + 65 = 65, 'A'. Any other key gives 0.
int virtualKeyOf(int k)
{
    switch (k) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return 0x0D;
    case WXK_ESCAPE: return 0x1B;
    case WXK_LEFT: return 0x25;
    case WXK_UP: return 0x26;
    case WXK_RIGHT: return 0x27;
    case WXK_DOWN: return 0x28;
    default: break;
    }
    if (k >= 'A' && k <= 'Z') return k;
    if (k >= 'a' && k <= 'z') return k - 'a' + 'A';
    if (k >= '0' && k <= '9') return k;
    return 0;
}

}  // namespace ui

// ---------------------------------------------------------------------------
// CWnd and controls

BOOL CWnd::EnableWindow(BOOL enable)
{
    // Returns the previous disabled state, and FALSE when no window is bound.
    if (!m_wnd) return FALSE;
    BOOL wasDisabled = !m_wnd->IsEnabled();
    m_wnd->Enable(enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_wnd && m_wnd->IsEnabled(); }

void CWnd::SetWindowText(const std::string& text) { setText(m_wnd, text); }

std::string CWnd::GetWindowText() const { return getText(m_wnd); }

void CWnd::SetFocus()
{
    if (m_wnd) m_wnd->SetFocus();
}

// Only a check box can report BST_CHECKED; any other window reads as unchecked.
int CButton::GetCheck() const
{
    auto* c = dynamic_cast<wxCheckBox*>(m_wnd);
    return c && c->GetValue() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int state)
{
    if (auto* c = dynamic_cast<wxCheckBox*>(m_wnd)) c->SetValue(state == BST_CHECKED);
}

// The gauge counts from 0, so lower is kept as an offset and the span is at least 1. Example: 10
// to 110 gives a gauge range of 100.
void CProgressCtrl::SetRange(int lower, int upper)
{
    m_lower = lower;
    if (auto* g = dynamic_cast<wxGauge*>(m_wnd)) g->SetRange(std::max(1, upper - lower));
}

// Example: lower 10, range 100, pos 5 gives clamp(-5, 0, 100) = 0, which is shown as position 10.
// It returns the previous position in the caller's terms, or 0 when no gauge is bound.
int CProgressCtrl::SetPos(int pos)
{
    auto* g = dynamic_cast<wxGauge*>(m_wnd);
    if (!g) return 0;
    int old = g->GetValue() + m_lower;
    g->SetValue(std::clamp(pos - m_lower, 0, g->GetRange()));
    return old;
}

int CProgressCtrl::GetPos() const
{
    auto* g = dynamic_cast<wxGauge*>(m_wnd);
    return g ? g->GetValue() + m_lower : 0;
}

std::string CFolderTree::GetPath() const
{
    auto* d = dynamic_cast<wxGenericDirCtrl*>(m_wnd);
    return d ? U(d->GetPath()) : std::string();
}

// False when the window is no folder tree or the folder does not exist, and also when the tree
// holds no path after the change.
bool CFolderTree::SetPath(const std::string& path)
{
    auto* d = dynamic_cast<wxGenericDirCtrl*>(m_wnd);
    if (!d || !wxDirExists(W(path))) return false;
    d->SetPath(W(path));
    return !d->GetPath().empty();
}

// Rebuilding the tree loses its selection, so the path is saved first and restored after.
void CFolderTree::Refresh()
{
    auto* d = dynamic_cast<wxGenericDirCtrl*>(m_wnd);
    if (!d) return;
    wxString keep = d->GetPath();
    d->ReCreateTree();
    if (!keep.empty()) d->SetPath(keep);
}

// ---------------------------------------------------------------------------
// Pictures

CUiImage::CUiImage() = default;
CUiImage::~CUiImage() = default;

// Free runs first, so a failed load leaves the picture unloaded. The BMP handler is registered
// only the first time it is needed. m_data is replaced only once the decode succeeds.
bool CUiImage::LoadBmp(const std::string& path)
{
    Free();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP)) wxImage::AddHandler(new wxBMPHandler);
    auto d = std::make_unique<Data>();
    wxLogNull quiet; // a failure is the caller's to report, not a log window's
    if (!d->image.LoadFile(W(path), wxBITMAP_TYPE_BMP) || !d->image.IsOk()) return false;
    m_data = std::move(d);
    return true;
}

bool CUiImage::LoadPng(const unsigned char* data, size_t size)
{
    Free();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    auto d = std::make_unique<Data>();
    wxLogNull quiet;
    wxMemoryInputStream in(data, size);
    if (!d->image.LoadFile(in, wxBITMAP_TYPE_PNG) || !d->image.IsOk()) return false;
    m_data = std::move(d);
    return true;
}

// Each 0xRRGGBB value is split into the image's red, green and blue bytes, rows top first. For
// example, 0x123456 gives 0x12, 0x34, 0x56. A size mismatch returns false and leaves the picture
// empty.
bool CUiImage::SetPixels(int width, int height, const std::vector<uint32_t>& rgb)
{
    Free();
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height)) return false;
    auto d = std::make_unique<Data>();
    if (!d->image.Create(width, height, false)) return false;
    unsigned char* out = d->image.GetData();
    for (uint32_t c : rgb) {
        *out++ = static_cast<unsigned char>(c >> 16);
        *out++ = static_cast<unsigned char>(c >> 8);
        *out++ = static_cast<unsigned char>(c);
    }
    m_data = std::move(d);
    return true;
}

void CUiImage::Free() { m_data.reset(); }

bool CUiImage::IsLoaded() const { return m_data != nullptr; }

int CUiImage::GetWidth() const { return m_data ? m_data->image.GetWidth() : 0; }

int CUiImage::GetHeight() const { return m_data ? m_data->image.GetHeight() : 0; }

// Puts the three channel bytes back together in the 0xRRGGBB form that SetPixels takes.
uint32_t CUiImage::GetPixel(int x, int y) const
{
    if (!m_data || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return 0;
    const wxImage& im = m_data->image;
    return (uint32_t(im.GetRed(x, y)) << 16) | (uint32_t(im.GetGreen(x, y)) << 8) | im.GetBlue(x, y);
}

// The bitmap is built from the image on the first draw and cached in Data; later draws reuse it.
void CDC::DrawImage(const CUiImage& image, int x, int y)
{
    if (!m_dc || !image.m_data) return;
    if (!image.m_data->bitmap.IsOk()) image.m_data->bitmap = wxBitmap(image.m_data->image);
    m_dc->DrawBitmap(image.m_data->bitmap, x, y, false);
}

// ---------------------------------------------------------------------------
// File dialogs

CFileDialog::CFileDialog(BOOL openFileDialog, const std::string& defExt, const std::string& fileName, DWORD flags,
                         const std::string& filter, CWnd* parent)
    : m_open(openFileDialog), m_defExt(defExt), m_fileName(fileName), m_filter(filter), m_flags(flags),
      m_parent(parent)
{
}

// Once a quit is posted it returns IDCANCEL without showing anything. Without OFN_NOCHANGEDIR the
// working folder follows the chosen file. defExt is added only to a name without an extension:
// "level" with "cfg" becomes "level.cfg".
int CFileDialog::DoModal()
{
    if (g_quit.posted) return IDCANCEL;
    long style = m_open ? wxFD_OPEN : wxFD_SAVE;
    if (m_flags & OFN_OVERWRITEPROMPT) style |= wxFD_OVERWRITE_PROMPT;
    if (m_flags & OFN_FILEMUSTEXIST) style |= wxFD_FILE_MUST_EXIST;
    if (!(m_flags & OFN_NOCHANGEDIR)) style |= wxFD_CHANGE_DIR;
    wxString dir = m_initialDir.empty() ? wxGetCwd() : W(m_initialDir);
    wxWindow* parent = m_parent ? m_parent->GetSafeWnd() : nullptr;
    wxFileDialog dlg(parent, wxFileSelectorPromptStr, dir, W(m_fileName), W(m_filter), style);
    fitNativeDialog(&dlg, parent);
    if (dlg.ShowModal() != wxID_OK) return IDCANCEL;
    wxFileName chosen(dlg.GetPath());
    if (!m_defExt.empty() && !chosen.HasExt()) chosen.SetExt(W(m_defExt));
    m_path = U(chosen.GetFullPath());
    return IDOK;
}

// ---------------------------------------------------------------------------
// Application

CWinApp::CWinApp(const std::string& appName) : m_appName(appName)
{
    // A new application starts with no quit posted.
    g_app = this;
    g_quit = QuitState();
}

CWinApp::~CWinApp()
{
    if (g_app == this) g_app = nullptr;
}

// The code given to AfxPostQuitMessage, or 0 when none was posted.
int CWinApp::ExitInstance() { return g_quit.posted ? g_quit.code : 0; }

// If the display cannot be opened it returns 1 and InitInstance never runs.
int CWinApp::Run(int argc, char** argv)
{
    if (!UiInitialize(argc, argv)) {
        fprintf(stderr, "%s: cannot open the display\n", m_appName.c_str());
        return 1;
    }
    InitInstance();
    int code = ExitInstance();
    UiShutdown();
    return code;
}

CWinApp* AfxGetApp() { return g_app; }

// Calling it again after a successful start does nothing. On failure the instance is dropped so a
// later call can try again. argc is copied because wxEntryStart may change its argument.
bool UiInitialize(int argc, char** argv)
{
    if (g_started) return true;
    wxApp::SetInstance(new UiApp);
    int n = argc;
    if (!wxEntryStart(n, argv)) {
        wxApp::SetInstance(nullptr);
        return false;
    }
    g_started = true;
    // GTK took the locale from the environment: numbers stay "C"; file names
    // are UTF-8 whatever the environment says.
    setlocale(LC_NUMERIC, "C");
    const char* codeset = nl_langinfo(CODESET);
    // The C.UTF-8 locale is set only when the environment's code set is not already UTF-8.
    if (!codeset || strcmp(codeset, "UTF-8") != 0) setlocale(LC_CTYPE, "C.UTF-8");
    return true;
}

// The quit watch, a toolkit timer, is destroyed while the toolkit still exists.
void UiShutdown()
{
    if (!g_started) return;
    g_quitWatch.reset();
    wxEntryCleanup();
    g_started = false;
}

// Owned by the main window when there is one, and captioned with the application's name.
int AfxMessageBox(const std::string& text, UINT type)
{
    wxWindow* owner = g_app && g_app->m_pMainWnd ? g_app->m_pMainWnd->GetSafeWnd() : nullptr;
    return showMessageBox(owner, text, g_app ? g_app->GetAppName() : std::string(), type);
}

// Does nothing when no event loop is active. A false Dispatch means the loop is ending, which
// stops the pumping.
void UiPumpMessages()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop) return;
    // Not wxSafeYield: it disables every window, Stop included.
    while (loop->Pending()) {
        if (!loop->Dispatch()) break;
    }
    // Queued events (CallAfter, posted notifications) are messages too.
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
    loop->ProcessIdle();
}

void UiSetKeyStateHook(void (*hook)(int vk, bool down)) { g_keyHook = hook; }

// Dialogs are ended newest first, so nested modal loops unwind from the inside. The loop walks a
// copy of the list, so any change EndDialog makes to it does not disturb the walk.
void AfxPostQuitMessage(int exitCode)
{
    g_quit.posted = true;
    g_quit.code = exitCode;
    std::vector<CDialog*> dialogs = running();
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) (*it)->EndDialog(IDCANCEL);
}

// A null callback stops watching. Calling it again replaces the callback and restarts the timer.
void UiQuitOnSignals(void (*onQuit)(void*), void* data)
{
    if (!onQuit) {
        g_quitWatch.reset();
        return;
    }
    if (!g_quitWatch) g_quitWatch = std::make_unique<QuitSignalWatch>();
    g_quitWatch->onQuit = onQuit;
    g_quitWatch->data = data;
    g_quitWatch->Start(50);
}

// exitCode is written only when a quit was posted and the pointer is not null.
bool AfxIsQuitPosted(int* exitCode)
{
    if (g_quit.posted && exitCode) *exitCode = g_quit.code;
    return g_quit.posted;
}

// The dialog layer over wxWidgets (GTK 3).
#include "platform/ui/App.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Image.h"

#include "platform/Cp932.h"

#include <wx/wx.h>
#include <wx/dirctrl.h>
#include <wx/gauge.h>
#include <wx/imagbmp.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <langinfo.h>

namespace {

struct QuitState {
    bool posted = false;
    int code = 0;
};
QuitState g_quit;
std::vector<CDialog*> g_running; // dialogs in their modal loops, innermost last
CWinApp* g_app = nullptr;
bool g_started = false;

wxString W(const std::string& utf8) { return wxString::FromUTF8(utf8.data(), utf8.size()); }

std::string U(const wxString& s)
{
    wxScopedCharBuffer b = s.utf8_str();
    return std::string(b.data(), b.length());
}

int toWxId(int id)
{
    if (id == IDOK) return wxID_OK;
    if (id == IDCANCEL) return wxID_CANCEL;
    if (id < 0) return wxID_ANY;
    return id;
}

int fromWxId(int id)
{
    if (id == wxID_OK) return IDOK;
    if (id == wxID_CANCEL) return IDCANCEL;
    return id;
}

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

std::string getText(wxWindow* w)
{
    if (!w) return std::string();
    if (auto* t = dynamic_cast<wxTextCtrl*>(w)) return U(t->GetValue());
    if (auto* tl = dynamic_cast<wxTopLevelWindow*>(w)) return U(tl->GetTitle());
    if (auto* c = dynamic_cast<wxControl*>(w)) return U(c->GetLabelText());
    return U(w->GetLabel());
}

int showMessageBox(wxWindow* parent, const std::string& text, const std::string& caption, UINT type)
{
    long style = wxCENTRE;
    switch (type & 0x0F) {
    case MB_OKCANCEL: style |= wxOK | wxCANCEL; break;
    case MB_YESNO: style |= wxYES_NO; break;
    case MB_YESNOCANCEL: style |= wxYES_NO | wxCANCEL; break;
    default: style |= wxOK; break;
    }
    switch (type & 0xF0) {
    case MB_ICONERROR: style |= wxICON_ERROR; break;
    case MB_ICONQUESTION: style |= wxICON_QUESTION; break;
    case MB_ICONEXCLAMATION: style |= wxICON_WARNING; break;
    case MB_ICONINFORMATION: style |= wxICON_INFORMATION; break;
    default: style |= wxICON_NONE; break;
    }
    wxMessageDialog box(parent, W(text), W(caption), style);
    switch (box.ShowModal()) {
    case wxID_OK: return IDOK;
    case wxID_YES: return IDYES;
    case wxID_NO: return IDNO;
    default: return IDCANCEL;
    }
}

// The toolkit's application object; the dialogs run their own modal loops.
class UiApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

// ---------------------------------------------------------------------------
// The window of a running CDialog.

class CDialogWindow : public wxDialog {
public:
    CDialogWindow(CDialog* owner, wxWindow* parent, const wxString& title)
        : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
          m_owner(owner)
    {
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { m_owner->Dispatch(fromWxId(e.GetId()), BN_CLICKED); });
        Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { m_owner->Dispatch(fromWxId(e.GetId()), BN_CLICKED); });
        Bind(wxEVT_TEXT, [this](wxCommandEvent& e) { m_owner->Dispatch(fromWxId(e.GetId()), EN_CHANGE); });
        Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { m_owner->Dispatch(fromWxId(e.GetId()), LBN_SELCHANGE); });
        Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { m_owner->Dispatch(fromWxId(e.GetId()), LBN_SELCHANGE); });
        Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& e) { m_owner->Dispatch(fromWxId(e.GetId()), LBN_DBLCLK); });
        Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) { m_owner->Dispatch(fromWxId(e.GetId()), BN_CLICKED); });
        Bind(wxEVT_DIRCTRL_SELECTIONCHANGED, [this](wxTreeEvent& e) {
            // The event comes from the tree inside the folder control.
            wxWindow* w = static_cast<wxWindow*>(e.GetEventObject());
            while (w && !dynamic_cast<wxGenericDirCtrl*>(w)) w = w->GetParent();
            if (w) m_owner->Dispatch(fromWxId(w->GetId()), LBN_SELCHANGE);
        });
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
            if (e.CanVeto()) e.Veto();
            m_owner->Dispatch(IDCANCEL, BN_CLICKED);
        });
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            m_owner->Paint(&dc);
        });
    }

private:
    CDialog* m_owner;
};

// ---------------------------------------------------------------------------
// CWnd and controls

BOOL CWnd::EnableWindow(BOOL enable)
{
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

int CButton::GetCheck() const
{
    auto* c = dynamic_cast<wxCheckBox*>(m_wnd);
    return c && c->GetValue() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int state)
{
    if (auto* c = dynamic_cast<wxCheckBox*>(m_wnd)) c->SetValue(state == BST_CHECKED);
}

void CProgressCtrl::SetRange(int lower, int upper)
{
    m_lower = lower;
    if (auto* g = dynamic_cast<wxGauge*>(m_wnd)) g->SetRange(std::max(1, upper - lower));
}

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

bool CFolderTree::SetPath(const std::string& path)
{
    auto* d = dynamic_cast<wxGenericDirCtrl*>(m_wnd);
    if (!d || !wxDirExists(W(path))) return false;
    d->SetPath(W(path));
    return !d->GetPath().empty();
}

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

struct CUiImage::Data {
    wxImage image;
    wxBitmap bitmap; // made at the first draw, when the display is there
};

CUiImage::CUiImage() = default;
CUiImage::~CUiImage() = default;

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

uint32_t CUiImage::GetPixel(int x, int y) const
{
    if (!m_data || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return 0;
    const wxImage& im = m_data->image;
    return (uint32_t(im.GetRed(x, y)) << 16) | (uint32_t(im.GetGreen(x, y)) << 8) | im.GetBlue(x, y);
}

void CDC::DrawImage(const CUiImage& image, int x, int y)
{
    if (!m_dc || !image.m_data) return;
    if (!image.m_data->bitmap.IsOk()) image.m_data->bitmap = wxBitmap(image.m_data->image);
    m_dc->DrawBitmap(image.m_data->bitmap, x, y, false);
}

// ---------------------------------------------------------------------------
// CDialog

CDialog::CDialog(const DlgTemplate& tpl, CWnd* parent) : m_template(tpl), m_parent(parent) {}

CDialog::~CDialog() = default;

int CDialog::DoModal()
{
    if (g_quit.posted) return IDCANCEL;
    wxWindow* parent = m_parent ? m_parent->GetSafeWnd() : nullptr;
    CDialogWindow win(this, parent, W(Cp932ToUtf8(m_template.caption)));
    m_window = &win;
    Attach(&win);
    win.SetClientSize(win.ConvertDialogToPixels(wxSize(m_template.cx, m_template.cy)));
    m_radioGroups.clear();
    int groupFirst = -1;

    for (const DlgItem& it : m_template.items) {
        wxPoint pos = win.ConvertDialogToPixels(wxPoint(it.x, it.y));
        wxSize size = win.ConvertDialogToPixels(wxSize(it.cx, it.cy));
        wxString text = W(Cp932ToUtf8(it.text ? it.text : ""));
        int id = toWxId(it.id);
        wxWindow* w = nullptr;
        switch (it.kind) {
        case DLG_STATIC: {
            long style = wxST_NO_AUTORESIZE | ((it.style & DLG_RIGHT) ? wxALIGN_RIGHT : wxALIGN_LEFT);
            if (it.style & DLG_SUNKEN) {
                // A label draws no frame of its own on GTK: a sunken panel holds it.
                auto* frame = new wxPanel(&win, wxID_ANY, pos, size, wxBORDER_SUNKEN);
                wxSize inner = frame->GetClientSize();
                w = new wxStaticText(frame, id, text, wxPoint(2, 1), wxSize(std::max(1, inner.x - 4), std::max(1, inner.y - 2)), style);
            } else {
                w = new wxStaticText(&win, id, text, pos, size, style);
            }
            break;
        }
        case DLG_BUTTON:
        case DLG_DEFBUTTON: {
            auto* b = new wxButton(&win, id, text, pos, size);
            if (it.kind == DLG_DEFBUTTON) b->SetDefault();
            w = b;
            break;
        }
        case DLG_CHECKBOX: w = new wxCheckBox(&win, id, text, pos, size); break;
        case DLG_EDIT: w = new wxTextCtrl(&win, id, text, pos, size); break;
        case DLG_PROGRESS: w = new wxGauge(&win, id, 100, pos, size, wxGA_HORIZONTAL | wxGA_SMOOTH); break;
        case DLG_FOLDERTREE:
            w = new wxGenericDirCtrl(&win, id, wxEmptyString, pos, size, wxDIRCTRL_DIR_ONLY | wxDIRCTRL_3D_INTERNAL);
            break;
        case DLG_COMBO: w = new wxChoice(&win, id, pos, size); break;
        case DLG_LIST: w = new wxListBox(&win, id, pos, size, 0, nullptr, wxLB_SINGLE | wxLB_HSCROLL); break;
        case DLG_RADIO: {
            w = new wxRadioButton(&win, id, text, pos, size, (it.style & DLG_GROUP) ? wxRB_GROUP : 0);
            if ((it.style & DLG_GROUP) || groupFirst < 0) groupFirst = it.id;
            m_radioGroups[groupFirst].push_back(it.id);
            break;
        }
        }
        if (!w) continue;
        if (it.kind == DLG_BUTTON || it.kind == DLG_DEFBUTTON || it.kind == DLG_CHECKBOX || it.kind == DLG_EDIT ||
            it.kind == DLG_COMBO || it.kind == DLG_RADIO) {
            // GTK widgets can need more height than the template gives: grow about the middle.
            int best = w->GetBestSize().y;
            if (best > size.y) {
                pos.y -= (best - size.y) / 2;
                size.y = best;
                w->SetSize(wxRect(pos, size));
            }
        }
        if (it.style & DLG_DISABLED) w->Disable();
    }
    win.Centre();

    m_result = IDCANCEL;
    m_endRequested = false;
    g_running.push_back(this);
    OnInitDialog();
    if (!m_endRequested && !g_quit.posted) win.ShowModal();
    g_running.erase(std::remove(g_running.begin(), g_running.end(), this), g_running.end());

    for (CWnd* c : m_attached) c->Detach();
    m_attached.clear();
    m_items.clear();
    Detach();
    m_window = nullptr;
    return m_result;
}

void CDialog::EndDialog(int result)
{
    m_result = result;
    m_endRequested = true;
    if (m_window && m_window->IsModal()) m_window->EndModal(toWxId(result));
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    bool wasIn = m_inExchange;
    m_inExchange = true;
    BOOL ok = TRUE;
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        ok = FALSE;
    }
    m_inExchange = wasIn;
    return ok;
}

CWnd* CDialog::GetDlgItem(int id)
{
    if (!m_window) return nullptr;
    wxWindow* w = m_window->FindWindow(toWxId(id));
    if (!w) return nullptr;
    auto& slot = m_items[id];
    if (!slot) slot = std::make_unique<CWnd>();
    slot->Attach(w);
    return slot.get();
}

void CDialog::SetDlgItemText(int id, const std::string& text) { SetItemText(id, text); }

std::string CDialog::GetDlgItemText(int id) { return GetItemText(id); }

int CDialog::MessageBox(const std::string& text, const std::string& caption, UINT type)
{
    return showMessageBox(m_window, text, caption, type);
}

void CDialog::UpdateWindow()
{
    if (m_window) wxSafeYield(nullptr, true);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnCommand(int id, int code)
{
    if (code != BN_CLICKED) return;
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

void CDialog::Dispatch(int id, int code)
{
    if (m_inExchange) return;
    OnCommand(id, code);
}

void CDialog::Paint(wxDC* dc)
{
    CDC cdc(dc);
    OnPaint(cdc);
}

std::string CDialog::GetItemText(int id)
{
    return m_window ? getText(m_window->FindWindow(toWxId(id))) : std::string();
}

void CDialog::SetItemText(int id, const std::string& text)
{
    if (m_window) setText(m_window->FindWindow(toWxId(id)), text);
}

int CDialog::GetItemCheck(int id)
{
    auto* c = m_window ? dynamic_cast<wxCheckBox*>(m_window->FindWindow(toWxId(id))) : nullptr;
    return c && c->GetValue() ? BST_CHECKED : BST_UNCHECKED;
}

void CDialog::SetItemCheck(int id, int state)
{
    if (auto* c = m_window ? dynamic_cast<wxCheckBox*>(m_window->FindWindow(toWxId(id))) : nullptr)
        c->SetValue(state == BST_CHECKED);
}

void CDialog::FocusItem(int id)
{
    wxWindow* w = m_window ? m_window->FindWindow(toWxId(id)) : nullptr;
    if (!w) return;
    w->SetFocus();
    if (auto* t = dynamic_cast<wxTextCtrl*>(w)) t->SelectAll();
}

bool CDialog::AttachItem(int id, CWnd& control)
{
    wxWindow* w = m_window ? m_window->FindWindow(toWxId(id)) : nullptr;
    if (!w) return false;
    control.Attach(w);
    if (std::find(m_attached.begin(), m_attached.end(), &control) == m_attached.end())
        m_attached.push_back(&control);
    return true;
}

int CDialog::GetItemSel(int id)
{
    if (!m_window) return -1;
    auto group = m_radioGroups.find(id);
    if (group != m_radioGroups.end()) {
        for (size_t i = 0; i < group->second.size(); ++i) {
            auto* r = dynamic_cast<wxRadioButton*>(m_window->FindWindow(toWxId(group->second[i])));
            if (r && r->GetValue()) return static_cast<int>(i);
        }
        return -1;
    }
    auto* c = dynamic_cast<wxItemContainer*>(m_window->FindWindow(toWxId(id)));
    return c ? c->GetSelection() : -1;
}

void CDialog::SetItemSel(int id, int index)
{
    if (!m_window) return;
    auto group = m_radioGroups.find(id);
    if (group != m_radioGroups.end()) {
        for (size_t i = 0; i < group->second.size(); ++i) {
            if (auto* r = dynamic_cast<wxRadioButton*>(m_window->FindWindow(toWxId(group->second[i]))))
                r->SetValue(static_cast<int>(i) == index);
        }
        return;
    }
    if (auto* c = dynamic_cast<wxItemContainer*>(m_window->FindWindow(toWxId(id))))
        c->SetSelection(index >= 0 && index < static_cast<int>(c->GetCount()) ? index : wxNOT_FOUND);
}

void CDialog::SetItemStrings(int id, const std::vector<std::string>& items)
{
    auto* c = m_window ? dynamic_cast<wxItemContainer*>(m_window->FindWindow(toWxId(id))) : nullptr;
    if (!c) return;
    std::vector<std::string> ordered = items;
    for (const DlgItem& it : m_template.items) {
        if (it.id == id && (it.style & DLG_SORT)) SortDialogStrings(ordered);
    }
    c->Clear();
    for (const std::string& item : ordered) c->Append(W(item));
}

int CDialog::GetItemCount(int id)
{
    auto* c = m_window ? dynamic_cast<wxItemContainer*>(m_window->FindWindow(toWxId(id))) : nullptr;
    return c ? static_cast<int>(c->GetCount()) : 0;
}

std::string CDialog::GetItemString(int id, int index)
{
    auto* c = m_window ? dynamic_cast<wxItemContainer*>(m_window->FindWindow(toWxId(id))) : nullptr;
    if (!c || index < 0 || index >= static_cast<int>(c->GetCount())) return std::string();
    return U(c->GetString(static_cast<unsigned>(index)));
}

void CDialog::ShowExchangeMessage(const std::string& text)
{
    showMessageBox(m_window, text, g_app ? g_app->GetAppName() : std::string(), MB_OK | MB_ICONEXCLAMATION);
}

// ---------------------------------------------------------------------------
// Application

CWinApp::CWinApp(const std::string& appName) : m_appName(appName)
{
    g_app = this;
    g_quit = QuitState();
}

CWinApp::~CWinApp()
{
    if (g_app == this) g_app = nullptr;
}

int CWinApp::ExitInstance() { return g_quit.posted ? g_quit.code : 0; }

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
    if (!codeset || strcmp(codeset, "UTF-8") != 0) setlocale(LC_CTYPE, "C.UTF-8");
    return true;
}

void UiShutdown()
{
    if (!g_started) return;
    wxEntryCleanup();
    g_started = false;
}

int AfxMessageBox(const std::string& text, UINT type)
{
    wxWindow* owner = g_app && g_app->m_pMainWnd ? g_app->m_pMainWnd->GetSafeWnd() : nullptr;
    return showMessageBox(owner, text, g_app ? g_app->GetAppName() : std::string(), type);
}

void AfxPostQuitMessage(int exitCode)
{
    g_quit.posted = true;
    g_quit.code = exitCode;
    std::vector<CDialog*> running = g_running;
    for (auto it = running.rbegin(); it != running.rend(); ++it) (*it)->EndDialog(IDCANCEL);
}

bool AfxIsQuitPosted(int* exitCode)
{
    if (g_quit.posted && exitCode) *exitCode = g_quit.code;
    return g_quit.posted;
}

// Dialogs, main windows and tab pages from templates, and their controls by id
// (or a model of them, for a model run).
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/UiInternal.h"

#include "platform/Cp932.h"

#include <wx/wx.h>
#include <wx/dirctrl.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/notebook.h>

#include <algorithm>

using namespace ui;

// The notifications of every control below a window go to one dialog.
struct CDialogAccess {
    // Bound on a container, so command events from its child controls bubble up here. Each reaches
    // the owner's Dispatch with the id converted back by fromWxId and a notification code matching
    // the control kind.
    static void bind(wxWindow* w, CDialog* owner)
    {
        w->Bind(wxEVT_BUTTON, [owner](wxCommandEvent& e) { owner->Dispatch(fromWxId(e.GetId()), BN_CLICKED); });
        w->Bind(wxEVT_CHECKBOX, [owner](wxCommandEvent& e) { owner->Dispatch(fromWxId(e.GetId()), BN_CLICKED); });
        w->Bind(wxEVT_TEXT, [owner](wxCommandEvent& e) { owner->Dispatch(fromWxId(e.GetId()), EN_CHANGE); });
        w->Bind(wxEVT_CHOICE, [owner](wxCommandEvent& e) { owner->Dispatch(fromWxId(e.GetId()), LBN_SELCHANGE); });
        w->Bind(wxEVT_LISTBOX, [owner](wxCommandEvent& e) { owner->Dispatch(fromWxId(e.GetId()), LBN_SELCHANGE); });
        w->Bind(wxEVT_LISTBOX_DCLICK,
                [owner](wxCommandEvent& e) { owner->Dispatch(fromWxId(e.GetId()), LBN_DBLCLK); });
        w->Bind(wxEVT_RADIOBUTTON,
                [owner](wxCommandEvent& e) { owner->Dispatch(fromWxId(e.GetId()), BN_CLICKED); });
        w->Bind(wxEVT_DIRCTRL_SELECTIONCHANGED, [owner](wxTreeEvent& e) {
            // The event comes from the tree inside the folder control.
            wxWindow* from = static_cast<wxWindow*>(e.GetEventObject());
            while (from && !dynamic_cast<wxGenericDirCtrl*>(from)) from = from->GetParent();
            // A selection whose tree has no folder control among its ancestors is dropped.
            if (from) owner->Dispatch(fromWxId(from->GetId()), LBN_SELCHANGE);
        });
    }
    static void dispatch(CDialog* d, int id, int code) { d->Dispatch(id, code); }
    static void paint(CDialog* d, wxDC* dc) { d->Paint(dc); }
    static void close(CDialog* d)
    {
        // A close arriving while UpdateData runs is ignored, in the same way Dispatch ignores
        // notifications then.
        if (!d->m_inExchange) d->OnClose();
    }
    static BOOL key(CDialog* d, int vk, BOOL ctrl, BOOL repeat) { return d->PreTranslateKey(vk, ctrl, repeat); }
    static void spin(CDialog* d, int id, int delta)
    {
        // Spin deltas are also dropped during an exchange, so setting values from DoDataExchange
        // cannot start a spin handler.
        if (!d->m_inExchange) d->OnSpinDelta(id, delta);
    }
    // A menu command: an item of the system menu goes to OnSysCommand.
    static void menu(CDialog* d, int id)
    {
        // Separators have id 0 and never match. A command id found in the system menu goes to
        // OnSysCommand; any other is treated as a click on the item with that id.
        for (const CMenu::Item& item : d->m_systemMenu.GetItems())
            if (item.id != 0 && static_cast<int>(item.id) == id) return d->OnSysCommand(item.id, 0);
        d->Dispatch(id, BN_CLICKED);
    }
    // The system menu of a dialog as a context menu of its client area.
    static bool popUpSystemMenu(CDialog* d, wxWindow* area, const wxPoint& at)
    {
        wxMenu popup;
        // The local popup outlives the call because PopupMenu returns only after the menu closes.
        // With no items to show, nothing pops up and false is returned.
        return fillMenu(popup, d->m_systemMenu) && area->PopupMenu(&popup, at);
    }
    static bool hasSystemMenu(CDialog* d) { return !d->m_systemMenu.GetItems().empty(); }
    static void iconize(CDialog* d, bool minimised) { d->ApplyIcons(minimised); }
    // The items of a system menu into menu, without leading or doubled
    // separators; false when it has none to show.
    static bool fillMenu(wxMenu& menu, const CMenu& items)
    {
        // any records whether an item has been appended; separate records a pending separator. For
        // the items sep, A, sep, sep, B, sep, the result is A, separator, B. The leading separator
        // is dropped, the doubled ones collapse into one, and the trailing one is never appended
        // because nothing follows it.
        bool any = false, separate = false;
        for (const CMenu::Item& item : items.GetItems()) {
            if (item.id == 0) {
                separate = any;
                continue;
            }
            if (separate) menu.AppendSeparator();
            separate = false;
            menu.Append(static_cast<int>(item.id), W(item.text));
            any = true;
        }
        return any;
    }
    static void canvasPaint(CDialog* d, int id) { d->OnCanvasPaint(id); }
    static void canvasMove(CDialog* d, int id, UINT flags, int x, int y) { d->OnCanvasMouseMove(id, flags, x, y); }
};

// ---------------------------------------------------------------------------
// The windows of a running CDialog: a modal dialog, or a main window.

class CDialogWindow : public wxDialog {
public:
    CDialogWindow(CDialog* owner, wxWindow* parent, const wxString& title)
        : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    {
        // A title-bar close is vetoed and becomes an IDCANCEL click. OnCommand then routes it to
        // OnCancel, which decides whether the dialog ends.
        Bind(wxEVT_CLOSE_WINDOW, [owner](wxCloseEvent& e) {
            if (e.CanVeto()) e.Veto();
            CDialogAccess::dispatch(owner, IDCANCEL, BN_CLICKED);
        });
        Bind(wxEVT_ICONIZE, [owner](wxIconizeEvent& e) { CDialogAccess::iconize(owner, e.IsIconized()); });
        // The keys that open a context menu open the system menu, wherever the focus is.
        Bind(wxEVT_CHAR_HOOK, [this, owner](wxKeyEvent& e) {
            // The menu key, or Shift+F10, counts as the context-menu key.
            const bool menuKey = e.GetKeyCode() == WXK_WINDOWS_MENU || (e.GetKeyCode() == WXK_F10 && e.ShiftDown());
            // Other keys, a dialog without a system menu, or a window with no area pass on
            // unchanged. The area is the first child.
            if (!menuKey || !CDialogAccess::hasSystemMenu(owner) || GetChildren().empty()) return e.Skip();
            wxWindow* area = GetChildren().front();
            wxWindow* focus = FindFocus();
            wxPoint at(0, 0);
            // When focus is on a control inside the area, the menu opens just below that control.
            // Otherwise it opens at the area's top-left.
            if (focus && focus != area && area->IsDescendant(focus))
                at = area->ScreenToClient(focus->GetScreenPosition()) + wxPoint(0, focus->GetSize().y);
            CDialogAccess::popUpSystemMenu(owner, area, at);
        });
    }
};

namespace {

class CFrameWindow : public wxFrame {
public:
    CFrameWindow(CDialog* owner, const wxString& title)
        : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE)
    {
        // Menu-bar commands reach the system-menu check and then Dispatch through
        // CDialogAccess::menu.
        Bind(wxEVT_MENU, [owner](wxCommandEvent& e) { CDialogAccess::menu(owner, e.GetId()); });
        Bind(wxEVT_ICONIZE, [owner](wxIconizeEvent& e) { CDialogAccess::iconize(owner, e.IsIconized()); });
        Bind(wxEVT_CLOSE_WINDOW, [owner](wxCloseEvent& e) {
            // The close is vetoed; the window closes only if OnClose ends the loop.
            // CDialogAccess::close also skips OnClose during an exchange.
            if (e.CanVeto()) e.Veto();
            CDialogAccess::close(owner);
        });
        // Keys reach the frame before the focused control: Enter in a list
        // would otherwise be a double click, Esc would end nothing useful.
        Bind(wxEVT_CHAR_HOOK, [owner](wxKeyEvent& e) {
            // A zero from virtualKeyOf is passed on untouched. A key that PreTranslateKey returns
            // TRUE for is consumed here and never reaches the focused control.
            const int vk = virtualKeyOf(e.GetKeyCode());
            if (vk && CDialogAccess::key(owner, vk, e.RawControlDown() ? TRUE : FALSE, keyPressRepeats() ? TRUE : FALSE))
                return;
            e.Skip();
        });
    }
};

// The client area of a dialog or main window: the items live on it, it paints
// what the dialog paints, and it scrolls when the window is smaller than the
// template.
wxScrolledWindow* makeArea(wxWindow* top, CDialog* owner)
{
    // The area is the parent of every template item, and Find searches below it.
    auto* area = new wxScrolledWindow(top, wxID_ANY);
    prepareArea(area, owner->GetTemplate());
    CDialogAccess::bind(area, owner);
    area->Bind(wxEVT_PAINT, [area, owner](wxPaintEvent&) {
        wxPaintDC dc(area);
        // DoPrepareDC shifts the origin by the scroll position, so OnPaint draws in unscrolled
        // area coordinates.
        area->DoPrepareDC(dc);
        CDialogAccess::paint(owner, &dc);
    });
    // Only a dialog shows the system menu as a context menu. A frame shows it in its menu bar
    // through ShowSystemMenu.
    if (dynamic_cast<wxDialog*>(top)) {
        area->Bind(wxEVT_CONTEXT_MENU, [area, owner](wxContextMenuEvent& e) {
            // A position equal to wxDefaultPosition carries no mouse point, so the menu opens at
            // the area's top-left.
            const wxPoint at = e.GetPosition() == wxDefaultPosition ? wxPoint(0, 0) : area->ScreenToClient(e.GetPosition());
            // Without a system menu a control keeps its own (an edit's).
            if (!CDialogAccess::popUpSystemMenu(owner, area, at)) e.Skip();
        });
        // Commands picked from that popup arrive at the area as menu events.
        area->Bind(wxEVT_MENU, [owner](wxCommandEvent& e) { CDialogAccess::menu(owner, e.GetId()); });
    }
    return area;
}

// Linear scan of the template. If several items share the id, it is true when any of them has
// DLG_SORT.
bool isSortedItem(const DlgTemplate& t, int id)
{
    for (const DlgItem& it : t.items)
        if (it.id == id && (it.style & DLG_SORT)) return true;
    return false;
}

// Null for a null window and for controls that hold no item list.
wxItemContainer* container(wxWindow* w) { return dynamic_cast<wxItemContainer*>(w); }

}  // namespace

// ---------------------------------------------------------------------------
// CDialog

CDialog::CDialog(const DlgTemplate& tpl, CWnd* parent) : m_template(tpl), m_parent(parent) {}

CDialog::~CDialog() = default;

void CDialog::BuildItems(wxWindow* parent, double scaleX, double scaleY)
{
    // All per-build state is reset. m_itemWindows is indexed by template position and keeps null
    // for every item that built no window.
    m_radioGroups.clear();
    m_canvases.clear();
    m_itemWindows.assign(m_template.items.size(), nullptr);
    std::vector<BuiltItem> built;
    const DluScale base{scaleX, scaleY};
    const TemplateFont font = templateFont(m_template);
    // Holds the id of the first radio of the current group. Radios 10(G), 11, 12, 20(G), 21 give
    // groups 10:[10,11,12] and 20:[20,21]. A first radio without DLG_GROUP starts a group itself.
    // groupFirst is not reset by other controls, so a later ungrouped radio joins the previous
    // group.
    int groupFirst = -1;
    for (const DlgItem& it : m_template.items) {
        const wxRect r = toPixels(it, base);
        const wxPoint pos = r.GetPosition();
        const wxSize size = r.GetSize();
        wxWindow* frame = nullptr;
        // A null text becomes empty; template text is CP932 and converted to UTF-8.
        wxString text = W(Cp932ToUtf8(it.text ? it.text : ""));
        int id = toWxId(it.id);
        wxWindow* w = nullptr;
        switch (it.kind) {
        case DLG_STATIC: {
            long style = wxST_NO_AUTORESIZE | ((it.style & DLG_RIGHT) ? wxALIGN_RIGHT : wxALIGN_LEFT);
            // A label that does not wrap is ellipsized in the middle when its text is too long.
            if (!staticWraps(it)) style |= wxST_ELLIPSIZE_MIDDLE;
            if (it.style & DLG_SUNKEN) {
                // A label draws no frame of its own on GTK: a sunken panel holds it.
                frame = new wxPanel(parent, wxID_ANY, pos, size, wxBORDER_SUNKEN);
                w = new wxStaticText(frame, id, text, wxDefaultPosition, wxDefaultSize, style);
            } else {
                w = new wxStaticText(parent, id, text, pos, size, style);
            }
            break;
        }
        case DLG_GROUPBOX: w = new wxStaticBox(parent, id, text, pos, size); break;
        case DLG_BUTTON:
        case DLG_DEFBUTTON: {
            auto* b = new wxButton(parent, id, text, pos, size);
            if (it.kind == DLG_DEFBUTTON) b->SetDefault();
            w = b;
            break;
        }
        case DLG_CHECKBOX: w = new wxCheckBox(parent, id, text, pos, size); break;
        case DLG_EDIT: {
            long style = 0;
            // A multiline edit scrolls horizontally instead of wrapping.
            if (it.style & DLG_MULTILINE) style |= wxTE_MULTILINE | wxHSCROLL | wxTE_DONTWRAP;
            if (it.style & DLG_READONLY) style |= wxTE_READONLY;
            w = new wxTextCtrl(parent, id, text, pos, size, style);
            break;
        }
        // The gauge's range is 0 to 100.
        case DLG_PROGRESS: w = new wxGauge(parent, id, 100, pos, size, wxGA_HORIZONTAL | wxGA_SMOOTH); break;
        case DLG_FOLDERTREE: {
            auto* folders =
                new wxGenericDirCtrl(parent, id, wxEmptyString, pos, size, wxDIRCTRL_DIR_ONLY | wxDIRCTRL_3D_INTERNAL);
            // The toolkit's own tree draws with its window's font, not the theme's.
            folders->GetTreeCtrl()->SetFont(toWxFont(font));
            w = folders;
            break;
        }
        case DLG_COMBO: w = new wxChoice(parent, id, pos, size); break;
        case DLG_LIST: w = new wxListBox(parent, id, pos, size, 0, nullptr, wxLB_SINGLE | wxLB_HSCROLL); break;
        case DLG_RADIO: {
            w = new wxRadioButton(parent, id, text, pos, size, (it.style & DLG_GROUP) ? wxRB_GROUP : 0);
            if ((it.style & DLG_GROUP) || groupFirst < 0) groupFirst = it.id;
            m_radioGroups[groupFirst].push_back(it.id);
            break;
        }
        case DLG_SPIN: {
            const int itemId = it.id;
            // Deltas carry the template id, not the toolkit id, and go to OnSpinDelta unless an
            // exchange is running.
            w = makeUpDown(parent, id, pos, size, [this, itemId](int delta) { CDialogAccess::spin(this, itemId, delta); });
            break;
        }
        case DLG_TAB: {
            auto* book = new wxNotebook(parent, id, pos, size);
            const int itemId = it.id;
            book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this, itemId, book](wxBookCtrlEvent& e) {
                // A page change from a notebook nested inside this one propagates up to it. Only
                // the book's own changes are reported, as LBN_SELCHANGE.
                if (e.GetEventObject() == book) Dispatch(itemId, LBN_SELCHANGE);
            });
            w = book;
            break;
        }
        case DLG_GLCANVAS: {
            CanvasFactory make = canvasFactory();
            // Without a factory the item builds no window and is skipped below.
            if (!make) break;
            const int itemId = it.id;
            CanvasCallbacks callbacks;
            callbacks.paint = [this, itemId]() { CDialogAccess::canvasPaint(this, itemId); };
            callbacks.mouseMove = [this, itemId](UINT flags, int x, int y) {
                CDialogAccess::canvasMove(this, itemId, flags, x, y);
            };
            w = make(parent, id, pos, size, callbacks);
            // m_canvases lists the canvases that RunFrame still has to report through
            // OnCanvasReady.
            if (w) m_canvases.push_back(it.id);
            break;
        }
        }
        if (!w) continue;
        // The item's position in the template is taken from its address within the items array.
        m_itemWindows[&it - m_template.items.data()] = w;
        built.push_back({&it, w, frame});
        // DLG_MONO gives a teletype font at the template's point size, unless the template font is
        // already monospace.
        if ((it.style & DLG_MONO) && !font.monospace)
            w->SetFont(wxFont(wxFontInfo(font.points).Family(wxFONTFAMILY_TELETYPE)));
        // Labels, group boxes and tabs take no focus notification.
        if (it.kind != DLG_STATIC && it.kind != DLG_GROUPBOX && it.kind != DLG_TAB) {
            // Focus is a notification of its own (a list that takes the focus).
            const int itemId = it.id;
            w->Bind(wxEVT_SET_FOCUS, [this, itemId](wxFocusEvent& e) {
                Dispatch(itemId, LBN_SETFOCUS);
                e.Skip();
            });
        }
        if (it.style & DLG_DISABLED) w->Disable();
    }
    // For an area, the grandparent is the top-level window, which gives the room for placeItems.
    // For a tab page, the grandparent is the area, so top is null and the room passed is 0.
    auto* top = dynamic_cast<wxTopLevelWindow*>(parent->GetParent());
    // placeItems may settle on a different scale. The one used is kept, so CreatePage and
    // templateSize match the laid-out items.
    const DluScale used = placeItems(built, base, m_template.cy, top ? clientRoom(top) : 0);
    m_scaleX = used.x;
    m_scaleY = used.y;
}

wxWindow* CDialog::GetItemWindow(size_t index) const
{
    // Out-of-range indices, and items that built no window, give null.
    return index < m_itemWindows.size() ? m_itemWindows[index] : nullptr;
}

int CDialog::DoModal()
{
    // A pending quit ends the dialog as cancelled without building anything.
    if (quitPosted()) return IDCANCEL;
    // A template given a menu runs as a main window instead.
    if (m_menu) return RunFrame();
    wxWindow* parent = m_parent ? m_parent->GetSafeWnd() : nullptr;
    // The dialog window lives on this stack frame and is destroyed when DoModal returns.
    CDialogWindow win(this, parent, W(Cp932ToUtf8(m_template.caption)));
    wxScrolledWindow* area = makeArea(&win, this);
    m_window = area;
    m_top = &win;
    // m_window must be set before BuildItems and OnInitDialog, because Find searches below it.
    Attach(&win);
    const DluScale base = fontScale(area, m_template);
    BuildItems(area, base.x, base.y);
    fitToDisplay(&win, parent, area, templateSize(m_template, {m_scaleX, m_scaleY}));

    m_result = IDCANCEL;
    m_endRequested = false;
    // The dialog is listed in running() only while it is up.
    running().push_back(this);
    OnInitDialog();
    // An EndDialog from OnInitDialog, or a pending quit, skips ShowModal. The result is then
    // whatever EndDialog set, or IDCANCEL.
    if (!m_endRequested && !quitPosted()) win.ShowModal();
    running().erase(std::remove(running().begin(), running().end(), this), running().end());
    OnDestroy();

    // Teardown order: attached controls and cached items let go of their windows before this CWnd
    // detaches. m_window is cleared last, so later Find calls give null.
    for (CWnd* c : m_attached) c->Detach();
    m_attached.clear();
    m_items.clear();
    Detach();
    m_window = nullptr;
    m_top = nullptr;
    return m_result;
}

int CDialog::RunFrame()
{
    auto* frame = new CFrameWindow(this, W(Cp932ToUtf8(m_template.caption)));
    wxMenuBar* bar = new wxMenuBar;
    // A menu item with id 0 becomes a separator.
    for (const MenuDef& m : *m_menu) {
        auto* menu = new wxMenu;
        for (const MenuItemDef& item : m.items) {
            if (item.id == 0)
                menu->AppendSeparator();
            else
                menu->Append(item.id, W(Cp932ToUtf8(item.text)));
        }
        bar->Append(menu, W(Cp932ToUtf8(m.title)));
    }
    frame->SetMenuBar(bar);
    wxScrolledWindow* area = makeArea(frame, this);
    m_window = area;
    m_top = frame;
    Attach(frame);
    // Called only after m_top is the frame, because ShowSystemMenu looks for the frame's menu bar.
    ShowSystemMenu();
    const DluScale base = fontScale(area, m_template);
    BuildItems(area, base.x, base.y);
    fitToDisplay(frame, nullptr, area, templateSize(m_template, {m_scaleX, m_scaleY}));

    // m_loop points at this local loop while it runs, so EndDialog can exit it.
    wxGUIEventLoop loop;
    m_loop = &loop;
    m_result = IDCANCEL;
    m_endRequested = false;
    running().push_back(this);
    OnInitDialog();
    if (!m_endRequested && !quitPosted()) {
        frame->Show();
        // A canvas carries a device only once it is on the display: each is
        // reported when it is, from inside the loop.
        std::function<void()> watch = [this, &watch, &loop]() {
            // Polls every 5 ms through CallAfter until each canvas is realized or an end is
            // requested. Each canvas is removed from m_canvases before OnCanvasReady runs for it.
            // The loop and watch are locals of this call.
            for (auto it = m_canvases.begin(); it != m_canvases.end();) {
                auto* canvas = dynamic_cast<CanvasItem*>(Find(*it));
                if (canvas && canvas->IsRealized()) {
                    const int id = *it;
                    it = m_canvases.erase(it);
                    OnCanvasReady(id);
                } else {
                    ++it;
                }
            }
            if (!m_canvases.empty() && !m_endRequested) {
                wxMilliSleep(5);
                // Requeues itself. The lambda holds watch by reference, so every queued call must
                // run before RunFrame returns.
                wxTheApp->CallAfter([&watch]() { watch(); });
            }
        };
        wxTheApp->CallAfter([&watch]() { watch(); });
        if (!m_endRequested) loop.Run();
        // Pending calls of the watcher hold references into this frame.
        m_canvases.clear();
        // Runs the still-queued watcher calls while watch exists. With m_canvases empty, they
        // requeue nothing.
        wxTheApp->ProcessPendingEvents();
    }
    running().erase(std::remove(running().begin(), running().end(), this), running().end());
    m_loop = nullptr;
    OnDestroy();

    for (CWnd* c : m_attached) c->Detach();
    m_attached.clear();
    m_items.clear();
    Detach();
    m_window = nullptr;
    m_top = nullptr;
    // The frame is hidden before deletion, after every handle to it has been cleared.
    frame->Hide();
    delete frame;
    return m_result;
}

BOOL CDialog::CreatePage(int tabId, CDialog& page, const std::string& title)
{
    // In a model run the page gets a model from the outer one, and success means that model
    // exists.
    if (m_model) {
        page.SetModel(m_model->CreatePageModel(tabId, title));
        return page.GetModel() ? TRUE : FALSE;
    }
    auto* book = dynamic_cast<wxNotebook*>(Find(tabId));
    if (!book) return FALSE;
    auto* panel = new wxPanel(book, wxID_ANY);
    page.m_window = panel;
    // A page has no top-level window of its own. ShowMessageBox finds one by walking up from
    // m_window.
    page.m_top = nullptr;
    page.Attach(panel);
    useTemplateFont(panel, page.m_template);
    // The page takes the window's scale, so it fills the tab as the template does.
    const DluScale base = m_scaleX > 0 ? DluScale{m_scaleX, m_scaleY} : fontScale(panel, page.m_template);
    page.BuildItems(panel, base.x, base.y);
    // Bound on the panel, so the page's controls report to the page's Dispatch, not the outer
    // dialog's.
    CDialogAccess::bind(panel, &page);
    // The page is added without being selected.
    book->AddPage(panel, W(title), false);
    return TRUE;
}

int CDialog::RunOn(CDataExchangeHost& model, const std::function<void(CDialog&)>& user)
{
    // A model run builds no windows. Each item accessor goes to the model, and user drives the
    // dialog between OnInitDialog and the return.
    m_model = &model;
    m_result = IDCANCEL;
    m_endRequested = false;
    OnInitDialog();
    if (!m_endRequested && user) user(*this);
    m_model = nullptr;
    return m_result;
}

void CDialog::Notify(int id, int code) { Dispatch(id, code); }

void CDialog::EndDialog(int result)
{
    m_result = result;
    m_endRequested = true;
    // In a model run only the result and flag are recorded.
    if (m_model) return;
    if (auto* d = dynamic_cast<wxDialog*>(m_top)) {
        // A dialog not yet shown modally, or one that OnInitDialog ends, is kept from showing by
        // m_endRequested in DoModal.
        if (d->IsModal()) d->EndModal(toWxId(result));
    } else if (m_loop) {
        // Before the loop runs (from OnInitDialog) the flag alone keeps it from starting.
        auto* loop = static_cast<wxGUIEventLoop*>(m_loop);
        if (loop->IsRunning()) loop->Exit(result);
    }
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    // wasIn lets calls nest. Only the outermost call clears the flag that Dispatch, close and spin
    // check.
    CDataExchange dx(this, saveAndValidate);
    bool wasIn = m_inExchange;
    m_inExchange = true;
    BOOL ok = TRUE;
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        // A CUserException from DoDataExchange means a failed validation, reported as FALSE.
        ok = FALSE;
    }
    m_inExchange = wasIn;
    return ok;
}

// Null before the window exists and after teardown.
wxWindow* CDialog::Find(int id) const { return m_window ? m_window->FindWindow(toWxId(id)) : nullptr; }

bool CDialog::IsSorted(int id) const { return isSortedItem(m_template, id); }

CWnd* CDialog::GetDlgItem(int id)
{
    wxWindow* w = Find(id);
    if (!w) return nullptr;
    // One CWnd per id is cached and reattached on each call. The returned pointer stays valid
    // until DoModal or RunFrame clears m_items.
    auto& slot = m_items[id];
    if (!slot) slot = std::make_unique<CWnd>();
    slot->Attach(w);
    return slot.get();
}

void CDialog::SetDlgItemText(int id, const std::string& text) { SetItemText(id, text); }

std::string CDialog::GetDlgItemText(int id) { return GetItemText(id); }

int CDialog::MessageBox(const std::string& text, const std::string& caption, UINT type)
{
    return ShowMessageBox(text, caption, type);
}

void CDialog::UpdateWindow()
{
    // Processes pending events so changes show during a long operation. It does nothing in a model
    // run or without a window.
    if (m_window && !m_model) wxSafeYield(nullptr, true);
}

BOOL CDialog::OnInitDialog()
{
    // By default it fills the controls from the dialog's data.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // The dialog ends only when the controls validate into the data.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnCommand(int id, int code)
{
    // Only clicks are handled, and only those of IDOK and IDCANCEL.
    if (code != BN_CLICKED) return;
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

void CDialog::Dispatch(int id, int code)
{
    // Notifications are dropped while UpdateData runs, so values set by an exchange do not start
    // change handlers.
    if (m_inExchange) return;
    OnCommand(id, code);
}

void CDialog::Paint(wxDC* dc)
{
    CDC cdc(dc);
    OnPaint(cdc);
}

BOOL CMenu::AppendMenu(UINT flags, UINT id, const char* text)
{
    // A separator is stored as an entry with id 0. Each append rebuilds the shown menu through the
    // owner.
    if (flags & MF_SEPARATOR)
        m_items.push_back({0, std::string()});
    else
        m_items.push_back({id, Cp932ToUtf8(text ? text : "")});
    m_owner.ShowSystemMenu();
    return TRUE;
}

CMenu* CDialog::GetSystemMenu(BOOL revert)
{
    if (revert) {
        // revert empties the system menu and removes it from view.
        m_systemMenu.RemoveAll();
        ShowSystemMenu();
    }
    return &m_systemMenu;
}

void CDialog::ShowSystemMenu()
{
    // A dialog shows it as a context menu, made when it opens.
    auto* frame = dynamic_cast<wxFrame*>(m_top);
    // A dialog has no menu bar, so this does nothing there.
    wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
    if (!bar) return;
    const wxString title = W(Cp932ToUtf8("ヘルプ(&H)"));
    // The system menu lives in the menu bar under this title. It is found by its label, or
    // appended as the last menu.
    int at = bar->FindMenu(wxMenuItem::GetLabelText(title));
    if (at == wxNOT_FOUND) {
        bar->Append(new wxMenu, title);
        at = static_cast<int>(bar->GetMenuCount()) - 1;
    }
    wxMenu* menu = bar->GetMenu(static_cast<size_t>(at));
    while (menu->GetMenuItemCount() > 0) menu->Destroy(menu->FindItemByPosition(0));
    // The old items are removed first. When nothing is left to show, the whole menu is taken out
    // of the bar.
    if (!CDialogAccess::fillMenu(*menu, m_systemMenu)) delete bar->Remove(static_cast<size_t>(at));
}

namespace {

wxIcon iconOf(const wxImage& image, int size)
{
    wxIcon icon;
    // The image is scaled to a size x size square.
    icon.CopyFromBitmap(wxBitmap(image.Scale(size, size, wxIMAGE_QUALITY_HIGH)));
    return icon;
}

}  // namespace

void CDialog::SetIcon(const CUiImage* icon, BOOL bigIcon)
{
    (bigIcon ? m_bigIcon : m_smallIcon) = icon && icon->IsLoaded() ? icon : nullptr;
    // An image that is not loaded counts as no icon.
    ApplyIcons(false);
}

void CDialog::ApplyIcons(bool minimised)
{
    auto* top = dynamic_cast<wxTopLevelWindow*>(m_top);
    if (!top) return;
    // The platform's big icon is 32 pixels, its small one 16; the picture's
    // own size serves the desktops that show larger ones.
    wxIconBundle icons;
    // When minimised, the drag icon from OnQueryDragIcon replaces both icons if it is non-null.
    const CUiImage* drag = minimised ? OnQueryDragIcon() : nullptr;
    const CUiImage* big = drag ? drag : m_bigIcon;
    const CUiImage* small = drag ? drag : m_smallIcon;
    if (big) {
        const wxImage& image = big->m_data->image;
        icons.AddIcon(iconOf(image, 32));
        // A 64-pixel-wide image gives 32 and 64 pixel big icons, plus a 16 pixel small one when a
        // small image is set.
        if (image.GetWidth() > 32) icons.AddIcon(iconOf(image, image.GetWidth()));
    }
    if (small) icons.AddIcon(iconOf(small->m_data->image, 16));
    // With no icons at all, the window keeps the ones it had.
    if (!icons.IsEmpty()) top->SetIcons(icons);
}

// ---------------------------------------------------------------------------
// The controls by id.

std::string CDialog::GetItemText(int id)
{
    // Each item accessor below goes to the model first in a model run.
    if (m_model) return m_model->GetItemText(id);
    return getText(Find(id));
}

void CDialog::SetItemText(int id, const std::string& text)
{
    if (m_model) return m_model->SetItemText(id, text);
    setText(Find(id), text);
}

int CDialog::GetItemCheck(int id)
{
    if (m_model) return m_model->GetItemCheck(id);
    auto* c = dynamic_cast<wxCheckBox*>(Find(id));
    // A missing item, or one that is not a checkbox, reads as unchecked.
    return c && c->GetValue() ? BST_CHECKED : BST_UNCHECKED;
}

void CDialog::SetItemCheck(int id, int state)
{
    if (m_model) return m_model->SetItemCheck(id, state);
    if (auto* c = dynamic_cast<wxCheckBox*>(Find(id))) c->SetValue(state == BST_CHECKED);
}

void CDialog::FocusItem(int id)
{
    if (m_model) return m_model->FocusItem(id);
    wxWindow* w = Find(id);
    if (!w) return;
    w->SetFocus();
    // Focusing an edit also selects all its text.
    if (auto* t = dynamic_cast<wxTextCtrl*>(w)) t->SelectAll();
}

void CDialog::FocusItemIfNone(int id)
{
    if (m_model || !m_window) return;
    wxWindow* focus = wxWindow::FindFocus();
    // Focus is left alone when an enabled window of the same top-level window already has it.
    if (focus && focus->IsEnabled() && wxGetTopLevelParent(focus) == wxGetTopLevelParent(m_window)) return;
    if (wxWindow* w = Find(id)) w->SetFocus();
}

bool CDialog::AttachItem(int id, CWnd& control)
{
    if (m_model) return m_model->AttachItem(id, control);
    wxWindow* w = Find(id);
    if (!w) return false;
    control.Attach(w);
    // Each control is listed once, so teardown detaches each one once.
    if (std::find(m_attached.begin(), m_attached.end(), &control) == m_attached.end()) m_attached.push_back(&control);
    return true;
}

int CDialog::GetItemSel(int id)
{
    if (m_model) return m_model->GetItemSel(id);
    if (!m_window) return -1;
    // A radio group is named by the id of its first radio, and its selection is the index within
    // the group. For group 10:[10,11,12] with 12 checked, the result is 2. With none checked, it
    // is -1.
    auto group = m_radioGroups.find(id);
    if (group != m_radioGroups.end()) {
        for (size_t i = 0; i < group->second.size(); ++i) {
            auto* r = dynamic_cast<wxRadioButton*>(Find(group->second[i]));
            if (r && r->GetValue()) return static_cast<int>(i);
        }
        return -1;
    }
    wxWindow* w = Find(id);
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(w)) return book->GetSelection();
    auto* c = container(w);
    return c ? c->GetSelection() : -1;
}

void CDialog::SetItemSel(int id, int index)
{
    if (m_model) return m_model->SetItemSel(id, index);
    if (!m_window) return;
    auto group = m_radioGroups.find(id);
    if (group != m_radioGroups.end()) {
        for (size_t i = 0; i < group->second.size(); ++i) {
            // The radio at index is checked and every other one in the group is set off, so an
            // out-of-range index leaves none checked.
            if (auto* r = dynamic_cast<wxRadioButton*>(Find(group->second[i])))
                r->SetValue(static_cast<int>(i) == index);
        }
        return;
    }
    wxWindow* w = Find(id);
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(w)) {
        // An out-of-range page index is ignored. ChangeSelection sends no page-change event, so no
        // LBN_SELCHANGE is dispatched.
        if (index >= 0 && index < static_cast<int>(book->GetPageCount())) book->ChangeSelection(index);
        return;
    }
    // An out-of-range index clears the selection.
    if (auto* c = container(w))
        c->SetSelection(index >= 0 && index < static_cast<int>(c->GetCount()) ? index : wxNOT_FOUND);
}

void CDialog::SetItemStrings(int id, const std::vector<std::string>& items)
{
    if (m_model) return m_model->SetItemStrings(id, items);
    auto* c = container(Find(id));
    if (!c) return;
    std::vector<std::string> ordered = items;
    // A sorted item gets a sorted copy, and the caller's vector is left unchanged.
    if (IsSorted(id)) SortDialogStrings(ordered);
    c->Clear();
    for (const std::string& item : ordered) c->Append(W(item));
}

int CDialog::GetItemCount(int id)
{
    if (m_model) return m_model->GetItemCount(id);
    wxWindow* w = Find(id);
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(w)) return static_cast<int>(book->GetPageCount());
    auto* c = container(w);
    // Items without a list count as empty.
    return c ? static_cast<int>(c->GetCount()) : 0;
}

std::string CDialog::GetItemString(int id, int index)
{
    if (m_model) return m_model->GetItemString(id, index);
    auto* c = container(Find(id));
    // Out-of-range indices give an empty string.
    if (!c || index < 0 || index >= static_cast<int>(c->GetCount())) return std::string();
    return U(c->GetString(static_cast<unsigned>(index)));
}

int CDialog::AddItemString(int id, const std::string& text)
{
    if (m_model) return m_model->AddItemString(id, text);
    auto* c = container(Find(id));
    if (!c) return -1;
    // A sorted item inserts at the position SortedInsertIndex gives instead of appending. Either
    // way the new item's index is returned.
    if (IsSorted(id)) return InsertItemString(id, SortedInsertIndex(*this, id, text), text);
    return c->Append(W(text));
}

int CDialog::InsertItemString(int id, int index, const std::string& text)
{
    if (m_model) return m_model->InsertItemString(id, index, text);
    auto* c = container(Find(id));
    // An index equal to the count appends at the end.
    if (!c || index < 0 || index > static_cast<int>(c->GetCount())) return -1;
    return c->Insert(W(text), static_cast<unsigned>(index));
}

void CDialog::DeleteItemString(int id, int index)
{
    if (m_model) return m_model->DeleteItemString(id, index);
    auto* c = container(Find(id));
    if (c && index >= 0 && index < static_cast<int>(c->GetCount())) c->Delete(static_cast<unsigned>(index));
}

void CDialog::SetItemData(int id, int index, intptr_t data)
{
    if (m_model) return m_model->SetItemData(id, index, data);
    auto* c = container(Find(id));
    if (c && index >= 0 && index < static_cast<int>(c->GetCount()))
        c->SetClientData(static_cast<unsigned>(index), reinterpret_cast<void*>(data));
}

intptr_t CDialog::GetItemData(int id, int index)
{
    if (m_model) return m_model->GetItemData(id, index);
    auto* c = container(Find(id));
    // Gives 0 when the control holds no untyped client data.
    if (!c || index < 0 || index >= static_cast<int>(c->GetCount()) || !c->HasClientUntypedData()) return 0;
    return reinterpret_cast<intptr_t>(c->GetClientData(static_cast<unsigned>(index)));
}

void CDialog::EnableItem(int id, bool enable)
{
    if (m_model) return m_model->EnableItem(id, enable);
    if (wxWindow* w = Find(id)) w->Enable(enable);
}

bool CDialog::IsItemEnabled(int id)
{
    if (m_model) return m_model->IsItemEnabled(id);
    wxWindow* w = Find(id);
    return w && w->IsEnabled();
}

void CDialog::EnableMenuItem(int id, bool enable)
{
    if (m_model) return m_model->EnableMenuItem(id, enable);
    auto* frame = dynamic_cast<wxFrame*>(m_top);
    // The id is checked against the menu bar before it is enabled or disabled.
    if (frame && frame->GetMenuBar() && frame->GetMenuBar()->FindItem(id)) frame->GetMenuBar()->Enable(id, enable);
}

void CDialog::SelectItemText(int id, int start, int end)
{
    if (m_model) return m_model->SelectItemText(id, start, end);
    if (auto* t = dynamic_cast<wxTextCtrl*>(Find(id))) {
        t->SetSelection(start, end);
        // The view scrolls so that the selection's end is visible.
        t->ShowPosition(end);
    }
}

void CDialog::SetWindowTitle(const std::string& text)
{
    if (m_model) return m_model->SetWindowTitle(text);
    if (auto* tl = dynamic_cast<wxTopLevelWindow*>(m_top)) tl->SetTitle(W(text));
}

void CDialog::ShowExchangeMessage(const std::string& text)
{
    if (m_model) return m_model->ShowExchangeMessage(text);
    showMessageBox(m_top, text, appName(), UINT(MB_OK) | MB_ICONEXCLAMATION);
}

int CDialog::ShowMessageBox(const std::string& text, const std::string& caption, UINT type)
{
    if (m_model) return m_model->ShowMessageBox(text, caption, type);
    // m_top is the owner, or else the nearest top-level ancestor of m_window, as for a tab page.
    wxWindow* owner = m_top;
    for (wxWindow* w = m_window; !owner && w; w = w->GetParent())
        if (w->IsTopLevel()) owner = w;
    return showMessageBox(owner, text, caption, type);
}

int CDialog::RunChildDialog(CDialog& child)
{
    if (m_model) return m_model->RunChildDialog(child);
    return child.DoModal();
}

int CDialog::RunFileDialog(CFileDialog& dialog)
{
    if (m_model) return m_model->RunFileDialog(dialog);
    return dialog.DoModal();
}

WinWindow* CDialog::GetCanvasWindow(int id)
{
    if (m_model) return m_model->GetCanvasWindow(id);
    auto* canvas = dynamic_cast<CanvasItem*>(Find(id));
    // The device window is null until the canvas is realized, and for items that are not canvases.
    return canvas ? canvas->GetDeviceWindow() : nullptr;
}

void CDialog::PumpMessages()
{
    if (m_model) return m_model->PumpMessages();
    UiPumpMessages();
}

// Modal dialogs built from templates: the controls are laid out from the
// templates' dialog units in the face each template names (UiLayout.cpp says
// how), members are exchanged through DoDataExchange, and control
// notifications arrive in OnCommand.
//
// A dialog given a menu runs as a program's main window instead: a frame with
// a menu bar and a panel laid out like the template, ended by EndDialog like
// any dialog. A dialog can also be a page of a tab control inside another one.
// And a dialog can run on a model of its controls instead of widgets
// (RunOn), which is how its logic is tested without a display.
#pragma once
#include "platform/ui/DataExchange.h"
#include "platform/ui/Image.h"
#include "platform/ui/Wnd.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CDialogWindow;
class wxWindow;
class wxBookCtrlBase;

enum DlgItemKind {
    DLG_STATIC,
    DLG_BUTTON,
    DLG_DEFBUTTON, // the default push button
    DLG_CHECKBOX,  // automatic check box
    DLG_EDIT,
    DLG_PROGRESS,   // range 0 to 100 until set
    DLG_FOLDERTREE, // folders only
    DLG_COMBO,      // drop-down list, no typing
    DLG_LIST,       // list box, one selection
    DLG_RADIO,      // radio button; DLG_GROUP starts a group
    DLG_GROUPBOX,   // a frame with a title around other items
    DLG_SPIN,       // up-down buttons: OnSpinDelta with +1 or -1
    DLG_TAB,        // tab control whose pages are dialogs (CreatePage)
    DLG_GLCANVAS,   // an OpenGL drawable for a graphics device (UiEnableGLCanvas)
};

// Item styles.
enum : unsigned {
    DLG_SUNKEN = 1,     // sunken frame around a static
    DLG_RIGHT = 2,      // right-aligned static text
    DLG_DISABLED = 4,   // starts disabled
    DLG_GROUP = 8,      // the first radio button of a group
    DLG_SORT = 16,      // a combo or list that keeps its entries sorted (SortDialogStrings)
    DLG_MULTILINE = 32, // an edit of several lines with both scroll bars
    DLG_READONLY = 64,  // an edit that cannot be typed into
    DLG_MONO = 128,     // a list or edit in a fixed-width font
};

// One control: id (-1 for none), kind, rectangle in dialog units (left, top,
// width, height), text, styles. Template texts are resource strings, code
// page 932 like every literal of our sources.
struct DlgItem {
    int id;
    DlgItemKind kind;
    int x, y, cx, cy;
    const char* text;
    unsigned style;
};

struct DlgTemplate {
    const char* caption; // code page 932
    int cx, cy;          // client size in dialog units
    std::vector<DlgItem> items;
    // The face (code page 932) and size in points the template names; the
    // nearest installed face stands in for it. The programs' templates are
    // all in the one their main windows name.
    const char* face = "ＭＳ ゴシック";
    int points = 9;
};

// A menu bar: its menus, each with items; an item with id 0 is a separator.
struct MenuItemDef {
    int id;
    const char* text; // code page 932; "&" marks the mnemonic
};
struct MenuDef {
    const char* title;
    std::vector<MenuItemDef> items;
};
using MenuTemplate = std::vector<MenuDef>;

// Menu item flags, with their Windows values.
enum : UINT { MF_STRING = 0x0, MF_SEPARATOR = 0x800 };

class CDialog;

// A window's system menu. This desktop gives a program no system menu to
// extend, so the items a program appends go where its users look for them: the
// last menu of a main window's menu bar, "ヘルプ(&H)"; in a dialog, the
// context menu of its client area (right button, the Menu key, Shift+F10).
// Their commands reach OnSysCommand.
class CMenu {
public:
    explicit CMenu(CDialog& owner) : m_owner(owner) {}
    // An item (MF_STRING, text in code page 932, "&" before the mnemonic) or
    // a separator (MF_SEPARATOR).
    BOOL AppendMenu(UINT flags, UINT id = 0, const char* text = nullptr);
    struct Item {
        UINT id; // 0 for a separator
        std::string text; // UTF-8
    };
    const std::vector<Item>& GetItems() const { return m_items; }
    void RemoveAll() { m_items.clear(); }

private:
    CDialog& m_owner;
    std::vector<Item> m_items;
};

class CDialog : public CWnd, public CDataExchangeHost {
public:
    explicit CDialog(const DlgTemplate& tpl, CWnd* parent = nullptr);
    ~CDialog() override;

    // Creates the window and its controls, runs OnInitDialog and the modal
    // loop, destroys the window. Returns the value given to EndDialog; IDCANCEL
    // at once when the program has been asked to quit.
    virtual int DoModal();
    // Ends the modal loop with result (also from OnInitDialog: the dialog then never shows).
    void EndDialog(int result);

    // Makes DoModal run a main window with this menu bar (before DoModal).
    void SetMenu(const MenuTemplate* menu) { m_menu = menu; }
    // The system menu (while the window runs, from OnInitDialog on); revert
    // empties it first.
    CMenu* GetSystemMenu(BOOL revert);
    // The picture the window shows as its big (task switcher) or small (title
    // bar) icon; it stays the caller's and must outlive the window.
    void SetIcon(const CUiImage* icon, BOOL bigIcon);
    // While the window runs: page is created on a new tab of the tab control
    // tabId, titled title (UTF-8). The page's controls notify the page.
    BOOL CreatePage(int tabId, CDialog& page, const std::string& title);

    // Runs the dialog on a model of its controls instead of widgets: the
    // model answers every host call, OnInitDialog runs, then `user` acts (on
    // the model, and through Notify); the result is what EndDialog got.
    int RunOn(CDataExchangeHost& model, const std::function<void(CDialog&)>& user);
    // Binds the dialog to a model without running it (a page of a model run).
    void SetModel(CDataExchangeHost* model) { m_model = model; }
    CDataExchangeHost* GetModel() const { return m_model; }
    // A control's notification as the window would send it (ignored during an exchange).
    void Notify(int id, int code);
    bool IsEnded() const { return m_endRequested; }

    // While the window runs: the template it was built from and the control
    // made for each of its items, in template order (null where none was
    // made), for checks of the layout.
    const DlgTemplate& GetTemplate() const { return m_template; }
    wxWindow* GetItemWindow(size_t index) const;

    // Members to controls (FALSE) or controls to members with validation (TRUE).
    // False when a field failed; its message has been shown.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    CWnd* GetDlgItem(int id);
    void SetDlgItemText(int id, const std::string& text);
    std::string GetDlgItemText(int id);
    // A message box owned by this dialog (by no window while it does not run).
    int MessageBox(const std::string& text, const std::string& caption, UINT type = MB_OK);
    // Repaints now while the program works inside a handler; input to every
    // window is held off meanwhile.
    void UpdateWindow();

    // CDataExchangeHost: the widgets, or the model of a model run.
    std::string GetItemText(int id) override;
    void SetItemText(int id, const std::string& text) override;
    int GetItemCheck(int id) override;
    void SetItemCheck(int id, int state) override;
    void FocusItem(int id) override;
    // Gives item id the focus when no enabled control of the window has it
    // (the one that had it was disabled): keys reach PreTranslateKey only
    // through a control with the focus.
    void FocusItemIfNone(int id);
    bool AttachItem(int id, CWnd& control) override;
    void ShowExchangeMessage(const std::string& text) override;
    int GetItemSel(int id) override;
    void SetItemSel(int id, int index) override;
    void SetItemStrings(int id, const std::vector<std::string>& items) override;
    int GetItemCount(int id) override;
    std::string GetItemString(int id, int index) override;
    int AddItemString(int id, const std::string& text) override;
    int InsertItemString(int id, int index, const std::string& text) override;
    void DeleteItemString(int id, int index) override;
    void SetItemData(int id, int index, intptr_t data) override;
    intptr_t GetItemData(int id, int index) override;
    void EnableItem(int id, bool enable) override;
    bool IsItemEnabled(int id) override;
    void EnableMenuItem(int id, bool enable) override;
    void SelectItemText(int id, int start, int end) override;
    void SetWindowTitle(const std::string& text) override;
    int ShowMessageBox(const std::string& text, const std::string& caption, UINT type) override;
    int RunChildDialog(CDialog& child) override;
    int RunFileDialog(CFileDialog& dialog) override;
    WinWindow* GetCanvasWindow(int id) override;
    void PumpMessages() override;

protected:
    // Exchanges members to controls; returns TRUE.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX) {}
    // Validates the members, then ends with IDOK.
    virtual void OnOK();
    virtual void OnCancel();
    // A control's notification. The default runs OnOK and OnCancel for the
    // buttons IDOK and IDCANCEL. Notifications that a data exchange causes do
    // not arrive.
    virtual void OnCommand(int id, int code);
    // Paints on the client area after the controls have painted themselves.
    virtual void OnPaint(CDC& dc) {}
    // A main window's close box; the default is OnCancel.
    virtual void OnClose() { OnCancel(); }
    // A key pressed anywhere in a main window, before the control with the
    // focus gets it (virtual-key code, Ctrl held, and whether it is the
    // keyboard repeating a key held down). TRUE consumes it.
    virtual BOOL PreTranslateKey(int vk, BOOL ctrl, BOOL repeat) { return FALSE; }
    // A spin button stepped by delta (+1 up, -1 down).
    virtual void OnSpinDelta(int id, int delta) {}
    // A canvas item: its paint, the mouse moving over it (MK_ flags, client
    // pixels), and, once, the moment it can carry a graphics device.
    virtual void OnCanvasPaint(int id) {}
    virtual void OnCanvasMouseMove(int id, UINT flags, int x, int y) {}
    virtual void OnCanvasReady(int id) {}
    // The window is about to go, its controls still there (after the loop ended).
    virtual void OnDestroy() {}
    // A command of the system menu (an item a program appended). The window's
    // own commands (move, size, close) are the window manager's and never come.
    virtual void OnSysCommand(UINT id, LPARAM lParam) {}
    // The icon the minimised window shows (null: the icons SetIcon gave).
    virtual const CUiImage* OnQueryDragIcon() { return nullptr; }

private:
    friend class CDialogWindow;
    friend struct CDialogAccess;
    friend class CMenu;
    // Puts the system menu where this desktop shows it (CMenu).
    void ShowSystemMenu();
    void ApplyIcons(bool minimised);
    void Dispatch(int id, int code);
    void Paint(wxDC* dc);
    wxWindow* Find(int id) const;
    bool IsSorted(int id) const;
    // Builds the items on parent at a scale (pixels per dialog unit), grown
    // until their texts fit into the scale kept in m_scaleX and m_scaleY.
    void BuildItems(wxWindow* parent, double scaleX, double scaleY);
    int RunFrame();

    const DlgTemplate& m_template;
    CWnd* m_parent;
    const MenuTemplate* m_menu = nullptr;
    wxWindow* m_window = nullptr; // root of the items: the dialog, a frame's panel, or a page
    wxWindow* m_top = nullptr;    // the dialog or frame (null for a page)
    CDataExchangeHost* m_model = nullptr;
    void* m_loop = nullptr;       // a main window's event loop while it runs
    std::vector<CWnd*> m_attached; // control objects bound to items, detached at the end
    std::vector<wxWindow*> m_itemWindows; // the control of each template item while the window runs
    double m_scaleX = 0, m_scaleY = 0;     // pixels per dialog unit of the running window
    std::map<int, std::unique_ptr<CWnd>> m_items; // handles for GetDlgItem
    int m_result = IDCANCEL;
    bool m_endRequested = false;
    bool m_inExchange = false;
    std::map<int, std::vector<int>> m_radioGroups; // first id -> the group's ids
    std::vector<int> m_canvases;                   // canvas items not yet reported ready
    CMenu m_systemMenu{*this};
    const CUiImage* m_bigIcon = nullptr;
    const CUiImage* m_smallIcon = nullptr;
};

// Lets templates hold DLG_GLCANVAS items (the graphics programs call it once
// before their first window).
void UiEnableGLCanvas();

// Modal dialogs built from templates: the controls are laid out in dialog
// units as the templates give them, members are exchanged through
// DoDataExchange, and control notifications arrive in OnCommand.
#pragma once
#include "platform/ui/DataExchange.h"
#include "platform/ui/Image.h"
#include "platform/ui/Wnd.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CDialogWindow;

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
};

// Item styles.
enum : unsigned {
    DLG_SUNKEN = 1,   // sunken frame around a static
    DLG_RIGHT = 2,    // right-aligned static text
    DLG_DISABLED = 4, // starts disabled
    DLG_GROUP = 8,    // the first radio button of a group
    DLG_SORT = 16,    // a combo or list that keeps its entries sorted (SortDialogStrings)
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

    // CDataExchangeHost
    std::string GetItemText(int id) override;
    void SetItemText(int id, const std::string& text) override;
    int GetItemCheck(int id) override;
    void SetItemCheck(int id, int state) override;
    void FocusItem(int id) override;
    bool AttachItem(int id, CWnd& control) override;
    void ShowExchangeMessage(const std::string& text) override;
    int GetItemSel(int id) override;
    void SetItemSel(int id, int index) override;
    void SetItemStrings(int id, const std::vector<std::string>& items) override;
    int GetItemCount(int id) override;
    std::string GetItemString(int id, int index) override;

private:
    friend class CDialogWindow;
    void Dispatch(int id, int code);
    void Paint(wxDC* dc);

    const DlgTemplate& m_template;
    CWnd* m_parent;
    CDialogWindow* m_window = nullptr;
    std::vector<CWnd*> m_attached; // control objects bound to items, detached at the end
    std::map<int, std::unique_ptr<CWnd>> m_items; // handles for GetDlgItem
    int m_result = IDCANCEL;
    bool m_endRequested = false;
    bool m_inExchange = false;
    std::map<int, std::vector<int>> m_radioGroups; // first id -> the group's ids
};

// Dialog data exchange: members copied to and from a dialog's controls with
// the rules and messages of the framework the dialogs were written for. An
// exchange towards the members validates each field in turn; the first field
// that fails shows its message, gets the focus and ends the exchange.
// Texts are UTF-8.
#pragma once
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CWnd;
class CDialog;
class CFileDialog;
struct WinWindow;

// What an exchange needs of a dialog. CDialog implements it over its widgets.
class CDataExchangeHost {
public:
    virtual ~CDataExchangeHost() = default;
    virtual std::string GetItemText(int id) = 0;
    virtual void SetItemText(int id, const std::string& text) = 0;
    virtual int GetItemCheck(int id) = 0; // BST_UNCHECKED or BST_CHECKED
    virtual void SetItemCheck(int id, int state) = 0;
    // Gives the control the focus; an edit box also gets its text selected.
    virtual void FocusItem(int id) = 0;
    // Binds a control object to the item; false when there is no such item.
    virtual bool AttachItem(int id, CWnd& control) = 0;
    // The exchange's message box (OK only, exclamation icon).
    virtual void ShowExchangeMessage(const std::string& text) = 0;

    // Drop-down lists, list boxes and radio groups (a group by the id of its
    // first button). The selected index, -1 for none; selecting -1 selects
    // nothing. Entries keep the order they are given in, unless the control
    // sorts (see SortDialogStrings).
    virtual int GetItemSel(int id) { return -1; }
    virtual void SetItemSel(int id, int index) {}
    virtual void SetItemStrings(int id, const std::vector<std::string>& items) {}
    virtual int GetItemCount(int id) { return 0; }
    virtual std::string GetItemString(int id, int index) { return std::string(); }

    // Entries one at a time. A sorting list puts an added entry in its place
    // (DialogStringLess); the index where it went, or -1.
    virtual int AddItemString(int id, const std::string& text) { return -1; }
    virtual int InsertItemString(int id, int index, const std::string& text) { return -1; }
    virtual void DeleteItemString(int id, int index) {}
    // The value an entry carries (a command code, a layer number); 0 unset.
    virtual void SetItemData(int id, int index, intptr_t data) {}
    virtual intptr_t GetItemData(int id, int index) { return 0; }
    // Enabling of controls and of menu items.
    virtual void EnableItem(int id, bool enable) {}
    virtual bool IsItemEnabled(int id) { return true; }
    virtual void EnableMenuItem(int id, bool enable) {}
    // Selects characters start to end of an edit and scrolls the caret into view.
    virtual void SelectItemText(int id, int start, int end) {}
    // The window's title.
    virtual void SetWindowTitle(const std::string& text) {}
    // A message box owned by the window: the answer (IDOK, IDYES, IDNO, IDCANCEL).
    virtual int ShowMessageBox(const std::string& text, const std::string& caption, UINT type) { return 2; }
    // A modal dialog or file dialog opened by this one; IDOK or IDCANCEL.
    virtual int RunChildDialog(CDialog& child) { return 2; }
    virtual int RunFileDialog(CFileDialog& dialog) { return 2; }
    // The window handle a graphics device draws into through a canvas item;
    // null while there is none.
    virtual WinWindow* GetCanvasWindow(int id) { return nullptr; }
    // Runs the window messages that are waiting (the play loop's pump).
    virtual void PumpMessages() {}
    // A model for a tab page's controls (model runs only; see CDialog::RunOn).
    virtual CDataExchangeHost* CreatePageModel(int tabId, const std::string& title) { return nullptr; }
};

enum { BST_UNCHECKED = 0, BST_CHECKED = 1 };

// Thrown by CDataExchange::Fail and caught by the exchange's caller
// (CDialog::UpdateData), which then reports failure.
struct CUserException {};

class CDataExchange {
public:
    CDataExchange(CDataExchangeHost* host, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(host) {}

    BOOL m_bSaveAndValidate;       // TRUE: controls to members, with validation
    CDataExchangeHost* m_pDlgWnd;
    int m_idLastControl = 0;       // the field being exchanged, for Fail
    BOOL m_bEditLastControl = FALSE;

    int PrepareCtrl(int id);
    int PrepareEditCtrl(int id);
    // Puts the focus on the field being exchanged and abandons the exchange.
    [[noreturn]] void Fail();
};

void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Text(CDataExchange* pDX, int id, float& value); // six significant digits
void DDX_Check(CDataExchange* pDX, int id, int& value);
// The selected entry's index (-1 for none).
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
// The selected entry's text (empty for none); towards the control the entry
// whose text is exactly the value (letter case counts) is selected, or none.
void DDX_CBString(CDataExchange* pDX, int id, std::string& value);
// The checked button of the radio group that starts at id (-1 for none).
void DDX_Radio(CDataExchange* pDX, int id, int& value);
// The index of the entry that is exactly text (letter case counts), or -1.
int FindDialogString(CDataExchangeHost& host, int id, const std::string& text);
// The order of sorted lists: the empty entry first, then ASCII letters
// without regard to case, then the code page 932 bytes.
void SortDialogStrings(std::vector<std::string>& items);
bool DialogStringLess(const std::string& a, const std::string& b);
// Where a sorting list puts a new entry: after every entry not above it.
int SortedInsertIndex(CDataExchangeHost& host, int id, const std::string& text);

// Range checks of the value just exchanged; only when saving.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal);

// The text rules. Blanks and tabs may stand around a number; an integer has an
// optional sign and at least one decimal digit and must fit its type; an
// unsigned one has no '-'; a float is a finite decimal number within the range
// of float. Nothing else may follow.
bool ParseDialogInt(const std::string& text, int& value);
bool ParseDialogUInt(const std::string& text, UINT& value);
bool ParseDialogFloat(const std::string& text, float& value);
// A float as the exchange writes it: "%.6g" in the "C" locale.
std::string FormatDialogFloat(float value);

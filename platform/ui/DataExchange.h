// Dialog data exchange: members copied to and from a dialog's controls with
// the rules and messages of the framework the dialogs were written for. An
// exchange towards the members validates each field in turn; the first field
// that fails shows its message, gets the focus and ends the exchange.
// Texts are UTF-8.
#pragma once
#include "platform/win/WinTypes.h"

#include <string>

class CWnd;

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

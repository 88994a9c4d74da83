// Parameters of SetExist, EnableDamaging and EnableAttacking: "TRUE" or
// "FALSE" as text, and whether the flag is drawn at random instead.
#pragma once
#include <string>

#include "editor/dialogs/ExchangeDialog.h"

class CComSetBoolDlg : public CExchangeDialog {
public:
    enum { IDC_LABEL = 1042, IDC_VALUE = 1041, IDC_RANDOM = 1089 };
    explicit CComSetBoolDlg(CWnd* parent = nullptr);

    std::string m_label;  // code page 932
    std::string m_value;  // "TRUE", "FALSE" or "" for none
    int m_random = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

// The name a copy gets, beside the name of what is copied.
#pragma once
#include <string>

#include "editor/dialogs/ExchangeDialog.h"

class CDuplicateDlg : public CExchangeDialog {
public:
    enum { IDC_SOURCE = 1040, IDC_NAME = 1002 };
    explicit CDuplicateDlg(CWnd* parent = nullptr);

    std::string m_source;  // code page 932, shown only
    std::string m_name;    // code page 932, trimmed

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};

// The name of a time chart, for a new one, a rename or a copy.
#pragma once
#include <string>

#include "editor/dialogs/ExchangeDialog.h"

class CTimeChartNameDlg : public CExchangeDialog {
public:
    enum { IDC_NAME = 1002 };
    explicit CTimeChartNameDlg(CWnd* parent = nullptr);

    std::string m_name;      // code page 932
    std::string m_prevName;  // the name it opened with, trimmed

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};

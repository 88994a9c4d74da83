// The data file's text as a save would write it, to read only.
#pragma once
#include <string>

#include "editor/dialogs/ExchangeDialog.h"

class CCodeViewDlg : public CExchangeDialog {
public:
    enum { IDC_TEXT = 1002 };
    explicit CCodeViewDlg(CWnd* parent = nullptr);

    std::string m_text;  // code page 932, lines ending in "\n"

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Parameters of SpecifyNextFrame, SetShield and SetPower: a value of 0 to
// 2000000000 with a random width and offset of any sign.
#pragma once
#include <string>

#include "base/RndNum.h"
#include "editor/dialogs/ExchangeDialog.h"

class CComSetIntDlg : public CExchangeDialog {
public:
    enum { IDC_LABEL = 1042, IDC_VALUE = 1002, IDC_WIDTH = 1003, IDC_OFFSET = 1004 };
    explicit CComSetIntDlg(CWnd* parent = nullptr);
    CGRndLong GetRndValue() const { return CGRndLong(m_value, m_width, m_offset); }

    std::string m_label;  // code page 932
    int m_value = 0;
    int m_width = 0;
    int m_offset = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

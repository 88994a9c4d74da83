// Parameters of the axis commands (SetPos, AddPos, SetVel, AddVel, SetAcc,
// AddAcc): the axis and a random-capable value.
#pragma once
#include <string>

#include "base/RndNum.h"
#include "editor/dialogs/ExchangeDialog.h"

class CComSetAxisValueDlg : public CExchangeDialog {
public:
    enum { IDC_LABEL = 1042, IDC_AXIS = 1047, IDC_VALUE = 1002, IDC_WIDTH = 1003, IDC_OFFSET = 1004 };
    explicit CComSetAxisValueDlg(CWnd* parent = nullptr);
    CGRndFloat GetRndValue() const { return CGRndFloat(m_value, m_width, m_offset); }

    std::string m_label;  // code page 932
    int m_axis = -1;
    float m_value = 0.0f;
    float m_width = 0.0f;
    float m_offset = 0.0f;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

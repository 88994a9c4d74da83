// Parameters of the alpha commands (SetAlpha, AddAlpha, AddAlphaVel,
// SetAlphaAcc, AddAlphaAcc): one random-capable value.
#pragma once
#include <string>

#include "base/RndNum.h"
#include "editor/dialogs/ExchangeDialog.h"

class CComSetValueDlg : public CExchangeDialog {
public:
    enum { IDC_LABEL = 1042, IDC_VALUE = 1002, IDC_WIDTH = 1003, IDC_OFFSET = 1004 };
    explicit CComSetValueDlg(CWnd* parent = nullptr);
    CGRndFloat GetRndValue() const { return CGRndFloat(m_value, m_width, m_offset); }

    std::string m_label;  // code page 932
    float m_value = 0.0f;
    float m_width = 0.0f;
    float m_offset = 0.0f;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

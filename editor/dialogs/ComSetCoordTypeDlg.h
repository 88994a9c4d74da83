// Parameter of SetCoordType: the coordinate type by its index (normal, polar
// in the XY plane, polar with the angle from Rz), -1 when none is chosen.
#pragma once
#include <string>

#include "base/RndNum.h"
#include "editor/dialogs/ExchangeDialog.h"

class CComSetCoordTypeDlg : public CExchangeDialog {
public:
    enum { IDC_LABEL = 1042, IDC_TYPE = 1051 };
    explicit CComSetCoordTypeDlg(CWnd* parent = nullptr);
    CGRndLong GetRndValue() const { return CGRndLong(m_type, 0, 0); }

    std::string m_label;  // code page 932
    int m_type = -1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

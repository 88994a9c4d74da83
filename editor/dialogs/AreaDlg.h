// A box as three ranges (width, height, depth; each from and to): the
// reference cube, the clip area and the SetHitArea command. The caller may
// give a caption; without one the dialog keeps its own.
#pragma once
#include <string>

#include "editor/dialogs/ExchangeDialog.h"

class CAreaDlg : public CExchangeDialog {
public:
    enum { IDC_XFROM = 1002, IDC_XTO = 1003, IDC_YFROM = 1004, IDC_YTO = 1005, IDC_ZFROM = 1006, IDC_ZTO = 1007 };
    explicit CAreaDlg(CWnd* parent = nullptr);

    std::string m_caption;  // code page 932; "" keeps the template's
    // X from, Y from, Z from, X to, Y to, Z to.
    float m_area[6] = {};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

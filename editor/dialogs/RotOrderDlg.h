// A time chart's rotation order: the first, second and third axis, each
// "X", "Y" or "Z" (no check that the three differ, as the chart takes any).
#pragma once
#include <string>

#include "editor/dialogs/ExchangeDialog.h"

class CRotOrderDlg : public CExchangeDialog {
public:
    enum { IDC_FIRST = 1050, IDC_SECOND = 1052, IDC_THIRD = 1053 };
    explicit CRotOrderDlg(CWnd* parent = nullptr);

    // The chart's order as texts and back: 0 "X", 1 "Y", 2 "Z"; anything
    // else is "" and -1.
    static std::string AxisText(int32_t axis);
    static int32_t AxisIndex(const std::string& text);

    std::string m_axes[3];

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

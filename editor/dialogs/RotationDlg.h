// The preview camera of a view setting from three angles (degrees, -180 to
// 180) and a distance.
#pragma once
#include "editor/dialogs/ExchangeDialog.h"

class CRotationDlg : public CExchangeDialog {
public:
    enum { IDC_RX = 1002, IDC_RY = 1003, IDC_RZ = 1004, IDC_DISTANCE = 1005 };
    explicit CRotationDlg(CWnd* parent = nullptr);

    float m_rx = 0.0f;
    float m_ry = 0.0f;
    float m_rz = 0.0f;
    float m_distance = 640.0f;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// A property's hit area and combat values: the box (width, height and depth,
// each from and to), shield, attack power, score base, and whether it takes
// damage, attacks and turns its box with Z.
#pragma once
#include "editor/dialogs/ExchangeDialog.h"

class CHitAreaDlg : public CExchangeDialog {
public:
    enum {
        IDC_XFROM = 1002, IDC_XTO = 1003, IDC_YFROM = 1004, IDC_YTO = 1005, IDC_ZFROM = 1006, IDC_ZTO = 1007,
        IDC_SHIELD = 1008, IDC_POWER = 1009, IDC_SCORE = 1010,
        IDC_DAMAGE = 1087, IDC_ATTACK = 1088, IDC_ZROTATE = 1104,
    };
    explicit CHitAreaDlg(CWnd* parent = nullptr);

    float m_xFrom = 0.0f, m_xTo = 0.0f, m_yFrom = 0.0f, m_yTo = 0.0f, m_zFrom = 0.0f, m_zTo = 0.0f;
    UINT m_shield = 0, m_power = 0, m_score = 0;
    int m_damage = 0, m_attack = 0, m_zRotate = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

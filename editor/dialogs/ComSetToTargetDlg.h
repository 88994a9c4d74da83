// Parameters of PosTo and VelTo: the axis, the random-capable target and the
// random-capable step towards it.
#pragma once
#include <string>

#include "base/RndNum.h"
#include "editor/dialogs/ExchangeDialog.h"

class CComSetToTargetDlg : public CExchangeDialog {
public:
    enum {
        IDC_LABEL = 1042, IDC_AXIS = 1047,
        IDC_TARGET = 1093, IDC_TARGET_WIDTH = 1094, IDC_TARGET_OFFSET = 1095,
        IDC_STEP = 1005, IDC_STEP_WIDTH = 1006, IDC_STEP_OFFSET = 1007,
    };
    explicit CComSetToTargetDlg(CWnd* parent = nullptr);
    CGRndFloat GetRndTarget() const { return CGRndFloat(m_target, m_targetWidth, m_targetOffset); }
    CGRndFloat GetRndIncrement() const { return CGRndFloat(m_step, m_stepWidth, m_stepOffset); }

    std::string m_label;  // code page 932
    int m_axis = -1;
    float m_target = 0.0f, m_targetWidth = 0.0f, m_targetOffset = 0.0f;
    float m_step = 0.0f, m_stepWidth = 0.0f, m_stepOffset = 0.0f;

protected:
    CComSetToTargetDlg(const DlgTemplate& tpl, CWnd* parent);
    // The layout the acceleration form builds on.
    static const DlgTemplate& BaseTemplate();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

// Parameters of PosToByAcc: as PosTo with an acceleration for the step, and
// whether the move stops on arrival ("TRUE" or "FALSE", or drawn at random).
#pragma once
#include "editor/dialogs/ComSetToTargetDlg.h"

class CComSetToTargetAccDlg : public CComSetToTargetDlg {
public:
    enum { IDC_STOP = 1041, IDC_STOP_RANDOM = 1089 };
    explicit CComSetToTargetAccDlg(CWnd* parent = nullptr);
    CGRndFloat GetRndAcceleration() const { return GetRndIncrement(); }

    std::string m_stop;  // "TRUE", "FALSE" or "" for none
    int m_stopRandom = 0;

protected:
    static const DlgTemplate& Template();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

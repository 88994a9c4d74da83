#include "editor/dialogs/ComSetToTargetAccDlg.h"

using D = CComSetToTargetAccDlg;

namespace {
const DlgTemplate kTemplate = {"ﾀﾞｲｱﾛｸﾞ", 250, 128, {
    {D::IDC_LABEL, DLG_STATIC, 7, 7, 236, 10, "設定項目名", 0},
    {-1, DLG_STATIC, 7, 24, 40, 10, "軸", 0},
    {D::IDC_AXIS, DLG_COMBO, 50, 22, 60, 60, "", 0},
    {-1, DLG_STATIC, 50, 38, 60, 10, "値", 0},
    {-1, DLG_STATIC, 115, 38, 60, 10, "乱数幅", 0},
    {-1, DLG_STATIC, 180, 38, 60, 10, "乱数Offset", 0},
    {-1, DLG_STATIC, 7, 52, 40, 10, "目標値", 0},
    {D::IDC_TARGET, DLG_EDIT, 50, 50, 60, 12, "", 0},
    {D::IDC_TARGET_WIDTH, DLG_EDIT, 115, 50, 60, 12, "", 0},
    {D::IDC_TARGET_OFFSET, DLG_EDIT, 180, 50, 60, 12, "", 0},
    {-1, DLG_STATIC, 7, 68, 40, 10, "加速値", 0},
    {D::IDC_STEP, DLG_EDIT, 50, 66, 60, 12, "", 0},
    {D::IDC_STEP_WIDTH, DLG_EDIT, 115, 66, 60, 12, "", 0},
    {D::IDC_STEP_OFFSET, DLG_EDIT, 180, 66, 60, 12, "", 0},
    {-1, DLG_STATIC, 7, 86, 120, 10, "値到達時に移動を停止する", 0},
    {D::IDC_STOP, DLG_COMBO, 130, 84, 60, 60, "", 0},
    {D::IDC_STOP_RANDOM, DLG_CHECKBOX, 195, 85, 50, 10, "ランダムにする", 0},
    {IDOK, DLG_DEFBUTTON, 136, 108, 50, 14, "OK", 0},
    {IDCANCEL, DLG_BUTTON, 193, 108, 50, 14, "キャンセル", 0},
}};
}  // namespace

CComSetToTargetAccDlg::CComSetToTargetAccDlg(CWnd* parent) : CComSetToTargetDlg(kTemplate, parent) {}

BOOL CComSetToTargetAccDlg::OnInitDialog()
{
    SetItemStrings(IDC_STOP, {"TRUE", "FALSE"});
    return CComSetToTargetDlg::OnInitDialog();
}

void CComSetToTargetAccDlg::DoDataExchange(CDataExchange* pDX)
{
    CComSetToTargetDlg::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_STOP, m_stop);
    DDX_Check(pDX, IDC_STOP_RANDOM, m_stopRandom);
}

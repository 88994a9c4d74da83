/*
 * Builds PosToByAcc's form from PosTo's layout and adds a row for the stop flag: a TRUE/FALSE
 * combo and a random check. The base class still exchanges the axis, the target and the step, and
 * here the step stands for the acceleration.
 */
#include "editor/dialogs/ComSetToTargetAccDlg.h"

#include <cstring>

using D = CComSetToTargetAccDlg;

// PosTo's layout with the step named an acceleration and the stop choice
// below it.
const DlgTemplate& CComSetToTargetAccDlg::Template()
{
    // Built once, on the first call, from a copy of the base layout, so PosTo's own template stays
    // unchanged.
    static const DlgTemplate tpl = [] {
        DlgTemplate t = BaseTemplate();
        t.caption = "ﾀﾞｲｱﾛｸﾞ";
        t.cy += 26;
        for (DlgItem& it : t.items) {
            if (it.id == -1 && std::strcmp(it.text, "増分値") == 0) it.text = "加速値";
            // The buttons move down by the same 26 units as the height; e.g. y 82 becomes 108,
            // which leaves room for the new row at y 84 to 86.
            if (it.id == IDOK || it.id == IDCANCEL) it.y += 26;
        }
        t.items.push_back({-1, DLG_STATIC, 7, 86, 100, 10, "値到達時に移動を停止する", 0});
        t.items.push_back({D::IDC_STOP, DLG_COMBO, 110, 84, 60, 60, "", 0});
        t.items.push_back({D::IDC_STOP_RANDOM, DLG_CHECKBOX, 175, 85, 68, 10, "ランダムにする", 0});
        return t;
    }();
    return tpl;
}

CComSetToTargetAccDlg::CComSetToTargetAccDlg(CWnd* parent) : CComSetToTargetDlg(Template(), parent) {}

BOOL CComSetToTargetAccDlg::OnInitDialog()
{
    SetItemStrings(IDC_STOP, {"TRUE", "FALSE"});
    // The combo is filled before the base OnInitDialog runs, because that call's UpdateData(FALSE)
    // selects m_stop's text in it.
    return CComSetToTargetDlg::OnInitDialog();
}

void CComSetToTargetAccDlg::DoDataExchange(CDataExchange* pDX)
{
    CComSetToTargetDlg::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_STOP, m_stop);
    DDX_Check(pDX, IDC_STOP_RANDOM, m_stopRandom);
}

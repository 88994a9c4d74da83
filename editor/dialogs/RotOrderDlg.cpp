/*
 * Shows the rotation order as three sorted combo boxes, each offered "X", "Y" and "Z", and
 * exchanges their texts with m_axes in box order. AxisText and AxisIndex convert between the
 * chart's stored axis numbers and these texts, so m_axes can be filled from a chart before the
 * dialog opens and turned back into numbers after OK.
 */
#include "editor/dialogs/RotOrderDlg.h"

using D = CRotOrderDlg;

namespace {
const DlgTemplate kTemplate = {"回転評価順指定", 160, 80, {
    {-1, DLG_STATIC, 7, 9, 20, 10, "１", 0},
    {D::IDC_FIRST, DLG_COMBO, 30, 7, 60, 60, "", DLG_SORT},
    {-1, DLG_STATIC, 7, 25, 20, 10, "２", 0},
    {D::IDC_SECOND, DLG_COMBO, 30, 23, 60, 60, "", DLG_SORT},
    {-1, DLG_STATIC, 7, 41, 20, 10, "３", 0},
    {D::IDC_THIRD, DLG_COMBO, 30, 39, 60, 60, "", DLG_SORT},
    {IDOK, DLG_DEFBUTTON, 46, 60, 50, 14, "OK", 0},
    {IDCANCEL, DLG_BUTTON, 103, 60, 50, 14, "キャンセル", 0},
}};
// Box k exchanges m_axes[k]; the loops in OnInitDialog and DoDataExchange both rely on this order.
const int kIds[3] = {D::IDC_FIRST, D::IDC_SECOND, D::IDC_THIRD};
}  // namespace

CRotOrderDlg::CRotOrderDlg(CWnd* parent) : CExchangeDialog(kTemplate, parent) {}

std::string CRotOrderDlg::AxisText(int32_t axis)
{
    static const char* const kNames[3] = {"X", "Y", "Z"};
    // For example 1 gives "Y"; 3 or -1 give "".
    return axis >= 0 && axis < 3 ? kNames[axis] : "";
}

int32_t CRotOrderDlg::AxisIndex(const std::string& text)
{
    if (text == "X") return 0;
    if (text == "Y") return 1;
    if (text == "Z") return 2;
    return -1;
}

BOOL CRotOrderDlg::OnInitDialog()
{
    // The lists are filled before UpdateData(FALSE), so the texts in m_axes are pushed into boxes
    // that already hold those entries.
    for (int id : kIds) SetItemStrings(id, {"X", "Y", "Z"});
    UpdateData(FALSE);
    return TRUE;
}

void CRotOrderDlg::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < 3; ++i) DDX_CBString(pDX, kIds[i], m_axes[i]);
}

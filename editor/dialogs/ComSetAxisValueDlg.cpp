/*
 * Edits an axis command's axis and random value. The combo lists X, Y, Z, Rx, Ry, Rz, so m_axis 0
 * to 5 follows that order. The value, width and offset fields give GetRndValue its three
 * arguments.
 */
#include "editor/dialogs/ComSetAxisValueDlg.h"

#include "platform/Cp932.h"

namespace {
const DlgTemplate kTemplate = {"コマンドセット編集", 180, 112, {
    {CComSetAxisValueDlg::IDC_LABEL, DLG_STATIC, 7, 7, 166, 10, "設定項目名", 0},
    {-1, DLG_STATIC, 7, 24, 40, 10, "軸", 0},
    {CComSetAxisValueDlg::IDC_AXIS, DLG_COMBO, 60, 22, 80, 60, "", 0},
    {-1, DLG_STATIC, 7, 40, 40, 10, "値", 0},
    {CComSetAxisValueDlg::IDC_VALUE, DLG_EDIT, 60, 38, 80, 12, "", 0},
    {-1, DLG_STATIC, 7, 56, 50, 10, "乱数幅", 0},
    {CComSetAxisValueDlg::IDC_WIDTH, DLG_EDIT, 60, 54, 80, 12, "", 0},
    {-1, DLG_STATIC, 7, 72, 50, 10, "乱数Offset", 0},
    {CComSetAxisValueDlg::IDC_OFFSET, DLG_EDIT, 60, 70, 80, 12, "", 0},
    {IDOK, DLG_DEFBUTTON, 66, 92, 50, 14, "OK", 0},
    {IDCANCEL, DLG_BUTTON, 123, 92, 50, 14, "キャンセル", 0},
}};
}  // namespace

CComSetAxisValueDlg::CComSetAxisValueDlg(CWnd* parent) : CExchangeDialog(kTemplate, parent) {}

BOOL CComSetAxisValueDlg::OnInitDialog()
{
    // The items have to exist before UpdateData so the axis index has an entry to select.
    SetItemStrings(IDC_AXIS, {"X", "Y", "Z", "Rx", "Ry", "Rz"});
    UpdateData(FALSE);
    return TRUE;
}

void CComSetAxisValueDlg::DoDataExchange(CDataExchange* pDX)
{
    // The label goes through a local copy, so a save pass never changes m_label.
    std::string label = Cp932ToUtf8(m_label);
    DDX_Text(pDX, IDC_LABEL, label);
    DDX_CBIndex(pDX, IDC_AXIS, m_axis);
    DDX_Text(pDX, IDC_VALUE, m_value);
    DDX_Text(pDX, IDC_WIDTH, m_width);
    DDX_Text(pDX, IDC_OFFSET, m_offset);
}

/*
 * Edits a boolean command. A label is shown, a TRUE/FALSE combo is exchanged as text into m_value
 * and a check box is exchanged into m_random.
 */
#include "editor/dialogs/ComSetBoolDlg.h"

#include "platform/Cp932.h"

namespace {
const DlgTemplate kTemplate = {"コマンドセット編集", 180, 80, {
    {CComSetBoolDlg::IDC_LABEL, DLG_STATIC, 7, 7, 166, 10, "設定項目名", 0},
    {CComSetBoolDlg::IDC_VALUE, DLG_COMBO, 7, 22, 80, 60, "", 0},
    {CComSetBoolDlg::IDC_RANDOM, DLG_CHECKBOX, 95, 23, 78, 10, "ランダムにする", 0},
    {IDOK, DLG_DEFBUTTON, 66, 60, 50, 14, "OK", 0},
    {IDCANCEL, DLG_BUTTON, 123, 60, 50, 14, "キャンセル", 0},
}};
}  // namespace

CComSetBoolDlg::CComSetBoolDlg(CWnd* parent) : CExchangeDialog(kTemplate, parent) {}

BOOL CComSetBoolDlg::OnInitDialog()
{
    SetItemStrings(IDC_VALUE, {"TRUE", "FALSE"});
    UpdateData(FALSE);
    return TRUE;
}

void CComSetBoolDlg::DoDataExchange(CDataExchange* pDX)
{
    // As in the other command dialogs, the label is shown only: the local copy leaves m_label
    // untouched on a save pass.
    std::string label = Cp932ToUtf8(m_label);
    DDX_Text(pDX, IDC_LABEL, label);
    DDX_CBString(pDX, IDC_VALUE, m_value);
    DDX_Check(pDX, IDC_RANDOM, m_random);
}

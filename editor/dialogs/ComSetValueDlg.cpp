/*
 * Edits one random-capable float for the alpha commands, shown under a read-only label: the value,
 * the random width and the random offset. After OK, GetRndValue combines the three fields.
 */
#include "editor/dialogs/ComSetValueDlg.h"

#include "platform/Cp932.h"

namespace {
const DlgTemplate kTemplate = {"コマンドセット編集", 180, 96, {
    {CComSetValueDlg::IDC_LABEL, DLG_STATIC, 7, 7, 166, 10, "設定項目名", 0},
    {-1, DLG_STATIC, 7, 24, 40, 10, "値", 0},
    {CComSetValueDlg::IDC_VALUE, DLG_EDIT, 60, 22, 80, 12, "", 0},
    {-1, DLG_STATIC, 7, 40, 50, 10, "乱数幅", 0},
    {CComSetValueDlg::IDC_WIDTH, DLG_EDIT, 60, 38, 80, 12, "", 0},
    {-1, DLG_STATIC, 7, 56, 50, 10, "乱数Offset", 0},
    {CComSetValueDlg::IDC_OFFSET, DLG_EDIT, 60, 54, 80, 12, "", 0},
    {IDOK, DLG_DEFBUTTON, 66, 76, 50, 14, "OK", 0},
    {IDCANCEL, DLG_BUTTON, 123, 76, 50, 14, "キャンセル", 0},
}};
}  // namespace

CComSetValueDlg::CComSetValueDlg(CWnd* parent) : CExchangeDialog(kTemplate, parent) {}

void CComSetValueDlg::DoDataExchange(CDataExchange* pDX)
{
    // The UTF-8 copy is only shown; the control's text never reaches m_label.
    std::string label = Cp932ToUtf8(m_label);
    DDX_Text(pDX, IDC_LABEL, label);
    DDX_Text(pDX, IDC_VALUE, m_value);
    DDX_Text(pDX, IDC_WIDTH, m_width);
    DDX_Text(pDX, IDC_OFFSET, m_offset);
}

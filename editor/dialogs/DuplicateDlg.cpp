/*
 * Asks for the name of a copy, shown beside the read-only name of the source. OnOK reads the edit
 * back, and the only check it makes is that the name is not empty.
 */
#include "editor/dialogs/DuplicateDlg.h"

#include "editor/dialogs/NameRules.h"
#include "platform/Cp932.h"

namespace {
const DlgTemplate kTemplate = {"複製", 200, 66, {
    {-1, DLG_STATIC, 7, 9, 40, 10, "複製元：", 0},
    {CDuplicateDlg::IDC_SOURCE, DLG_STATIC, 50, 9, 143, 10, "", 0},
    {-1, DLG_STATIC, 7, 26, 40, 10, "複製先：", 0},
    {CDuplicateDlg::IDC_NAME, DLG_EDIT, 50, 24, 143, 12, "", 0},
    {IDOK, DLG_DEFBUTTON, 86, 46, 50, 14, "OK", 0},
    {IDCANCEL, DLG_BUTTON, 143, 46, 50, 14, "キャンセル", 0},
}};
}  // namespace

CDuplicateDlg::CDuplicateDlg(CWnd* parent) : CExchangeDialog(kTemplate, parent) {}

BOOL CDuplicateDlg::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDuplicateDlg::DoDataExchange(CDataExchange* pDX)
{
    // The source is converted for display only; m_source is never changed by the exchange.
    std::string source = Cp932ToUtf8(m_source);
    DDX_Text(pDX, IDC_SOURCE, source);
    DDX_Name(pDX, IDC_NAME, m_name);
}

void CDuplicateDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    if (m_name.empty()) {
        vlxname::Say(*this, "名称が指定されていません。");
        return;
    }
    EndDialog(IDOK);
}

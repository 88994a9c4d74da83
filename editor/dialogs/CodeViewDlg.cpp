/*
 * Shows m_text read-only in a multi-line monospace edit with one OK button, converting it from
 * code page 932 for the control.
 */
#include "editor/dialogs/CodeViewDlg.h"

#include "platform/Cp932.h"

namespace {
const DlgTemplate kTemplate = {"コード確認", 400, 300, {
    {CCodeViewDlg::IDC_TEXT, DLG_EDIT, 7, 7, 386, 264, "", DLG_MULTILINE | DLG_READONLY | DLG_MONO},
    {IDOK, DLG_DEFBUTTON, 343, 279, 50, 14, "OK", 0},
}};
}  // namespace

CCodeViewDlg::CCodeViewDlg(CWnd* parent) : CExchangeDialog(kTemplate, parent) {}

void CCodeViewDlg::DoDataExchange(CDataExchange* pDX)
{
    // The edit shows the text; nothing typed comes back.
    if (pDX->m_bSaveAndValidate) return;
    std::string text = Cp932ToUtf8(m_text);
    DDX_Text(pDX, IDC_TEXT, text);
}

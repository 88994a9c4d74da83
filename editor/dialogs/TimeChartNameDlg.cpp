/*
 * Asks for a time chart name and accepts it on OK only when it is not empty and no chart of that
 * name is registered, unless it equals the name the dialog opened with.
 */
#include "editor/dialogs/TimeChartNameDlg.h"

#include "editor/dialogs/NameRules.h"
#include "scene/script/PropManager.h"

namespace {
const DlgTemplate kTemplate = {"TimeChartデータ", 200, 50, {
    {-1, DLG_STATIC, 7, 9, 90, 10, "タイムチャートデータ名", 0},
    {CTimeChartNameDlg::IDC_NAME, DLG_EDIT, 100, 7, 93, 12, "", 0},
    {IDOK, DLG_DEFBUTTON, 86, 30, 50, 14, "OK", 0},
    {IDCANCEL, DLG_BUTTON, 143, 30, 50, 14, "キャンセル", 0},
}};
}  // namespace

CTimeChartNameDlg::CTimeChartNameDlg(CWnd* parent) : CExchangeDialog(kTemplate, parent) {}

BOOL CTimeChartNameDlg::OnInitDialog()
{
    // Recorded before the first exchange, so it holds the starting name rather than anything
    // typed.
    m_prevName = vlxname::Trim(m_name);
    UpdateData(FALSE);
    return TRUE;
}

void CTimeChartNameDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Name(pDX, IDC_NAME, m_name);
}

void CTimeChartNameDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    if (m_name.empty()) {
        vlxname::Say(*this, "タイムチャート名が設定されていません。");
        return;
    }
    // Example: opened with "A" and left as "A", OK closes even though "A" is registered; changed
    // to an existing "B", the dialog stays open.
    if (m_name != m_prevName && CGPropManager::GetInstance()->HasMTCData(m_name.c_str())) {
        vlxname::Say(*this, m_name + " は、すでに存在します。");
        return;
    }
    EndDialog(IDOK);
}

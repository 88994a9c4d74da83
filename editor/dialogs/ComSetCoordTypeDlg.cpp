/*
 * Shows SetCoordType's label above a combo of the three coordinate types, and exchanges the
 * selection as an index in m_type. OnInitDialog fills the combo before the first
 * UpdateData(FALSE), because DDX_CBIndex can only select an entry that already exists.
 */
#include "editor/dialogs/ComSetCoordTypeDlg.h"

#include "platform/Cp932.h"

namespace {
const DlgTemplate kTemplate = {"コマンドセット編集", 180, 64, {
    {CComSetCoordTypeDlg::IDC_LABEL, DLG_STATIC, 7, 7, 166, 10, "設定項目名", 0},
    {CComSetCoordTypeDlg::IDC_TYPE, DLG_COMBO, 7, 22, 166, 60, "", 0},
    {IDOK, DLG_DEFBUTTON, 66, 44, 50, 14, "OK", 0},
    {IDCANCEL, DLG_BUTTON, 123, 44, 50, 14, "キャンセル", 0},
}};
}  // namespace

CComSetCoordTypeDlg::CComSetCoordTypeDlg(CWnd* parent) : CExchangeDialog(kTemplate, parent) {}

BOOL CComSetCoordTypeDlg::OnInitDialog()
{
    // In the order of the engine's coordinate types.
    SetItemStrings(IDC_TYPE, {Cp932ToUtf8("通常"), Cp932ToUtf8("XY平面極座標"), Cp932ToUtf8("XY平面極座標（θ=Rz）")});
    UpdateData(FALSE);
    return TRUE;
}

void CComSetCoordTypeDlg::DoDataExchange(CDataExchange* pDX)
{
    // m_label holds code page 932, so a UTF-8 copy is shown; the copy is local, so nothing read
    // back ever reaches m_label.
    std::string label = Cp932ToUtf8(m_label);
    DDX_Text(pDX, IDC_LABEL, label);
    DDX_CBIndex(pDX, IDC_TYPE, m_type);
}

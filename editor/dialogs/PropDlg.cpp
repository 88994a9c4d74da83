/*
 * Edits a property's name, kind and built-in number on top of CDefinitionDlg, which is given the
 * id edit, its spin, the empty-name message and the manager's HasProp check. The caller sets the
 * members before the dialog runs. The radio clicks enable the number only for a built-in property.
 */
#include "editor/dialogs/PropDlg.h"

#include "editor/dialogs/NameRules.h"
#include "scene/script/PropManager.h"

namespace {
const DlgTemplate kTemplate = {"Prop", 200, 100, {
    {-1, DLG_STATIC, 7, 9, 50, 10, "Prop名", 0},
    {CPropDlg::IDC_NAME, DLG_EDIT, 60, 7, 133, 12, "", 0},
    {CPropDlg::IDC_SCRIPTING, DLG_RADIO, 7, 26, 100, 10, "スクリプティング特性", DLG_GROUP},
    {CPropDlg::IDC_BUILTIN, DLG_RADIO, 7, 40, 100, 10, "組み込み特性", 0},
    {-1, DLG_STATIC, 110, 40, 40, 10, "識別番号", 0},
    {CPropDlg::IDC_ID, DLG_EDIT, 150, 38, 33, 12, "", 0},
    {CPropDlg::IDC_SPIN, DLG_SPIN, 183, 38, 10, 12, "", 0},
    {IDOK, DLG_DEFBUTTON, 86, 80, 50, 14, "OK", 0},
    {IDCANCEL, DLG_BUTTON, 143, 80, 50, 14, "キャンセル", 0},
}};
}  // namespace

CPropDlg::CPropDlg(CWnd* parent)
    : CDefinitionDlg(kTemplate, parent, IDC_ID, IDC_SPIN, "特性名称が指定されていません。", &CGPropManager::HasProp)
{
}

BOOL CPropDlg::OnInitDialog()
{
    // m_prevName takes the name the dialog opened with, before any exchange changes m_name.
    m_prevName = m_name;
    UpdateData(FALSE);
    EnableByKind();
    return TRUE;
}

void CPropDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Name(pDX, IDC_NAME, m_name);
    DDX_Radio(pDX, IDC_SCRIPTING, m_kind);
    DDX_Text(pDX, IDC_ID, m_id);
    // A number above 9999999 stops the exchange with the field's message, even while the field is
    // disabled for a scripting property, since the exchange still reads it.
    DDV_MinMaxUInt(pDX, m_id, 0, 9999999);
}

void CPropDlg::EnableByKind()
{
    const bool builtIn = m_kind == 1;
    EnableItem(IDC_ID, builtIn);
    EnableItem(IDC_SPIN, builtIn);
}

void CPropDlg::OnCommand(int id, int code)
{
    if (code == BN_CLICKED && (id == IDC_SCRIPTING || id == IDC_BUILTIN)) {
        // m_kind follows the click right away, so the enabling matches the choice without an
        // exchange.
        m_kind = id == IDC_SCRIPTING ? 0 : 1;
        EnableByKind();
        return;
    }
    CDefinitionDlg::OnCommand(id, code);
}

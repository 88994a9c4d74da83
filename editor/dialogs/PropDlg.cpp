#include "editor/dialogs/PropDlg.h"

#include <cstdio>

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

void StepIdEdit(CDataExchangeHost& host, int editId, UINT& id, int delta)
{
    UINT typed = 0;
    if (ParseDialogUInt(host.GetItemText(editId), typed)) id = typed;
    if (id == 0 && delta < 0) return;
    id += delta;
    char text[16];
    snprintf(text, sizeof text, "%d", static_cast<int>(id));
    host.SetItemText(editId, text);
}

CPropDlg::CPropDlg(CWnd* parent) : CExchangeDialog(kTemplate, parent) {}

BOOL CPropDlg::OnInitDialog()
{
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
        m_kind = id == IDC_SCRIPTING ? 0 : 1;
        EnableByKind();
        return;
    }
    CExchangeDialog::OnCommand(id, code);
}

void CPropDlg::OnSpinDelta(int id, int delta)
{
    if (id == IDC_SPIN) StepIdEdit(*this, IDC_ID, m_id, delta);
}

void CPropDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    if (m_name.empty()) {
        vlxname::Say(*this, "特性名称が指定されていません。");
        return;
    }
    if (m_name != m_prevName && CGPropManager::GetInstance()->HasProp(m_name.c_str())) {
        vlxname::Say(*this, m_name + " はすでに登録されています。");
        return;
    }
    EndDialog(IDOK);
}

/*
 * Edits the parameters of PosTo and VelTo: a read-only label, an axis combo, and the target and
 * the step, each as a value, a random width and a random offset. The layout is shared.
 * BaseTemplate hands it to the acceleration form, which builds its own copy and passes that copy
 * through the protected constructor. OnInitDialog fills the axis combo before the first exchange,
 * so m_axis can select its entry.
 */
#include "editor/dialogs/ComSetToTargetDlg.h"

#include "platform/Cp932.h"

using D = CComSetToTargetDlg;

namespace {
// The value, width and offset columns sit at x 50, 115 and 180, under the headings at y 38, for
// both the target row and the step row.
const DlgTemplate kTemplate = {"コマンドセット編集", 250, 103, {
    {D::IDC_LABEL, DLG_STATIC, 7, 7, 236, 10, "設定項目名", 0},
    {-1, DLG_STATIC, 7, 24, 40, 10, "軸", 0},
    {D::IDC_AXIS, DLG_COMBO, 50, 22, 60, 60, "", 0},
    {-1, DLG_STATIC, 50, 38, 60, 10, "値", 0},
    {-1, DLG_STATIC, 115, 38, 60, 10, "乱数幅", 0},
    {-1, DLG_STATIC, 180, 38, 60, 10, "乱数Offset", 0},
    {-1, DLG_STATIC, 7, 52, 40, 10, "目標値", 0},
    {D::IDC_TARGET, DLG_EDIT, 50, 50, 60, 12, "", 0},
    {D::IDC_TARGET_WIDTH, DLG_EDIT, 115, 50, 60, 12, "", 0},
    {D::IDC_TARGET_OFFSET, DLG_EDIT, 180, 50, 60, 12, "", 0},
    {-1, DLG_STATIC, 7, 68, 40, 10, "増分値", 0},
    {D::IDC_STEP, DLG_EDIT, 50, 66, 60, 12, "", 0},
    {D::IDC_STEP_WIDTH, DLG_EDIT, 115, 66, 60, 12, "", 0},
    {D::IDC_STEP_OFFSET, DLG_EDIT, 180, 66, 60, 12, "", 0},
    {IDOK, DLG_DEFBUTTON, 136, 82, 50, 14, "OK", 0},
    {IDCANCEL, DLG_BUTTON, 193, 82, 50, 14, "キャンセル", 0},
}};
}  // namespace

CComSetToTargetDlg::CComSetToTargetDlg(CWnd* parent) : CExchangeDialog(kTemplate, parent) {}

CComSetToTargetDlg::CComSetToTargetDlg(const DlgTemplate& tpl, CWnd* parent) : CExchangeDialog(tpl, parent) {}

const DlgTemplate& CComSetToTargetDlg::BaseTemplate()
{
    return kTemplate;
}

BOOL CComSetToTargetDlg::OnInitDialog()
{
    // This order gives m_axis its meaning: 0 is X and 5 is Rz, while -1 leaves no axis selected.
    SetItemStrings(IDC_AXIS, {"X", "Y", "Z", "Rx", "Ry", "Rz"});
    UpdateData(FALSE);
    return TRUE;
}

void CComSetToTargetDlg::DoDataExchange(CDataExchange* pDX)
{
    // The label is converted from code page 932 for display only and is never written back.
    std::string label = Cp932ToUtf8(m_label);
    DDX_Text(pDX, IDC_LABEL, label);
    DDX_CBIndex(pDX, IDC_AXIS, m_axis);
    DDX_Text(pDX, IDC_TARGET, m_target);
    DDX_Text(pDX, IDC_TARGET_WIDTH, m_targetWidth);
    DDX_Text(pDX, IDC_TARGET_OFFSET, m_targetOffset);
    DDX_Text(pDX, IDC_STEP, m_step);
    DDX_Text(pDX, IDC_STEP_WIDTH, m_stepWidth);
    DDX_Text(pDX, IDC_STEP_OFFSET, m_stepOffset);
}

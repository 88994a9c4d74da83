/*
 * Edits a view's preview camera as three angle edits and a distance edit, exchanged as floats with
 * m_rx, m_ry, m_rz and m_distance. Only the angles are range-checked; the distance keeps any value
 * the edit parses.
 */
#include "editor/dialogs/RotationDlg.h"

namespace {
const DlgTemplate kTemplate = {"回転角度設定", 150, 100, {
    {-1, DLG_STATIC, 7, 9, 30, 10, "ＲＸ", 0},
    {CRotationDlg::IDC_RX, DLG_EDIT, 45, 7, 90, 12, "", 0},
    {-1, DLG_STATIC, 7, 25, 30, 10, "ＲＹ", 0},
    {CRotationDlg::IDC_RY, DLG_EDIT, 45, 23, 90, 12, "", 0},
    {-1, DLG_STATIC, 7, 41, 30, 10, "ＲＺ", 0},
    {CRotationDlg::IDC_RZ, DLG_EDIT, 45, 39, 90, 12, "", 0},
    {-1, DLG_STATIC, 7, 57, 30, 10, "距離", 0},
    {CRotationDlg::IDC_DISTANCE, DLG_EDIT, 45, 55, 90, 12, "", 0},
    {IDOK, DLG_DEFBUTTON, 36, 79, 50, 14, "OK", 0},
    {IDCANCEL, DLG_BUTTON, 93, 79, 50, 14, "キャンセル", 0},
}};
}  // namespace

CRotationDlg::CRotationDlg(CWnd* parent) : CExchangeDialog(kTemplate, parent) {}

void CRotationDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_RX, m_rx);
    // When reading from the dialog, an angle such as 200 or -180.5 fails this check and the
    // exchange reports failure; -180 and 180 themselves pass.
    DDV_MinMaxFloat(pDX, m_rx, -180.0f, 180.0f);
    DDX_Text(pDX, IDC_RY, m_ry);
    DDV_MinMaxFloat(pDX, m_ry, -180.0f, 180.0f);
    DDX_Text(pDX, IDC_RZ, m_rz);
    DDV_MinMaxFloat(pDX, m_rz, -180.0f, 180.0f);
    DDX_Text(pDX, IDC_DISTANCE, m_distance);
}

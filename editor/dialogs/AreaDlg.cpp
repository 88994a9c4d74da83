/*
 * Edits a box as three from-to ranges in a six-field dialog that exchanges with m_area. The rows
 * show from and to side by side, but m_area keeps all three minimums first, the reference cube's
 * layout. OnInitDialog sets any given caption and then fills the fields.
 */
#include "editor/dialogs/AreaDlg.h"

#include "platform/Cp932.h"

using D = CAreaDlg;

namespace {
const DlgTemplate kTemplate = {"参照キューブ設定", 200, 80, {
    {-1, DLG_STATIC, 7, 9, 40, 10, "幅", 0},
    {D::IDC_XFROM, DLG_EDIT, 50, 7, 60, 12, "", 0},
    {-1, DLG_STATIC, 115, 9, 10, 10, "～", 0},
    {D::IDC_XTO, DLG_EDIT, 128, 7, 60, 12, "", 0},
    {-1, DLG_STATIC, 7, 25, 40, 10, "高さ", 0},
    {D::IDC_YFROM, DLG_EDIT, 50, 23, 60, 12, "", 0},
    {-1, DLG_STATIC, 115, 25, 10, 10, "～", 0},
    {D::IDC_YTO, DLG_EDIT, 128, 23, 60, 12, "", 0},
    {-1, DLG_STATIC, 7, 41, 40, 10, "奥行き", 0},
    {D::IDC_ZFROM, DLG_EDIT, 50, 39, 60, 12, "", 0},
    {-1, DLG_STATIC, 115, 41, 10, 10, "～", 0},
    {D::IDC_ZTO, DLG_EDIT, 128, 39, 60, 12, "", 0},
    {IDOK, DLG_DEFBUTTON, 86, 60, 50, 14, "OK", 0},
    {IDCANCEL, DLG_BUTTON, 143, 60, 50, 14, "キャンセル", 0},
}};
}  // namespace

CAreaDlg::CAreaDlg(CWnd* parent) : CExchangeDialog(kTemplate, parent) {}

BOOL CAreaDlg::OnInitDialog()
{
    // The caption is held in code page 932, so it is converted for the window title.
    if (!m_caption.empty()) SetWindowTitle(Cp932ToUtf8(m_caption));
    UpdateData(FALSE);
    return TRUE;
}

void CAreaDlg::DoDataExchange(CDataExchange* pDX)
{
    // Each row's from field maps to index 0 to 2 and its to field to the same index plus 3.
    DDX_Text(pDX, IDC_XFROM, m_area[0]);
    DDX_Text(pDX, IDC_XTO, m_area[3]);
    DDX_Text(pDX, IDC_YFROM, m_area[1]);
    DDX_Text(pDX, IDC_YTO, m_area[4]);
    DDX_Text(pDX, IDC_ZFROM, m_area[2]);
    DDX_Text(pDX, IDC_ZTO, m_area[5]);
}

/*
 * Edits a frame command's timing. TakeFrom fills the four members from a frame description before
 * the dialog runs, and OnInitDialog pushes them into the widgets. On OK the exchange reads them
 * back with range checks, and Result builds the new description from them.
 */
#include "editor/dialogs/FrameRangeDlg.h"

namespace {
const DlgTemplate kTemplate = {"フレーム指定変更", 180, 96, {
    {-1, DLG_STATIC, 7, 9, 60, 10, "開始フレーム", 0},
    {CFrameRangeDlg::IDC_START, DLG_EDIT, 70, 7, 80, 12, "", 0},
    {CFrameRangeDlg::IDC_HAS_END, DLG_CHECKBOX, 7, 24, 120, 10, "終了フレームを指定する", 0},
    {-1, DLG_STATIC, 7, 41, 60, 10, "終了フレーム", 0},
    {CFrameRangeDlg::IDC_END, DLG_EDIT, 70, 39, 80, 12, "", 0},
    {CFrameRangeDlg::IDC_INFINITE, DLG_CHECKBOX, 70, 56, 80, 10, "無限大指定", 0},
    {IDOK, DLG_DEFBUTTON, 66, 76, 50, 14, "OK", 0},
    {IDCANCEL, DLG_BUTTON, 123, 76, 50, 14, "キャンセル", 0},
}};
}  // namespace

CFrameRangeDlg::CFrameRangeDlg(CWnd* parent) : CExchangeDialog(kTemplate, parent) {}

void CFrameRangeDlg::TakeFrom(const CGFrameDesc& frame)
{
    m_start = frame.GetStartFrame();
    m_end = frame.GetEndFrame();
    // A single end maps to hasEnd 0. Range and infinite both map to 1, and the infinity box is set
    // only for infinite.
    m_hasEnd = frame.GetEndFrameSpec() == EndFrame_Single ? 0 : 1;
    m_infinite = frame.GetEndFrameSpec() == EndFrame_Infinite ? 1 : 0;
}

CGFrameDesc CFrameRangeDlg::Result() const
{
    int32_t kind = EndFrame_Single;
    if (m_hasEnd) kind = m_infinite ? EndFrame_Infinite : EndFrame_Range;
    // The event passed is always MTCEvent_None. For example, hasEnd 1, infinite 0, start 10 and
    // end 40 give EndFrame_Range from 10 to 40.
    return CGFrameDesc(MTCEvent_None, kind, m_start, m_end);
}

BOOL CFrameRangeDlg::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CFrameRangeDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_START, m_start);
    DDV_MinMaxInt(pDX, m_start, 0, 2000000000);
    DDX_Text(pDX, IDC_END, m_end);
    DDV_MinMaxInt(pDX, m_end, 0, 2000000000);
    DDX_Check(pDX, IDC_HAS_END, m_hasEnd);
    DDX_Check(pDX, IDC_INFINITE, m_infinite);
}

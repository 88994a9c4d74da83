#include "platform/ui/AboutDlg.h"

#include "platform/Cp932.h"

namespace {

// The caption and the version line name the program: the dialog writes them.
DlgTemplate AboutTemplate(const char* face)
{
    return {"", 170, 34, {
        {CAboutDlg::IDC_VERSION, DLG_STATIC, 10, 13, 100, 8, "", 0},
        {IDOK, DLG_DEFBUTTON, 113, 10, 50, 14, "OK", 0},
    }, face};
}

}  // namespace

CAboutDlg::CAboutDlg(const std::string& programName, const char* face, CWnd* parent)
    : CAboutTemplate{AboutTemplate(face)}, CDialog(aboutTemplate, parent), m_name(programName)
{
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowTitle(Cp932ToUtf8(m_name + " のﾊﾞｰｼﾞｮﾝ情報"));
    SetDlgItemText(IDC_VERSION, Cp932ToUtf8(m_name + " Version 1.0"));
    return TRUE;
}
